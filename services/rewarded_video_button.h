#pragma once
// A button that needs a rewarded video. While none can be shown it is disabled and a line
// under it says why (ads switched off, or the next video still loading); it comes back the
// frame a video is ready. Its screen marks it spent once the reward is taken.

#include "engine/ui/button.h"
#include "services/ads.h"

#include <string_view>

class RewardedVideoButton : public engine::Component {
public:
    static constexpr std::string_view kLoadingReason = "Video loading\u2026";
    static constexpr std::string_view kOffReason = "Ads are switched off";

    /// The one on `button`'s object, added when there is none yet; null without a button.
    static RewardedVideoButton* Of(engine::ui::Button* button);

    /// The reward was taken: the button stays disabled, with no reason shown.
    void Spend();
    bool spent() const { return spent_; }

    /// The line under the button; null while there is none to show.
    const engine::ui::Text* reason() const;

    void onFrame() override;

protected:
    void onCreate() override;
    void onEnable() override { refresh(); }

private:
    void refresh();

    bool spent_ = false;
    engine::Ref<engine::ui::Button> button_;
    engine::Ref<engine::ui::Text> reason_;
    RewardedVideoState shown_ = RewardedVideoState::Ready;
};
