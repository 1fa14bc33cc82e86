#pragma once
// The one source of randomness. Seeded, so a headless run is repeatable frame for frame.
// The draws are computed here (not by the standard distributions) so that they are the same
// on every standard library.

#include "engine/math.h"

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { setSeed(seed); }
    void setSeed(uint64_t seed) {
        engine_.seed(seed);
        seed_ = seed;
    }
    uint64_t seed() const { return seed_; }

    /// Uniform in [0, 1].
    float value();
    /// Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// Uniform float in [min, max].
    float range(float min, float max);
    /// Uniform point inside the unit disc.
    Vec2 insideUnitCircle();
    /// Uniform point inside the unit ball.
    Vec3 insideUnitSphere();
    /// Uniformly distributed rotation.
    Quat rotationUniform();

private:
    double unit();  // [0, 1)
    std::mt19937_64 engine_;
    uint64_t seed_ = 0;
};

}  // namespace engine
