#pragma once
// The wealth meter the runner carries: wealth points that pickups raise and hazards lower,
// and the status, outfit and animation they select. It also walks the pet.

#include "engine/animator.h"
#include "engine/engine.h"

class Level;
class DogAnimator;
class IPlayerCollider;

enum class welthStatus : int32_t { Poor, BelowNormal, Normal, BelewRich, Rich, Business, Bling };
ENGINE_ENUM_NAMES(welthStatus, "Poor", "BelowNormal", "Normal", "BelewRich", "Rich", "Business", "Bling")

class PlayerBehaviorController : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    float rich = 0.1f;
    ::welthStatus welthStatus = ::welthStatus::Rich;
    int pointTheshold = 0;
    int currentPoint = 0;
    engine::Ref<DogAnimator> dogAnimator;
    ::welthStatus lastStatus = ::welthStatus::Rich;

    int Size() const { return currentPoint; }

    /// Threshold and start points from the level.
    void Init(Level* level);
    /// The pet walks (true) or idles and barks (false).
    void ApplyDogWalk(bool walk);
    void toggleFlyMode(bool) {}
    void toggleSlideModeMode(bool) {}
    void BubbleMode() {}
    void HumanMode() {}

    void visitFields(engine::FieldVisitor& v) override;
};
