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

namespace {

/// The waves a motion moves a model's parts by at one moment, each worked out once for all
/// the parts.
struct Waves {
    float dancing = 0.f;  // 1 while dancing, else 0
    float beat = 0.f;     // the dance's beat
    float breathe = 0.f;  // a model standing still breathes
    float step = 0.f;     // once a stride
    float twice = 0.f;    // twice a stride
    float look = 0.f;     // the runner looking about as she stands
    float pant = 0.f;     // a barking pet's body
    float yap = 0.f;      // a barking pet's head
};

Waves wavesOf(const BodyMotion& m) {
    Waves w;
    w.dancing = m.dance >= 0.f ? 1.f : 0.f;
    w.beat = m.dance * 2.2f;
    w.breathe = std::sin(m.clock * 2.2f) * (1.f - m.stride);
    w.step = std::sin(kTau * m.cycle);
    w.twice = std::sin(kTau * m.cycle * 2.f);
    if (m.pet) {
        w.pant = std::abs(std::sin(m.clock * 9.f));
        w.yap = std::sin(m.clock * 18.f);
    } else {
        w.look = std::sin(m.clock * 1.3f);
    }
    return w;
}

engine::BodyPose poseOf(const BodyMotion& m, const Waves& w, const engine::BodyPart& part) {
    using engine::kForward;
    using engine::kRight;
    using engine::kUp;
    engine::BodyPose pose;
    auto& turns = pose.turns;
    const float amp = part.amplitude;
    const bool dancing = w.dancing > 0.f;
    auto swing = [&] { return std::sin(kTau * (m.cycle + part.phase)) * m.stride * amp; };
    switch (part.part) {
        case engine::BodyPartKind::Body: {
            float bob = std::abs(w.step) * 0.09f * m.stride;
            float hop = dancing ? w.dancing * std::abs(std::sin(w.beat * kPi)) * 0.35f : 0.f;
            pose.shift = {0.f, (bob + hop + w.breathe * 0.01f) * amp - m.fall * 0.35f, 0.f};
            if (!m.pet) {
                float lean = 9.f * m.stride + (1.f - m.posture) * 14.f - m.posture * 4.f;
                lean -= 22.f * m.flinch;
                turns[0] = {w.dancing * m.dance * 200.f, kUp};
                turns[1] = {lean - m.fall * 75.f, kRight};
                turns[2] = {w.step * 4.f * m.stride, kForward};
            } else {
                turns[0] = {w.twice * 3.f * m.stride - m.bark * 6.f * w.pant, kRight};
            }
            break;
        }
        case engine::BodyPartKind::Head: {
            float nod = m.pet ? m.bark * w.yap * 14.f : w.twice * 3.f * m.stride;
            float lift = m.pet ? 0.f : (m.posture - 0.5f) * -16.f - m.flinch * 12.f;
            turns[0] = {(nod + lift + w.breathe * 2.f) * amp, kRight};
            if (!m.pet) turns[1] = {w.look * 6.f * (1.f - m.stride), kUp};
            break;
        }
        case engine::BodyPartKind::Arm: {
            float side = part.side < 0.f ? -1.f : 1.f;
            float raise =
                dancing ? std::max(m.cheer, w.dancing * (0.75f + 0.25f * std::sin(w.beat * 6.f)))
                        : m.cheer;
            float out = 8.f + 150.f * raise + 30.f * m.flinch + 25.f * m.fall;
            turns[0] = {side * out, kForward};
            turns[1] = {-swing() * (35.f + 15.f * m.posture) + w.breathe * 3.f, kRight};
            break;
        }
        case engine::BodyPartKind::Leg: {
            float kick =
                dancing ? w.dancing * std::sin(w.beat * kPi + part.phase * kTau) * 15.f : 0.f;
            turns[0] = {swing() * (m.pet ? 40.f : 38.f) + kick - m.fall * 20.f, kRight};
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

}  // namespace

engine::BodyPose PoseOf(const BodyMotion& motion, const engine::BodyPart& part) {
    return poseOf(motion, wavesOf(motion), part);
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
    // The motion goes on every frame, so that a frame drawn later shows it as it is then;
    // the poses it gives only matter to a frame that is drawn.
    Follow(engine::time().deltaTime());
    if (!engine::Engine::current().framesDrawn()) return;
    const Waves waves = wavesOf(motion);
    for (const auto& ref : parts_) {
        engine::BodyPart* part = ref.get();
        // Parts out of sight (the outfits not worn) are posed when they are shown.
        if (part && part->enabled() && part->gameObject().activeInHierarchy())
            part->pose = poseOf(motion, waves, *part);
    }
}

void RunnerMotion::Follow(float dt) {
    if (!animator_) animator_ = gameObject().getComponent<engine::Animator>();
    if (engine::Animator* animator = animator_.get()) FollowRunner(motion, *animator, dt);
}
