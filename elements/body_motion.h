#pragma once
// How the character models move: the runner's run cycle, her posture by wealth, the cheer at
// a gain and the flinch at a hit, the win dance and the fall at a loss, and a pet's walk, idle
// and bark. A model's rig follows what the game tells its animator (or its pet's clip player)
// and poses the model's body parts from it once a frame, after everything else in the frame.

#include "engine/animator.h"
#include "engine/body_part.h"

#include <vector>

/// What one animated model is doing.
struct BodyMotion {
    float stride = 0.f;    // 0 standing to 1 running
    float cycle = 0.f;     // position in the stride, in cycles
    float posture = 0.5f;  // 0 slouched (poor) to 1 proud (rich)
    float cheer = 0.f;     // arms up after a gain, 0 to 1
    float flinch = 0.f;    // recoil after a hit, 0 to 1
    float dance = -1.f;    // seconds into the win dance, < 0 when not dancing
    float fall = 0.f;      // 0 to 1 as she sinks after losing
    float bark = 0.f;      // a pet's bark, 0 to 1
    float clock = 0.f;     // seconds this model has moved
    bool pet = false;

    // What the runner's cues left behind.
    size_t triggersSeen = 0;
    float flinchTime = -10.f;
    float cheerTime = -10.f;
    bool defeated = false;
};

/// Brings the runner's motion on by `dt` seconds from her animator: "Speed" runs, "Rich"
/// stands her up, a "pickpocket" cheers, a "Lose" flinches when the hurt layer (1) weighs in
/// and otherwise ends the run in a fall, a "Win" dances.
void FollowRunner(BodyMotion& motion, const engine::Animator& animator, float dt);
/// Brings a pet's motion on by `dt` seconds, walking or barking (or neither: idling).
void FollowPet(BodyMotion& motion, bool walking, bool barking, float dt);
/// The pose of `part` in this motion.
engine::BodyPose PoseOf(const BodyMotion& motion, const engine::BodyPart& part);

/// Moves the body parts below it, those there when it is enabled (the parts of another rig's
/// model inside its own are that rig's). Its motion follows the model every frame; the parts
/// are posed only in frames that are drawn.
class MotionRig : public engine::Component {
public:
    BodyMotion motion;

protected:
    /// Brings `motion` on by `dt` seconds, to what the model does now.
    virtual void Follow(float dt) = 0;

    void onEnable() override;
    void onDisable() override;

private:
    void CollectParts(engine::GameObject& object);
    void PoseParts();

    std::vector<engine::Ref<engine::BodyPart>> parts_;
    int hook_ = 0;
};

/// The runner's rig, beside her animator.
class RunnerMotion : public MotionRig {
protected:
    void Follow(float dt) override;

private:
    engine::Ref<engine::Animator> animator_;
};
