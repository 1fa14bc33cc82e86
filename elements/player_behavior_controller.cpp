#include "elements/player_behavior_controller.h"

#include "core/level.h"
#include "elements/dog_animator.h"

ENGINE_REGISTER_COMPONENT(PlayerBehaviorController, "PlayerBehaviorController");

void PlayerBehaviorController::visitFields(engine::FieldVisitor& v) {
    v.field("anim", anim);
    v.field("dogAnimator", dogAnimator);
}

void PlayerBehaviorController::Init(Level* level) {
    pointTheshold = level->HealthyFoodPoints;
    currentPoint = static_cast<int>(level->HealthyFoodPoints * 0.25f);
}

void PlayerBehaviorController::ApplyDogWalk(bool walk) {
    DogAnimator* dog = dogAnimator.get();
    if (!dog) {
        engine::log::warn("The runner has no pet to walk");
        return;
    }
    if (walk) {
        dog->idleNadbark = false;
        dog->PlayDefault(dog->Walk);
    } else {
        dog->playIdleAnimation();
    }
}
