/*
 * Shows how a run ended, pays its gems and leads on to the next scene. Opening the screen fills
 * the labels, picks the win or lose group and moves the skin progress on by one step, after a loss
 * as well. The ways out share rewardPaid_: whichever sets it first takes effect, and later clicks
 * or video answers pay nothing. Payment comes before leaving, because the gems are read from the
 * live run, which leaving may reload.
 */
#include "meta/result_scene.h"

#include "core/gameplay.h"
#include "engine/guard.h"
#include "engine/tween/tween.h"
#include "meta/profile.h"
#include "meta/shop_manager.h"
#include "meta/sound_manager.h"
#include "services/ads.h"
#include "services/rewarded_video_button.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tw = engine::tween;

ENGINE_REGISTER_COMPONENT(ResultScene, "ResultScene");

namespace {
// About a sixth: from 0, the sixth opening of the screen brings the progress to 1.
constexpr float kSkinStep = 0.16666667f;
constexpr float kBarTime = 1.5f;

// How the run ended, as its state machine says: a run that passes the end of the road
// without landing on the stage (she steered past the finish line) has won all the same, and
// a loss that comes after the landing has begun is a loss.
bool RunWon(const Gameplay& game) {
    const StateKey& state = game.stateManager.CurrentStateKey();
    if (state == StateKey(Gameplay::GameState::Win)) return true;
    if (state == StateKey(Gameplay::GameState::Lose)) return false;
    return game.Finished();
}
}  // namespace

void ResultScene::visitFields(engine::FieldVisitor& v) {
    v.field("gemText", gemText);
    v.field("globalGemText", globalGemText);
    v.field("xGemText", xGemText);
    v.field("winGroup", winGroup);
    v.field("loseGroup", loseGroup);
    v.field("gemButton", gemButton);
    v.field("xGemButton", xGemButton);
    v.field("skipButton", skipButton);
    v.field("percentText", percentText);
    v.field("gemFX", gemFX);
    v.field("collectAnimation", collectAnimation);
    v.field("fillSkin", fillSkin);
    v.field("skinPlaceholder", skinPlaceholder);
}

void ResultScene::visitHandlers(engine::HandlerVisitor& v) {
    v.handler("OnCloseClicked", [this] { OnCloseClicked(); });
    v.handler("OnReplayClicked", [this] { OnReplayClicked(); });
    v.handler("OnXGemClicked", [this] { OnXGemClicked(); });
    v.handler("OnSkipLevelClicked", [this] { OnSkipLevelClicked(); });
}

std::string ResultScene::PercentText(float value) {
    // A value of 0.16666667 becomes "17%". An exact half goes to the even number, so 0.125 gives
    // 12.5 and shows "12%".
    return std::to_string(static_cast<int>(engine::roundHalfEven(value * 100.f))) + "%";
}

void ResultScene::Pay(int gems) {
    Profile* profile = Profile::Instance();
    if (!profile) return;
    // A balance at the top of its range stays there rather than wrap round.
    int64_t balance = int64_t(profile->Coins()) + gems;
    // Only the upper end needs a limit, since callers pass amounts built from RunGems, which is
    // never negative. A balance of 2147483600 plus 100 ends at 2147483647. Setting the coins also
    // posts OnCoinChange, which refreshes the label on this screen.
    profile->Coins(static_cast<int>(std::min<int64_t>(balance, std::numeric_limits<int>::max())));
}

// Ten earned gems pay one, with the rest dropped: 47 pays 4, and -30 pays 0 rather than -3.
// Without a live run the answer is 0.
int ResultScene::RunGems() {
    // A blob that ends the bonus level poorer than nothing adds its negative wealth to the run's
    // gems; a win never takes gems the player already has.
    return Gameplay::Instance ? std::max(0, Gameplay::Instance->EarnedGem / 10) : 0;
}

void ResultScene::onEnable() {
    // The screen stays as far as it got.
    engine::quietly([&] { Open(); });
}

void ResultScene::onDisable() {
    // Ends the subscription, so coin changes reach this screen only while it is enabled.
    coinChange_.reset();
}

