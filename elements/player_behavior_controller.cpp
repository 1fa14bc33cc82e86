/*
 * Keeps the runner's points and carries each change through to the number, bar, colour, outfit and
 * animator. Increase and Decrease alter the points and call ChangeStatus, which works out the fill
 * fraction and passes it to SetRich for status and outfit. The animator layers and particles
 * switched on along the way are put back by delayed calls, which are scheduled and cancelled by
 * name.
 */
#include "elements/player_behavior_controller.h"

#include "core/character.h"
#include "core/gameplay.h"
#include "core/level.h"
#include "elements/blob.h"
#include "elements/dog_animator.h"
#include "engine/log.h"

ENGINE_REGISTER_COMPONENT(PlayerBehaviorController, "PlayerBehaviorController");

void PlayerBehaviorController::visitFields(engine::FieldVisitor& v) {
    v.field("anim", anim);
    v.field("moneyColletPS", moneyColletPS);
    v.field("moneyLosePS", moneyLosePS);
    v.field("gradient", gradient);
    v.field("fill", fill);
    v.field("statusTxt", statusTxt);
    v.field("dogAnimator", dogAnimator);
    v.field("outFitParent", outFitParent);
}

void PlayerBehaviorController::Init(Level* level) {
    pointTheshold = level->HealthyFoodPoints;
    // A run begins with a quarter of the threshold, rounded down for positive values: 50 gives 12,
    // which is a fraction of 0.24 and so BelowNormal.
    currentPoint = static_cast<int>(level->HealthyFoodPoints * 0.25f);
}

std::string PlayerBehaviorController::FormatPoints(int points) {
    // Widened before the sign is turned, as the lowest int has no positive counterpart in its own
    // type.
    long long v = points;
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (digits.size() < 2) digits.insert(0, "0");
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: "12345" has
        // three left at the '3', giving "12,345".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return v < 0 ? "-" + grouped : grouped;
}

::welthStatus PlayerBehaviorController::StatusFor(float r) {
    // The tests run upward and each upper bound belongs to the lower status, so exactly 0.4 is
    // BelowNormal. Business and Bling are not returned.
    if (r <= 0.2f) return ::welthStatus::Poor;
    if (r <= 0.4f) return ::welthStatus::BelowNormal;
    if (r <= 0.6f) return ::welthStatus::Normal;
    if (r <= 0.8f) return ::welthStatus::BelewRich;
    return ::welthStatus::Rich;
}

void PlayerBehaviorController::ChangeStatus() {
    // The number shows the raw points, while the fraction below is clamped: 120 points of 100 read
    // "120" with a full bar, and -10 reads "-10" with an empty one.
    if (statusTxt) statusTxt->text = FormatPoints(currentPoint);
    // A level without a threshold would give a fraction that is not a number: it shows empty.
    float r = pointTheshold > 0
                  ? float(std::clamp(currentPoint, 0, pointTheshold)) / float(pointTheshold)
                  : 0.f;
    engine::Color c = gradient.Evaluate(r);
    rich = r;
    SetRich(r);
    if (fill) {
        fill->color = c;
        fill->fillAmount = r;
    }
    if (statusTxt) statusTxt->color = c;
}

void PlayerBehaviorController::SetRich(float r) {
    lastStatus = welthStatus;
    if (anim) anim->setFloat("Rich", r);
    welthStatus = StatusFor(r);
    if (outFitParent) {
        engine::Transform& outfits = outFitParent->transform();
        // Child i is the outfit of status i, so the children must stand in the order of the enum:
        // Normal, value 2, shows the third child.
        for (int i = 0; i < outfits.childCount(); ++i)
            outfits.child(i)->gameObject().setActive(i == static_cast<int>(welthStatus));
    }
    // The status field starts as Rich, so a run that opens at a quarter of its threshold already
    // counts as a change here.
    if (welthStatus != lastStatus) {
        if (anim) anim->setLayerWeight(2, 0.9f);
        // Cancelling first restarts the countdown; otherwise a reset still pending from an earlier
        // change would cut this one short.
        cancelInvoke("SetLayerWaitRich");
        invoke("SetLayerWaitRich", 0.3f, [this] { SetLayerWaitRich(); });
        if (anim) anim->setBool("good", true);
    }
}

void PlayerBehaviorController::Increase(int helthyAmount) {
    if (anim) {
        anim->setLayerWeight(2, 0.9f);
        anim->setTrigger("pickpocket");
    }
    currentPoint += helthyAmount;
    if (moneyColletPS) moneyColletPS->play();
    ChangeStatus();
    invoke("OffParticle", 0.5f, [this] { OffParticle(); });
    // Must follow ChangeStatus, which on a new status schedules this same reset after 0.3 seconds.
    // Replacing it gives the pickup animation its full 0.5.
    cancelInvoke("SetLayerWaitRich");
    invoke("SetLayerWaitRich", 0.5f, [this] { SetLayerWaitRich(); });
}

void PlayerBehaviorController::Decrease(IPlayerCollider* playerCollider, int amount) {
    if (anim) {
        anim->setLayerWeight(1, 0.9f);
        anim->setTrigger("Lose");
    }
    currentPoint -= amount;
    if (moneyLosePS) moneyLosePS->play();
    ChangeStatus();
    invoke("OffParticle", 0.5f, [this] { OffParticle(); });
    cancelInvoke("SetLayerWaitPoor");
    invoke("SetLayerWaitPoor", 0.5f, [this] { SetLayerWaitPoor(); });
    // The cast yields null for a null collider and for one that is not a BlobMuscle, so those lose
    // points only.
    if (auto* part = dynamic_cast<BlobMuscle*>(playerCollider))
        if (Blob* blob = part->GetBlob()) blob->Decrease(playerCollider);
}

PlayerBehaviorController* PlayerBehaviorController::OfRun() {
    Gameplay* game = Gameplay::Instance;
    // Any link of this chain can be absent, so callers have to test the result before using it.
    return game && game->character ? game->character->playerBehaviorController.get() : nullptr;
}

void PlayerBehaviorController::Death(IPlayerCollider*, int) {
    if (Gameplay::Instance) Gameplay::Instance->Lose();
}

void PlayerBehaviorController::SetLayerWaitRich() {
    if (!anim) return;
    anim->setBool("good", false);
    anim->setLayerWeight(2, 0.f);
}

void PlayerBehaviorController::SetLayerWaitPoor() {
    if (anim) anim->setLayerWeight(1, 0.f);
}

void PlayerBehaviorController::OffParticle() {
    if (anim) anim->setBool("Good", false);
    if (moneyColletPS) moneyColletPS->stop();
    if (moneyLosePS) moneyLosePS->stop();
}

void PlayerBehaviorController::ApplyDogWalk(bool walk) {
    DogAnimator* dog = dogAnimator.get();
    if (!dog) {
        engine::log::warn("The runner has no pet to walk");
        return;
    }
    if (walk) {
        // Makes a running idle and bark routine end at its next wake-up, before it can fade the
        // walk clip out.
        dog->idleNadbark = false;
        dog->PlayDefault(dog->Walk);
    } else {
        dog->playIdleAnimation();
    }
}
