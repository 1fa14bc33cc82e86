#pragma once
// The chest room: three keys, each opening a chest of gems; at one opening of the visit the
// best prize (a skin not owned yet, or a large sum of gems); three more keys for a rewarded
// video, nine openings at most.

#include "base/event_subscription.h"
#include "engine/ui/button.h"
#include "meta/chest_item_view.h"
#include "meta/scene_master.h"

#include <string>
#include <vector>

class ChestRoom : public Scene {
public:
    using ChestItemData = ChestItemView::ChestItemData;

    static constexpr int kMaxOpenings = 9;

    engine::Ref<engine::Transform> chestWraper;
    /// Showcase of the best prize.
    engine::Ref<engine::GameObject> bestPrizeWraper;
    /// Shown in the showcase when the best prize is gems.
    engine::Ref<engine::GameObject> gemsModel;
    std::vector<engine::Ref<engine::ui::Image>> keys;
    engine::Ref<engine::ui::Button> get3KeyButton;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Text> gemText;
    /// The hint shown while chests are to be opened.
    engine::Ref<engine::GameObject> guideText;
    /// The best-prize skin in the showcase.
    engine::Ref<engine::GameObject> itemPreview;
    /// A second copy of it, moved into the winning chest.
    engine::Ref<engine::GameObject> itemPreviewMini;
    std::string rewardSkin;
    ChestItemData bestPrize;
    std::vector<engine::Ref<ChestItemView>> chests;
    int openCount = 0;
    /// Which opening, counted from 0, yields the best prize.
    int bestPrizeIndex = 7;

    void OpenChest(ChestItemView& chest);
    void ClaimData(const ChestItemData& data);
    void RefreshButton();
    /// Three more keys for a rewarded video.
    void Get3Key();
    void Close();
    void OnCoinChange(GameEvent, engine::Component* sender, const EventParam& param);

    void visitFields(engine::FieldVisitor& v) override;
    void visitHandlers(engine::HandlerVisitor& v) override;

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    void Show();
    void ChooseBestPrize();
    void DrawKeys();
    void NeedMoreKey();

    bool closing_ = false;
    EventSubscription coinChange_;
};
