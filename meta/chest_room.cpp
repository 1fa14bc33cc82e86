/*
 * Runs a visit on two numbers: the keys, kept in the profile, and `openCount`, kept here. Enabling
 * the room resets both and picks the best prize and the opening that yields it. A chest click then
 * goes through OpenChest, which spends a key, fills and opens the chest and pays the prize.
 * RefreshButton turns the two numbers into what the player may do next, so it has to run after
 * either changes.
 */
#include "meta/chest_room.h"

#include "meta/profile.h"
#include "meta/shop_manager.h"
#include "meta/skin_preview.h"
#include "services/ads.h"
#include "services/rewarded_video_button.h"
#include "services/utils.h"

ENGINE_REGISTER_COMPONENT(ChestRoom, "ChestRoom");

namespace {
constexpr int kKeysOnArrival = 3;
constexpr int kKeysForVideo = 3;
constexpr float kRoomLoadingTime = 3.f;
const engine::Color kKeyHeld = engine::Color::white();
constexpr engine::Color kKeySpent{0.f, 0.f, 0.f, 0.2f};
}  // namespace

void ChestRoom::visitFields(engine::FieldVisitor& v) {
    v.field("chestWraper", chestWraper);
    v.field("bestPrizeWraper", bestPrizeWraper);
    v.field("gemsModel", gemsModel);
    v.field("keys", keys);
    v.field("get3KeyButton", get3KeyButton);
    v.field("closeButton", closeButton);
    v.field("gemText", gemText);
    v.field("guideText", guideText);
}

void ChestRoom::visitHandlers(engine::HandlerVisitor& v) {
    v.handler("Get3Key", [this] { Get3Key(); });
    v.handler("Close", [this] { Close(); });
}

void ChestRoom::onCreate() {
    chests.clear();
    if (!chestWraper) return;
    // The click handlers hold references tested at the click, not raw pointers, so a click that
    // comes after the room or the chest is gone does nothing.
    engine::Ref<ChestRoom> self(this);
    for (ChestItemView* chest :
         chestWraper->gameObject().getComponentsInChildren<ChestItemView>(true)) {
        chests.emplace_back(chest);
        auto* button = chest->gameObject().getComponent<engine::ui::Button>();
        if (!button) continue;
        engine::Ref<ChestItemView> target(chest);
        button->addClickHandler([self, target] {
            if (self && target) self->OpenChest(*target);
        });
    }
}

void ChestRoom::onEnable() {
    Show();
}

void ChestRoom::onDisable() {
    coinChange_.reset();
}

void ChestRoom::Show() {
    coinChange_ =
        EventSubscription::Listen<&ChestRoom::OnCoinChange>(GameEvent::OnCoinChange, this);
    OnCoinChange(GameEvent::OnCoinChange, this, {});
    // However many keys the player brings, the visit starts with three.
    Profile::Instance()->KeyAmount(kKeysOnArrival);
    openCount = 0;
    closing_ = false;
    // Openings 0 to 2 use the arrival keys, so with a lowest draw of 4 the best prize needs a
    // refill first: index 4 is the fifth opening, on the refill's second key.
    bestPrizeIndex = engine::random().range(4, 10);
    ChooseBestPrize();
    DrawKeys();
    // Says why while no video can be shown.
    RewardedVideoButton::Of(get3KeyButton.get());
    RefreshButton();
}

