#pragma once
// The reward-skin room, opened when the reward bar is full: the skin in progress is the
// player's for a rewarded video, or skipped; either way the bar starts on the next skin.

#include "base/event_subscription.h"
#include "engine/ui/button.h"
#include "engine/ui/widgets.h"
#include "meta/scene_master.h"

#include <string>

class RewardSkin : public Scene {
public:
    engine::Ref<engine::ui::Text> globalGemText;
    /// Parent of the skin's model.
    engine::Ref<engine::Transform> skinWraper;
    /// The claim, which needs a rewarded video.
    engine::Ref<engine::ui::Button> claimButton;
    /// The skin on offer.
    std::string skinInProgress;

    void OnCoinChange(GameEvent, engine::Component* sender, const EventParam& param);
    /// The skin for a rewarded video: owned and worn.
    void OnClaimClick();
    void OnSkipClick();
    /// Back to the run; the bar starts again on the next skin.
    void Close();

    void visitFields(engine::FieldVisitor& v) override;
    void visitHandlers(engine::HandlerVisitor& v) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool closed_ = false;
    EventSubscription coinChange_;
};
