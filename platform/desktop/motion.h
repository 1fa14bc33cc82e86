#pragma once
// Procedural motion of the character models. The game sets animation parameters (the
// runner's controller) and clips (the pet's player); this turns them into a pose offset for
// each marked body part: the run cycle, posture by wealth, the pick-up and hit cues, the
// win dance and the fall at a loss, and the pet's walk, idle and bark.

#include "engine/animation_player.h"
#include "engine/animator.h"
#include "engine/body_part.h"

#include <unordered_map>

namespace platform::desktop {

/// What one animated model is doing this frame.
struct RigState {
    float stride = 0.f;     // 0 standing to 1 running
    float cycle = 0.f;      // position in the stride, in cycles
    float posture = 0.5f;   // 0 slouched (poor) to 1 proud (rich)
    float cheer = 0.f;      // arms up after a gain, 0 to 1
    float flinch = 0.f;     // recoil after a loss, 0 to 1
    float dance = 0.f;      // seconds into the win dance, < 0 when not dancing
    float fall = 0.f;       // 0 to 1 as she sinks after losing
    float bark = 0.f;       // a pet's bark, 0 to 1
    float clock = 0.f;      // seconds this rig has been seen
    bool pet = false;

    // Bookkeeping between frames.
    size_t triggersSeen = 0;
    float flinchTime = -10.f;
    float cheerTime = -10.f;
    bool defeated = false;
    int64_t lastFrame = -1;
};

class Motion {
public:
    /// Brings the rig of a runner up to this frame (once per frame, however often asked).
    RigState& runner(const engine::Animator& animator, int64_t frame, float dt);
    /// The same for a pet driven by its clips.
    RigState& pet(const engine::AnimationPlayer& player, int64_t frame, float dt);
    /// The offset of a body part from its rest pose.
    static engine::Mat4 pose(const RigState& rig, const engine::BodyPart& part);
    /// Forgets rigs not seen for a while (their models are gone).
    void prune(int64_t frame);

private:
    std::unordered_map<const void*, RigState> rigs_;
};

}  // namespace platform::desktop
