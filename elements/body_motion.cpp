#include "elements/body_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ENGINE_REGISTER_COMPONENT(RunnerMotion, "RunnerMotion");

namespace {

constexpr float kTau = 2.f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;

float approach(float value, float target, float rate, float dt) {
    return value + (target - value) * std::min(1.f, rate * dt);
}

/// 1 at the moment of a cue, down to 0 `length` seconds later.
float decay(float since, float length) {
    return since < 0.f || since > length ? 0.f : 1.f - since / length;
}

}  // namespace

void FollowRunner(BodyMotion& m, const engine::Animator& animator, float dt) {
    m.clock += dt;
    const auto& history = animator.triggerHistory();
    for (size_t i = m.triggersSeen; i < history.size(); ++i) {
        const std::string_view t = history[i];
        if (t == "Win") {
            m.dance = 0.f;
            m.defeated = false;
        } else if (t == "pickpocket") {
            m.cheerTime = m.clock;
        } else if (t == "Lose") {
            // A hit weighs the hurt layer in; the loss of the run does not.
            if (animator.layerWeight(1) > 0.5f)
                m.flinchTime = m.clock;
            else
                m.defeated = true;
        }
    }
    m.triggersSeen = history.size();

    float speed = m.defeated || m.dance >= 0.f ? 0.f : std::clamp(animator.getFloat("Speed"), 0.f, 1.f);
    m.stride = approach(m.stride, speed, 6.f, dt);
    m.posture = approach(m.posture, std::clamp(animator.getFloat("Rich"), 0.f, 1.f), 4.f, dt);
    float cheer = std::max(decay(m.clock - m.cheerTime, 0.45f), animator.layerWeight(2) * 0.6f);
    m.cheer = approach(m.cheer, cheer, 14.f, dt);
    m.flinch = approach(m.flinch, decay(m.clock - m.flinchTime, 0.5f), 16.f, dt);
    m.fall = approach(m.fall, m.defeated ? 1.f : 0.f, 5.f, dt);
    if (m.dance >= 0.f) m.dance += dt;
    // Richer runners take longer, springier strides.
    m.cycle += dt * m.stride * (1.9f + 0.4f * m.posture);
}

void FollowPet(BodyMotion& m, bool walking, bool barking, float dt) {
    m.pet = true;
    m.dance = -1.f;
    m.clock += dt;
    m.stride = approach(m.stride, walking ? 1.f : 0.f, 6.f, dt);
    m.bark = approach(m.bark, barking ? 1.f : 0.f, 8.f, dt);
    m.cycle += dt * m.stride * 2.6f;
    m.posture = 0.5f;
}

engine::BodyPose PoseOf(const BodyMotion& m, const engine::BodyPart& part) {
    using engine::kForward;
    using engine::kRight;
    using engine::kUp;
    engine::BodyPose pose;
    auto& turns = pose.turns;
    float amp = part.amplitude;
    float swing = std::sin(kTau * (m.cycle + part.phase)) * m.stride * amp;
    float breathe = std::sin(m.clock * 2.2f) * (1.f - m.stride);
    float dancing = m.dance >= 0.f ? 1.f : 0.f;
    float beat = m.dance * 2.2f;
    switch (part.part) {
        case engine::BodyPartKind::Body: {
            float bob = std::abs(std::sin(kTau * m.cycle)) * 0.09f * m.stride;
            float hop = dancing * std::abs(std::sin(beat * kPi)) * 0.35f;
            pose.shift = {0.f, (bob + hop + breathe * 0.01f) * amp - m.fall * 0.35f, 0.f};
            if (!m.pet) {
                float lean = 9.f * m.stride + (1.f - m.posture) * 14.f - m.posture * 4.f;
                lean -= 22.f * m.flinch;
                turns[0] = {dancing * m.dance * 200.f, kUp};
                turns[1] = {lean - m.fall * 75.f, kRight};
                turns[2] = {std::sin(kTau * m.cycle) * 4.f * m.stride, kForward};
            } else {
                turns[0] = {std::sin(kTau * m.cycle * 2.f) * 3.f * m.stride -
                                m.bark * 6.f * std::abs(std::sin(m.clock * 9.f)),
                            kRight};
            }
            break;
        }
        case engine::BodyPartKind::Head: {
            float nod = m.pet ? m.bark * std::sin(m.clock * 18.f) * 14.f
                              : std::sin(kTau * m.cycle * 2.f) * 3.f * m.stride;
            float lift = m.pet ? 0.f : (m.posture - 0.5f) * -16.f - m.flinch * 12.f;
            turns[0] = {(nod + lift + breathe * 2.f) * amp, kRight};
            if (!m.pet) turns[1] = {std::sin(m.clock * 1.3f) * 6.f * (1.f - m.stride), kUp};
            break;
        }
        case engine::BodyPartKind::Arm: {
            float side = part.side < 0.f ? -1.f : 1.f;
            float raise = std::max(m.cheer, dancing * (0.75f + 0.25f * std::sin(beat * 6.f)));
            float out = 8.f + 150.f * raise + 30.f * m.flinch + 25.f * m.fall;
            turns[0] = {side * out, kForward};
            turns[1] = {-swing * (35.f + 15.f * m.posture) + breathe * 3.f, kRight};
            break;
        }
        case engine::BodyPartKind::Leg: {
            float kick = dancing * std::sin(beat * kPi + part.phase * kTau) * 15.f;
            turns[0] = {swing * (m.pet ? 40.f : 38.f) + kick - m.fall * 20.f, kRight};
            break;
        }
        case engine::BodyPartKind::Tail: {
            float wag = std::sin(m.clock * (m.stride > 0.5f ? 14.f : 8.f) + part.phase * kTau);
            turns[0] = {wag * 35.f * amp, kUp};
            break;
        }
    }
    return pose;
}

void MotionRig::onEnable() {
    parts_.clear();
    CollectParts(gameObject());
    // Last in the frame, once tweens have run and scenes have loaded: the pose is that of the
    // frame as it is drawn.
    engine::Ref<MotionRig> self(this);
    hook_ = engine::Engine::current().addStageHook(engine::Stage::EndOfFrame, [self] {
        if (MotionRig* rig = self.get()) rig->PoseParts();
    });
}

void MotionRig::onDisable() {
    if (hook_) engine::Engine::current().removeStageHook(hook_);
    hook_ = 0;
    // A model no rig moves stands in its rest pose.
    for (const auto& ref : parts_)
        if (engine::BodyPart* part = ref.get()) part->pose = {};
}

void MotionRig::CollectParts(engine::GameObject& object) {
    std::vector<engine::BodyPart*> found;
    object.getComponents(found);
    for (engine::BodyPart* part : found) parts_.emplace_back(part);
    for (const auto& child : object.children())
        if (!child->getComponent<MotionRig>()) CollectParts(*child);
}

void MotionRig::PoseParts() {
    Follow(engine::time().deltaTime());
    for (const auto& ref : parts_) {
        engine::BodyPart* part = ref.get();
        // Parts out of sight (the outfits not worn) are posed when they are shown.
        if (part && part->enabled() && part->gameObject().activeInHierarchy())
            part->pose = PoseOf(motion, *part);
    }
}

void RunnerMotion::Follow(float dt) {
    if (!animator_) animator_ = gameObject().getComponent<engine::Animator>();
    if (engine::Animator* animator = animator_.get()) FollowRunner(motion, *animator, dt);
}