void ResultScene::Open() {
    coinChange_ =
        EventSubscription::Listen<&ResultScene::OnCoinChange>(GameEvent::OnCoinChange, this);
    // Called once by hand, as the subscription reports only later changes and the balance has to
    // be shown from the start.
    OnCoinChange(GameEvent::OnCoinChange, this, {});

    Gameplay* game = Gameplay::Instance;
    if (game) {
        int gems = RunGems();
        if (gemText) gemText->text = std::to_string(gems);
        if (xGemText) xGemText->text = std::to_string(gems * X_GEM);
    } else {
        // Opened on its own, as when the screen is tried out.
        if (gemText) gemText->text = "150";
        if (xGemText) xGemText->text = "150x5";
    }
    bool won = !game || RunWon(*game);
    if (winGroup) winGroup->setActive(won);
    if (loseGroup) loseGroup->setActive(!won);

    if (engine::ui::Button* collect = gemButton.get()) {
        engine::Transform& t = collect->transform();
        // Shrunk to nothing at once, or the button would stand at its scene size during the two
        // seconds before it pops up.
        t.setLocalScale(engine::Vec3(0.f));
        tw::scaleTo(t, 1.5f, 0.2f).setDelay(2.f).setEase(tw::Ease::OutBack);
    }
    // Guarded on its own, so that a failure over the skin picture does not keep the bar and the
    // video buttons from being set up.
    engine::quietly([&] { ShowSkinInProgress(); });
    // The video buttons say why while no video can be shown.
    RewardedVideoButton::Of(xGemButton.get());
    RewardedVideoButton::Of(skipButton.get());
    FillSkinBar();
    if (gemFX) gemFX->setActive(false);
    SoundManager::Play("DM-CGS-15", 1.f);
}

void ResultScene::ShowSkinInProgress() {
    ShopManager* shop = ShopManager::Instance();
    Profile* profile = Profile::Instance();
    if (!shop || !profile || !fillSkin) return;
    std::string picture = shop->GetSkinPreview(shop->SkinInProgress(profile->UnlockSkinIndex()));
    // Leaves the scene's own picture and the placeholder as they are when the shop names no
    // preview or the picture is not among the resources.
    if (picture.empty() || !engine::resources().exists(picture, ".png")) return;
    fillSkin->sprite = picture;
    if (engine::GameObject* parent = fillSkin->gameObject().parent())
        if (auto* back = parent->getComponent<engine::ui::Image>()) back->sprite = picture;
    // The bar fills the picture in its own colours over its shadow, and nothing covers it.
    fillSkin->color = engine::Color::white();
    if (skinPlaceholder) skinPlaceholder->setActive(false);
}

void ResultScene::FillSkinBar() {
    Profile* profile = Profile::Instance();
    if (!profile) return;
    float from = profile->SkinProgress();
    float to = std::min(from + kSkinStep, 1.f);
    // Stored before the animation runs, so leaving early loses no progress and Close can already
    // act on it. The bar only catches up: from 0.5 it runs to about 0.667, and the text from "50%"
    // to "67%".
    profile->SkinProgress(to);
    engine::Ref<ResultScene> self(this);
    tw::value(from, to, kBarTime,
              [self](float value) {
                  if (!self) return;
                  if (self->fillSkin) self->fillSkin->fillAmount = value;
                  if (self->percentText) self->percentText->text = PercentText(value);
              })
        .setEase(tw::Ease::Linear)
        .onComplete([self] {
            Profile* p = Profile::Instance();
            // Read again from the profile when the bar stops. Below 1 the percentage stays; at 1 a
            // caption replaces it, and "NEW SKIN" is also what shows without a shop.
            if (!self || !self->percentText || !p || p->SkinProgress() < 1.f) return;
            ShopManager* shop = ShopManager::Instance();
            self->percentText->text = shop && shop->IsFullSkin() ? "COMING SOON" : "NEW SKIN";
        });
}

void ResultScene::OnCoinChange(GameEvent, engine::Component*, const EventParam&) {
    if (Profile* profile = Profile::Instance(); profile && globalGemText)
        globalGemText->text = std::to_string(profile->Coins());
}

