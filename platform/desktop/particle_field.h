#pragma once
// The particles of every particle effect: a burst each time an effect is played and a steady
// trickle while it plays, in the effect's start colour. They are left behind in the world
// where they were born, rise, fall and fade.

#include "engine/math.h"
#include "platform/desktop/quad_batch.h"

#include <random>
#include <unordered_map>
#include <vector>

namespace engine {
class ParticleSystem;
}

namespace platform::desktop {

class ParticleField {
public:
    ParticleField();
    /// Notes the effect's state this frame, at its world position.
    void observe(const engine::ParticleSystem& effect, engine::Vec3 position, int64_t frame);
    /// Moves everything on by `dt` seconds and forgets effects that are gone.
    void step(float dt, int64_t frame);
    void draw(QuadBatch& batch, engine::Vec3 cameraRight, engine::Vec3 cameraUp) const;
    size_t count() const { return particles_.size(); }

private:
    struct Emitter {
        int plays = 0;
        bool playing = false;
        bool fresh = true;
        engine::Vec3 position{0.f};
        engine::Color color;
        float carry = 0.f;
        int64_t seen = 0;
    };
    struct Particle {
        engine::Vec3 position, velocity;
        float age, life, size;
        engine::Color color;
    };
    void emit(const Emitter& e, int count);

    std::unordered_map<const void*, Emitter> emitters_;
    std::vector<Particle> particles_;
    std::minstd_rand random_;
};

}  // namespace platform::desktop
