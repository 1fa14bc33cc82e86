#pragma once
// The wealth meter the runner carries: wealth points that pickups raise and hazards lower,
// and the status, outfit, animation and bar they select. It also walks the pet.

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/material.h"
#include "engine/particles.h"
#include "engine/ui/widgets.h"

class Level;
class DogAnimator;
class IPlayerCollider;

enum class welthStatus : int32_t { Poor, BelowNormal, Normal, BelewRich, Rich, Business, Bling };
ENGINE_ENUM_NAMES(welthStatus, "Poor", "BelowNormal", "Normal", "BelewRich", "Rich", "Business",
                  "Bling")

class PlayerBehaviorController : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    float rich = 0.1f;
    engine::Ref<engine::ParticleSystem> moneyColletPS;
    engine::Ref<engine::ParticleSystem> moneyLosePS;
    ::welthStatus welthStatus = ::welthStatus::Rich;
    engine::Gradient gradient;
    engine::Ref<engine::ui::Image> fill;
    engine::Ref<engine::ui::Text> statusTxt;
    int pointTheshold = 0;
    int currentPoint = 0;
    engine::Ref<DogAnimator> dogAnimator;
    engine::Ref<engine::GameObject> outFitParent;
    ::welthStatus lastStatus = ::welthStatus::Rich;

    int Size() const { return currentPoint; }
    /// The meter of the live run's character, or null.
    static PlayerBehaviorController* OfRun();

    /// Threshold and start points from the level; the display follows when the meter starts.
    void Init(Level* level);
    void Increase(int helthyAmount);
    /// Takes points away; a part of the blob body that took the harm falls off.
    void Decrease(IPlayerCollider* playerCollider, int amount);
    /// Ends the run as a loss.
    void Death(IPlayerCollider* playerCollider, int amount);
    /// Bar, number, colour, status and outfit from the points.
    void ChangeStatus();
    /// Status and outfit from the fill fraction.
    void SetRich(float r);
    void SetLayerWaitRich();
    void SetLayerWaitPoor();
    void OffParticle();
    /// The pet walks (true) or idles and barks (false).
    void ApplyDogWalk(bool walk);
    void toggleFlyMode(bool) {}
    void toggleSlideModeMode(bool) {}
    void BubbleMode() {}
    void HumanMode() {}

    /// The status whose range holds the fill fraction r (Poor up to 0.2, ..., Rich above 0.8).
    static ::welthStatus StatusFor(float r);
    /// The points as the meter shows them: at least two digits, thousands grouped ("05", "1,234").
    static std::string FormatPoints(int points);

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void onStart() override { ChangeStatus(); }
};
