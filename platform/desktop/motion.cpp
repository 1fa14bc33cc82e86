/*
 * Animates characters by formula: runner() and pet() turn the game's animation state into a
 * RigState of clocks and eased weights, and pose() turns that state into the transform of one body
 * part. The states live in rigs_, keyed by the address of the animator or player, and advance at
 * most once per frame number. prune() drops those that have not advanced for a while.
 */
#include "platform/desktop/motion.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <numbers>

namespace platform::desktop {

using engine::Mat4;
using engine::Vec3;

namespace {

constexpr float kTau = 2.f * std::numbers::pi_v<float>;

// Closes the share rate * dt of the remaining gap. With rate 6 and dt 0.05, a value going from 0
// to 1 passes 0.3 and then 0.51. The cap at 1 makes a long frame land on the target instead of
// overshooting.
float approach(float value, float target, float rate, float dt) {
    return value + (target - value) * std::min(1.f, rate * dt);
}

// Falls in a straight line from 1 to 0 over `length`, and is 0 outside that span: 0.1 s into 0.5 s
// gives 0.8.
float decay(float since, float length) {
    return since < 0.f || since > length ? 0.f : 1.f - since / length;
}

Mat4 rotate(const Mat4& m, float degrees, Vec3 axis) {
    return degrees == 0.f ? m : glm::rotate(m, glm::radians(degrees), axis);
}

}  // namespace

RigState& Motion::runner(const engine::Animator& animator, int64_t frame, float dt) {
    RigState& r = rigs_[&animator];
    // Further calls in the same frame get the state as it is; advancing again would run its clocks
    // too fast.
    if (r.lastFrame == frame) return r;
    const auto& history = animator.triggerHistory();
    // A shorter history means a new controller where an old one was.
    if (r.lastFrame < 0 || history.size() < r.triggersSeen) {
        r = RigState{};
        // Negative means not dancing; from 0 up it is the seconds danced so far.
        r.dance = -1.f;
    }
    r.lastFrame = frame;
    r.clock += dt;

    // Handles only the triggers added since the last call, so each one acts once: with 1 seen and
    // 3 in the history, entries 1 and 2 are read.
    for (size_t i = r.triggersSeen; i < history.size(); ++i) {
        const std::string_view t = history[i];
        if (t == "Win") {
            r.dance = 0.f;
            r.defeated = false;
        } else if (t == "pickpocket") {
            r.cheerTime = r.clock;
        } else if (t == "Lose") {
            // A hit weighs the hurt layer in; the loss of the run does not.
            if (animator.layerWeight(1) > 0.5f)
                r.flinchTime = r.clock;
            else
                r.defeated = true;
        }
    }
    r.triggersSeen = history.size();

    // A defeated or dancing runner gets a target of 0, so the stride eases out whatever the game's
    // speed is.
    float speed = r.defeated || r.dance >= 0.f ? 0.f : std::clamp(animator.getFloat("Speed"), 0.f, 1.f);
    r.stride = approach(r.stride, speed, 6.f, dt);
    r.posture = approach(r.posture, std::clamp(animator.getFloat("Rich"), 0.f, 1.f), 4.f, dt);
    // The stronger of two sources: a burst that fades over 0.45 s after a "pickpocket" trigger,
    // and the weight of layer 2 taken at 60%.
    float cheer = std::max(decay(r.clock - r.cheerTime, 0.45f), animator.layerWeight(2) * 0.6f);
    r.cheer = approach(r.cheer, cheer, 14.f, dt);
    r.flinch = approach(r.flinch, decay(r.clock - r.flinchTime, 0.5f), 16.f, dt);
    r.fall = approach(r.fall, r.defeated ? 1.f : 0.f, 5.f, dt);
    if (r.dance >= 0.f) r.dance += dt;
    // Richer runners take longer, springier strides.
    r.cycle += dt * r.stride * (1.9f + 0.4f * r.posture);
    return r;
}

// Works from the name of the current clip instead of a trigger history. Setting dance to -1 keeps
// the dancing terms in pose() at zero.
RigState& Motion::pet(const engine::AnimationPlayer& player, int64_t frame, float dt) {
    RigState& r = rigs_[&player];
    if (r.lastFrame == frame) return r;
    r.lastFrame = frame;
    r.pet = true;
    r.dance = -1.f;
    r.clock += dt;
    const std::string& clip = player.current();
    bool walking = clip == "Walk" || clip == "run";
    r.stride = approach(r.stride, walking ? 1.f : 0.f, 6.f, dt);
    r.bark = approach(r.bark, clip == "Barking" ? 1.f : 0.f, 8.f, dt);
    r.cycle += dt * r.stride * 2.6f;
    r.posture = 0.5f;
    return r;
}

// Depends only on its arguments, so it can be called for each part after the state has advanced.
// Each glm call multiplies on the right, so the rotation added last acts on the part first.
Mat4 Motion::pose(const RigState& r, const engine::BodyPart& part) {
    Mat4 m(1.f);
    float amp = part.amplitude;
    // cycle and phase count whole turns. At cycle 0.25, a part with phase 0 is at +1 and one with
    // phase 0.5 at -1, which makes paired limbs alternate.
    float swing = std::sin(kTau * (r.cycle + part.phase)) * r.stride * amp;
    float breathe = std::sin(r.clock * 2.2f) * (1.f - r.stride);
    // Gates the dance terms below, since beat has no meaning while dance is negative.
    float dancing = r.dance >= 0.f ? 1.f : 0.f;
    float beat = r.dance * 2.2f;
    switch (part.part) {
        case engine::BodyPartKind::Body: {
            // The absolute sine peaks twice per cycle, once for each step.
            float bob = std::abs(std::sin(kTau * r.cycle)) * 0.09f * r.stride;
            float hop = dancing * std::abs(std::sin(beat * std::numbers::pi_v<float>)) * 0.35f;
            m = glm::translate(m, Vec3(0.f, (bob + hop + breathe * 0.01f) * amp - r.fall * 0.35f, 0.f));
            if (!r.pet) {
                m = rotate(m, dancing * r.dance * 200.f, engine::kUp);
                // At full stride the tilt is 9 + 14 = 23 degrees for posture 0 and 9 - 4 = 5 for
                // posture 1, so richer runners hold themselves straighter.
                float lean = 9.f * r.stride + (1.f - r.posture) * 14.f - r.posture * 4.f;
                lean -= 22.f * r.flinch;
                m = rotate(m, lean - r.fall * 75.f, engine::kRight);
                m = rotate(m, std::sin(kTau * r.cycle) * 4.f * r.stride, engine::kForward);
            } else {
                m = rotate(m, std::sin(kTau * r.cycle * 2.f) * 3.f * r.stride - r.bark * 6.f *
                                  std::abs(std::sin(r.clock * 9.f)), engine::kRight);
            }
            break;
        }
        case engine::BodyPartKind::Head: {
            float nod = r.pet ? r.bark * std::sin(r.clock * 18.f) * 14.f
                              : std::sin(kTau * r.cycle * 2.f) * 3.f * r.stride;
            // A posture of 0.5 is neutral; 0 gives +8 degrees and 1 gives -8.
            float lift = r.pet ? 0.f : (r.posture - 0.5f) * -16.f - r.flinch * 12.f;
            m = rotate(m, (nod + lift + breathe * 2.f) * amp, engine::kRight);
            if (!r.pet) m = rotate(m, std::sin(r.clock * 1.3f) * 6.f * (1.f - r.stride), engine::kUp);
            break;
        }
        case engine::BodyPartKind::Arm: {
            float side = part.side < 0.f ? -1.f : 1.f;
            float raise = std::max(r.cheer, dancing * (0.75f + 0.25f * std::sin(beat * 6.f)));
            // Runs from 8 degrees at rest to 158 with the arms fully raised, before flinch and
            // fall add to it. `side` mirrors the angle for the other arm.
            float out = 8.f + 150.f * raise + 30.f * r.flinch + 25.f * r.fall;
            m = rotate(m, side * out, engine::kForward);
            // The minus sign makes an arm swing against a leg of the same phase.
            m = rotate(m, -swing * (35.f + 15.f * r.posture) + breathe * 3.f, engine::kRight);
            break;
        }
        case engine::BodyPartKind::Leg: {
            float kick = dancing * std::sin(beat * std::numbers::pi_v<float> + part.phase * kTau) * 15.f;
            m = rotate(m, swing * (r.pet ? 40.f : 38.f) + kick - r.fall * 20.f, engine::kRight);
            break;
        }
        case engine::BodyPartKind::Tail: {
            // Driven by the clock instead of the stride cycle, so the tail also wags while the pet
            // stands still.
            float wag = std::sin(r.clock * (r.stride > 0.5f ? 14.f : 8.f) + part.phase * kTau);
            m = rotate(m, wag * 35.f * amp, engine::kUp);
            break;
        }
    }
    return m;
}

void Motion::prune(int64_t frame) {
    // At frame 500 a state last advanced at 380 stays and one from 379 goes. References that
    // runner() or pet() returned to an erased state become invalid.
    std::erase_if(rigs_, [frame](const auto& e) { return frame - e.second.lastFrame > 120; });
}

}  // namespace platform::desktop
