#pragma once
// The result screen over the ended run: pays the run's gems (five times as many after a
// rewarded video), moves the reward-skin bar on by a sixth and leads on to the reward-skin
// room, the chest room or the next run.

#include "base/event_subscription.h"
#include "engine/ui/button.h"
#include "meta/collect_animation.h"
#include "meta/scene_master.h"

class ResultScene : public Scene {
public:
    static constexpr int X_GEM = 5;

    engine::Ref<engine::ui::Text> gemText;
    engine::Ref<engine::ui::Text> globalGemText;
    engine::Ref<engine::ui::Text> xGemText;
    engine::Ref<engine::GameObject> winGroup;
    engine::Ref<engine::GameObject> loseGroup;
    engine::Ref<engine::ui::Button> gemButton;
    engine::Ref<engine::ui::Button> xGemButton;
    /// Skips the lost level for a rewarded video.
    engine::Ref<engine::ui::Button> skipButton;
    engine::Ref<engine::ui::Text> percentText;
    engine::Ref<engine::GameObject> gemFX;
    engine::Ref<CollectAnimation> collectAnimation;
    engine::Ref<engine::ui::Image> fillSkin;
    /// Stands in for the next skin's picture while it has none.
    engine::Ref<engine::GameObject> skinPlaceholder;

    void OnCoinChange(GameEvent, engine::Component* sender, const EventParam& param);
    /// Collects the plain reward.
    void OnCloseClicked();
    /// Collects the plain reward and starts the next run at once.
    void OnReplayClicked();
    /// Collects five times the reward after a rewarded video.
    void OnXGemClicked();
    /// Skips the level after a rewarded video.
    void OnSkipLevelClicked();
    /// Leaves for the reward-skin room, the chest room or the next run.
    void Close();

    /// The bar's caption for a fill of `value`: whole percent, halves to the even one.
    static std::string PercentText(float value);

    void visitFields(engine::FieldVisitor& v) override;
    void visitHandlers(engine::HandlerVisitor& v) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void Open();
    /// The run's gems, EarnedGem / 10; none without a run.
    static int RunGems();
    /// Adds gems to the balance.
    static void Pay(int gems);
    void LockRewardButtons();
    void ShowSkinInProgress();
    void FillSkinBar();

    bool rewardPaid_ = false;
    EventSubscription coinChange_;
};