void ChestRoom::ChooseBestPrize() {
    // A visit starts afresh: the models of an earlier showing go.
    for (engine::GameObject* old : {itemPreview.get(), itemPreviewMini.get()})
        if (old) engine::world().destroy(old);
    itemPreview.reset();
    itemPreviewMini.reset();

    ShopManager* shop = ShopManager::Instance();
    rewardSkin = shop ? shop->RandomRewardSkin() : std::string();
    const engine::GameObject* model = shop ? shop->GetSkinModel(rewardSkin) : nullptr;
    if (!rewardSkin.empty() && model && bestPrizeWraper) {
        itemPreviewMini = MakeSkinPreview(rewardSkin, transform());
        itemPreview = MakeSkinPreview(rewardSkin, bestPrizeWraper->transform());
        // The 10 gems are a fallback: ClaimData pays them only when there is no small copy,
        // because IsSkin needs both the name and the model.
        bestPrize = {10, rewardSkin, itemPreviewMini};
        if (itemPreviewMini) itemPreviewMini->setActive(true);
        if (gemsModel) gemsModel->setActive(false);
    } else {
        bestPrize = {100 * engine::random().range(5, 11), std::string(), nullptr};
        if (gemsModel) gemsModel->setActive(true);
    }
}

void ChestRoom::OpenChest(ChestItemView& chest) {
    Profile* profile = Profile::Instance();
    if (profile->KeyAmount() <= 0) {
        NeedMoreKey();
        return;
    }
    profile->KeyAmount(profile->KeyAmount() - 1);
    DrawKeys();
    // Compared before the count goes up, since the index counts from 0. SetData closes the chest,
    // so Open has to follow it. An ordinary chest pays a multiple of 50, for example 150 on a draw
    // of 3.
    bool special = openCount == bestPrizeIndex;
    ChestItemData prize = special ? bestPrize
                                  : ChestItemData{50 * engine::random().range(1, 6), {}, nullptr};
    chest.SetData(prize, special);
    chest.Open();
    ClaimData(prize);
    ++openCount;
    RefreshButton();
}

void ChestRoom::ClaimData(const ChestItemData& data) {
    if (data.IsSkin()) {
        if (ShopManager* shop = ShopManager::Instance()) shop->Unlock(data.itemId, true);
        return;
    }
    Profile* profile = Profile::Instance();
    profile->Coins(profile->Coins() + data.gem);
}

void ChestRoom::DrawKeys() {
    int held = Profile::Instance()->KeyAmount();
    for (size_t i = 0; i < keys.size(); ++i)
        if (engine::ui::Image* key = keys[i].get())
            key->color = static_cast<int>(i) < held ? kKeyHeld : kKeySpent;
}

void ChestRoom::RefreshButton() {
    int held = Profile::Instance()->KeyAmount();
    // After three openings with no key left, the video and the exit are both offered; after a
    // refill the exit stays and the hint does not return. At nine openings, from 3 + 3 + 3 keys,
    // only the exit is left.
    bool offer = held <= 0 && openCount < kMaxOpenings;
    bool leave = openCount > 2;
    if (get3KeyButton) get3KeyButton->gameObject().setActive(offer);
    if (closeButton) closeButton->gameObject().setActive(leave);
    if (guideText) guideText->setActive(!offer && !leave);
}

void ChestRoom::Get3Key() {
    engine::Ref<ChestRoom> self(this);
    Ads::Instance()->ShowRewardedAd(
        [self](bool rewarded) {
            if (!rewarded) return;
            Profile* profile = Profile::Instance();
            // Credited before the room is checked, so a player who left while the video ran still
            // gets the keys; only the redraw needs a live room.
            profile->KeyAmount(profile->KeyAmount() + kKeysForVideo);
            if (!self) return;
            self->DrawKeys();
            self->RefreshButton();
        },
        "");
}

void ChestRoom::Close() {
    // Stops a second press from asking for the scene and the interstitial again; Show clears the
    // flag for the next visit.
    if (closing_) return;
    closing_ = true;
    SceneMaster* master = SceneMaster::Instance();
    master->ShowLoading(kRoomLoadingTime, false);
    master->OpenScene(std::string("Gameplay"));
    Ads::Instance()->ShowInterstitial(std::string("none"));
}

void ChestRoom::OnCoinChange(GameEvent, engine::Component*, const EventParam&) {
    if (Profile* profile = Profile::Instance(); profile && gemText)
        gemText->text = std::to_string(profile->Coins());
}

void ChestRoom::NeedMoreKey() {
    kestrum::Utils::Toast("Need more key");
}
