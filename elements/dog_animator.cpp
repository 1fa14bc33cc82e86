/*
 * Chooses the clip the pet plays and derives its body motion from that clip. The play methods hand
 * a clip to PlayDefault, and the idle one also starts a routine that alternates idling and barking
 * while `idleNadbark` stays true. Follow reads back the clip that is current, so the body needs no
 * record of what was asked for.
 */
#include "elements/dog_animator.h"

#include "engine/guard.h"

ENGINE_REGISTER_COMPONENT(DogAnimator, "DogAnimator");

void DogAnimator::onStart() {
    _animation = gameObject().getComponent<engine::AnimationPlayer>();
    if (_animation) {
        for (const std::string* clip : {&run, &Walk, &Barking, &idle}) _animation->addClip(*clip);
    }
    playIdleAnimation();
}

void DogAnimator::PlayDefault(const std::string& clip) {
    if (!_animation) _animation = gameObject().getComponent<engine::AnimationPlayer>();
    if (!_animation) return;
    _animation->defaultClip = clip;
    _animation->play();
}

void DogAnimator::playIdleAnimation() {
    PlayDefault(idle);
    idleNadbark = true;
    if (isActiveAndEnabled()) startRoutine(IdleAndBark());
}

void DogAnimator::playWalkAnimation() {
    idleNadbark = false;
    PlayDefault(Walk);
}

void DogAnimator::playBarkingAnimation() {
    idleNadbark = false;
    PlayDefault(Barking);
}

engine::Routine DogAnimator::IdleAndBark() {
    // Even rounds fade to idle and wait 3 seconds, odd ones fade to the bark and wait 2. The flag
    // is read only between waits, so the routine can outlive a stop by up to 3 seconds.
    for (int i = 0;; ++i) {
        if (!idleNadbark) co_return;
        bool even = i % 2 == 0;
        // A clip that cannot be played is skipped quietly; the wait still happens.
        engine::quietly([&] {
            if (_animation) _animation->crossFade(even ? idle : Barking, 0.25f);
        });
        co_await engine::waitSeconds(even ? 3.f : 2.f);
    }
}

void DogAnimator::Follow(float dt) {
    if (!_animation) _animation = gameObject().getComponent<engine::AnimationPlayer>();
    const engine::AnimationPlayer* player = _animation.get();
    const std::string& clip = player ? player->current() : idle;
    FollowPet(motion, clip == Walk || clip == run, clip == Barking, dt);
}