void ResultScene::LockRewardButtons() {
    if (gemButton) gemButton->interactable = false;
    if (engine::ui::Button* x = xGemButton.get()) {
        // Its video readiness would bring it back otherwise.
        if (RewardedVideoButton* video = RewardedVideoButton::Of(x)) video->Spend();
        x->interactable = false;
    }
}

void ResultScene::OnCloseClicked() {
    if (rewardPaid_) return;
    // Set at the click, not when the delayed payment runs, so that a second click or a video
    // ending within that half second cannot pay again.
    rewardPaid_ = true;
    if (gemFX) gemFX->setActive(true);
    LockRewardButtons();
    invokeRealtime(0.5f, [this] {
        Ads::Instance()->ShowInterstitial(std::string("none"));
        Pay(RunGems());
        Close();
    });
}

void ResultScene::OnReplayClicked() {
    if (rewardPaid_) return;
    rewardPaid_ = true;
    LockRewardButtons();
    Ads::Instance()->ShowInterstitial(true);
    Pay(RunGems());
    // Goes straight to a new run without passing through Close, so a filled skin bar or enough
    // keys for the chest room stay in the profile for a later Close to act on.
    SceneMaster::Instance()->ReloadScene(SceneID::Gameplay);
    SceneMaster::Instance()->CloseScene(SceneID::Result);
}

void ResultScene::OnXGemClicked() {
    engine::Ref<ResultScene> self(this);
    Ads::Instance()->ShowRewardedAd(
        [self](bool rewarded) {
            // A video that ends after the screen has gone, or a second answer, pays nothing.
            if (!rewarded || !self || self->rewardPaid_) return;
            // Set only once a video has earned the reward. One that was broken off leaves the flag
            // down and the other buttons working.
            self->rewardPaid_ = true;
            self->LockRewardButtons();
            // Worked out now and carried along by value, as the payment may come only after the
            // animation and must not depend on the run still being there.
            int reward = RunGems() * X_GEM;
            auto pay = [self, reward] {
                // Paid even if the screen has gone in the meantime; only closing needs the screen.
                Pay(reward);
                if (self) self->Close();
            };
            CollectAnimation* burst = self->collectAnimation.get();
            if (!burst) {
                pay();
                return;
            }
            burst->Collect(
                pay,
                [self, reward](float p) {
                    Profile* profile = Profile::Instance();
                    if (!self || !self->globalGemText || !profile) return;
                    // Counts up the label alone and leaves the balance to `pay`. With 100 coins
                    // and a reward of 20, p = 0.26 gives 105.2 and shows 106; clamping p keeps the
                    // label from passing the full sum.
                    float shown = float(profile->Coins()) + float(reward) * engine::clamp01(p);
                    self->globalGemText->text = std::to_string(int(std::ceil(shown)));
                },
                10.f);
        },
        "");
}

void ResultScene::OnSkipLevelClicked() {
    engine::Ref<ResultScene> self(this);
    Ads::Instance()->ShowRewardedAd(
        [self](bool rewarded) {
            if (!rewarded || !self || self->rewardPaid_) return;
            self->rewardPaid_ = true;
            Profile* profile = Profile::Instance();
            // Skipping raises the level and pays no gems for the run. The level must change before
            // Close, which may reload the gameplay scene.
            profile->Level(profile->Level() + 1);
            self->Close();
        },
        "");
}

void ResultScene::Close() {
    Profile* profile = Profile::Instance();
    ShopManager* shop = ShopManager::Instance();
    SceneMaster* master = SceneMaster::Instance();
    // A filled skin bar goes first, even when there are keys enough for the chest room. Once the
    // shop reports its skins full, the bar no longer counts and the keys decide: three or more
    // open the chest room, fewer start the next run.
    if (profile->SkinProgress() >= 1.f && shop && !shop->IsFullSkin()) {
        master->OpenScene(std::string("RewardSkin"));
    } else if (profile->KeyAmount() > 2) {
        master->OpenScene(std::string("ChestRoom"));
    } else {
        master->ReloadScene(SceneID::Gameplay);
        master->CloseScene(SceneID::Result);
    }
}
