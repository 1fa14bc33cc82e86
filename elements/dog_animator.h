#pragma once
// The pet that walks with the runner: it walks during play and otherwise idles and barks in
// a cycle.

#include "engine/animation_player.h"

class DogAnimator : public engine::Component {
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

private:
    engine::Routine IdleAndBark();
};
