/*
 * Runs the room where the skin in progress is given away or passed over. Enabling it picks the
 * skin from the shop by the profile's index and puts its model under `skinWraper`. Both the claim
 * and the skip end in Close, which reloads the run and moves the profile on to the next skin;
 * `closed_` lets that happen once.
 */
#include "meta/reward_skin.h"

#include "meta/profile.h"
#include "meta/shop_manager.h"
#include "meta/skin_preview.h"
#include "services/ads.h"
#include "services/rewarded_video_button.h"

ENGINE_REGISTER_COMPONENT(RewardSkin, "RewardSkin");

void RewardSkin::visitFields(engine::FieldVisitor& v) {
    v.field("globalGemText", globalGemText);
    v.field("skinWraper", skinWraper);
    v.field("claimButton", claimButton);
}

void RewardSkin::visitHandlers(engine::HandlerVisitor& v) {
    v.handler("OnClaimClick", [this] { OnClaimClick(); });
    v.handler("OnSkipClick", [this] { OnSkipClick(); });
}

void RewardSkin::onEnable() {
    coinChange_ =
        EventSubscription::Listen<&RewardSkin::OnCoinChange>(GameEvent::OnCoinChange, this);
    // The event reports only later changes, so the handler is called by hand to fill in the
    // balance at the start. It ignores its arguments, so an empty parameter will do.
    OnCoinChange(GameEvent::OnCoinChange, this, {});
    ShopManager* shop = ShopManager::Instance();
    Profile* profile = Profile::Instance();
    // Empty when the shop or the profile is missing or every skin is owned; a claim then unlocks
    // nothing but still closes the room.
    skinInProgress = shop && profile ? shop->SkinInProgress(profile->UnlockSkinIndex()) : "";
    // Says why while no video can be shown.
    RewardedVideoButton::Of(claimButton.get());
    if (skinWraper)
        if (engine::GameObject* model = MakeSkinPreview(skinInProgress, *skinWraper))
            model->setActive(true);
}

void RewardSkin::onDisable() {
    coinChange_.reset();
}

void RewardSkin::OnCoinChange(GameEvent, engine::Component*, const EventParam&) {
    if (Profile* profile = Profile::Instance(); profile && globalGemText)
        globalGemText->text = std::to_string(profile->Coins());
}

void RewardSkin::OnClaimClick() {
    // The callback holds a Ref instead of a bare `this`, because the room may be gone before the
    // video ends.
    engine::Ref<RewardSkin> self(this);
    Ads::Instance()->ShowRewardedAd(
        [self](bool rewarded) {
            // A video that ends after the room has gone gives nothing twice.
            if (!rewarded || !self || self->closed_) return;
            ShopManager* shop = ShopManager::Instance();
            // Every skin owned: there is nothing to give.
            if (shop && !self->skinInProgress.empty()) shop->Unlock(self->skinInProgress, true);
            self->Close();
        },
        "");
}

void RewardSkin::OnSkipClick() {
    if (closed_) return;
    Ads::Instance()->ShowInterstitial(std::string("none"));
    Close();
}

void RewardSkin::Close() {
    // Once: a second close would pass over the next skin.
    if (closed_) return;
    closed_ = true;
    SceneMaster* master = SceneMaster::Instance();
    master->ReloadScene(SceneID::Gameplay);
    master->CloseScene(SceneID::RewardSkin);
    Profile::Instance()->CreateNewSkinProgress();
}
