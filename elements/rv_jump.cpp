/*
 * Offers the runner a jump in exchange for an ad. Offer runs from the start: a big offer first
 * checks its target and schedules the collection of that target's contact shapes, then the model
 * is shown or hidden by whether an ad is ready. OnHit stops the game time and requests the ad,
 * whose callback restores the time, switches the collected shapes off for a big offer and makes
 * the character jump.
 */
#include "elements/rv_jump.h"

#include "core/character.h"
#include "core/gameplay.h"
#include "elements/obstacles.h"
#include "engine/guard.h"
#include "meta/profile.h"
#include "services/ads.h"
#include "services/analytics.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(RvJump, "RvJump");

namespace {
constexpr float kOverlayDelay = 1.5f;

void ShowOverlay(bool shown) {
    Gameplay* game = Gameplay::Instance;
    if (game && game->setTimeScale) game->setTimeScale->setActive(shown);
}
}  // namespace

void RvJump::visitFields(engine::FieldVisitor& v) {
    Element::visitFields(v);
    v.field("element", element);
    v.field("model", model);
    v.field("isBig", isBig);
}

bool RvJump::AdReady() {
    AdManager* ads = AdManager::Instance;
    return ads && (ads->isInterstitialReady() || ads->isRewardedVideoReady());
}

void RvJump::onStart() {
    startRoutine(Offer());
}

engine::Routine RvJump::Offer() {
    if (isBig) {
        if (!element) {
            gameObject().setActive(false);
            co_return;
        }
        // An offer before a wall that shows its weakest variant anywhere is not needed.
        if (auto* wall = dynamic_cast<MaterialObstacle*>(element.get());
            wall && std::find(wall->values.begin(), wall->values.end(), 0) != wall->values.end()) {
            gameObject().setActive(false);
            co_return;
        }
        // Room for every shape the wall has, so the gathering in play allocates nothing.
        const size_t room = CountContactShapes(element->gameObject());
        gathered_.reserve(room);
        colliders.reserve(room);
        // Only active objects are gathered, so the list reflects the parts shown when the delay
        // ends, not those shown at the start.
        invokeRealtime(kOverlayDelay, [this] {
            // Emptied before the target is tested, so a target that has gone leaves no old entries
            // behind.
            colliders.clear();
            if (!element) return;
            gathered_.clear();
            GatherContactShapes(element->gameObject(), gathered_);
            // The gathering fills a list of plain pointers; they are copied to `colliders`, whose
            // entries the ad callback tests before use.
            colliders.assign(gathered_.begin(), gathered_.end());
        });
    }
    while (true) {
        // Readiness can change as ads load or are used up, so it is asked again after each wait.
        if (model) model->setActive(AdReady());
        co_await engine::waitSeconds(0.5f);
    }
}

void RvJump::OnHit(IPlayerCollider*) {
    engine::Time& time = engine::time();
    // Read before the stop, so the callback brings back the scale in force at the contact: 0.8
    // returns as 0.8, not as 1.
    const float remembered = time.timeScale();
    time.setTimeScale(0.f);
    // Counted in real time, since the game time has just been stopped.
    invokeRealtime(kOverlayDelay, [] { ShowOverlay(true); });
    if (!AdReady()) return;
    // The callback may come after this object is gone, so it holds a reference it can test instead
    // of a bare `this`.
    engine::Ref<RvJump> self(this);
    AdManager::Instance->ShowRewardedVideoAd([self, remembered](bool) {
        // The time comes back whatever else has gone meanwhile.
        engine::time().setTimeScale(remembered);
        if (!self) return;
        if (self->isBig)
            for (const auto& c : self->colliders)
                if (c) c->setEnabled(false);
        ShowOverlay(false);
        if (Gameplay* game = Gameplay::Instance; game && game->character) game->character->Jump();
        if (Analytics* analytics = Analytics::Instance(); analytics && Profile::Instance())
            analytics->LogEvent("HurdleRv_lvl_" + std::to_string(Profile::Instance()->Level()));
        engine::quietly([] {
            if (AdManager::Instance) {
                AdManager::Instance->LoadInterstitialAd();
                AdManager::Instance->LoadRewardedVideoAd();
            }
        });
    });
}
