#pragma once
// The pet that walks with the runner: it walks during play and otherwise idles and barks in
// a cycle, and its body follows the clip that plays.

#include "elements/body_motion.h"
#include "engine/animation_player.h"

class DogAnimator : public MotionRig {
public:
    engine::Ref<engine::AnimationPlayer> _animation;
    std::string idle = "idle";
    std::string run = "run";
    std::string Walk = "Walk";
    std::string Barking = "Barking";
    bool idleNadbark = false;

    void playIdleAnimation();
    void playWalkAnimation();
    void playBarkingAnimation();
    /// Makes `clip` the default clip and plays it.
    void PlayDefault(const std::string& clip);

    void visitFields(engine::FieldVisitor& v) override {
        v.field("idle", idle);
        v.field("run", run);
        v.field("Walk", Walk);
        v.field("Barking", Barking);
    }

protected:
    void onStart() override;
    /// Walks while its walk or run clip plays, barks while its bark clip does, idles otherwise.
    void Follow(float dt) override;

private:
    engine::Routine IdleAndBark();
};
