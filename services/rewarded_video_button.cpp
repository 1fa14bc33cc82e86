#include "services/rewarded_video_button.h"

ENGINE_REGISTER_COMPONENT(RewardedVideoButton, "RewardedVideoButton");

namespace {
constexpr float kReasonFontSize = 36.f;
constexpr float kReasonGap = 10.f;
constexpr engine::Color kReasonColor{0.85f, 0.88f, 1.f, 1.f};

RewardedVideoState currentState() {
    AdManager* ads = AdManager::Instance;
    return ads ? ads->rewardedVideoState() : RewardedVideoState::Off;
}
}  // namespace

RewardedVideoButton* RewardedVideoButton::Of(engine::ui::Button* button) {
    if (!button) return nullptr;
    engine::GameObject& o = button->gameObject();
    if (auto* existing = o.getComponent<RewardedVideoButton>()) return existing;
    return o.addComponent<RewardedVideoButton>();
}

void RewardedVideoButton::Spend() {
    spent_ = true;
    refresh();
}

void RewardedVideoButton::onCreate() {
    button_ = gameObject().getComponent<engine::ui::Button>();
    // Hangs below the button's face, as wide as the face and a little more.
    engine::GameObject* line = engine::world().createObject("Reason", &transform());
    auto* rect = line->addComponent<engine::ui::UIRect>();
    rect->anchorMin = {0.f, 0.f};
    rect->anchorMax = {1.f, 0.f};
    rect->pivot = {0.5f, 1.f};
    rect->anchoredPosition = {0.f, -kReasonGap};
    rect->sizeDelta = {240.f, kReasonFontSize * 1.4f};
    reason_ = line->addComponent<engine::ui::Text>();
    reason_->fontSize = kReasonFontSize;
    reason_->color = kReasonColor;
    line->setActive(false);
}

const engine::ui::Text* RewardedVideoButton::reason() const {
    const engine::ui::Text* line = reason_.get();
    return line && line->gameObject().activeInHierarchy() ? line : nullptr;
}

void RewardedVideoButton::onFrame() {
    refresh();
}

void RewardedVideoButton::refresh() {
    RewardedVideoState state = spent_ ? RewardedVideoState::Ready : currentState();
    bool ready = state == RewardedVideoState::Ready;
    if (engine::ui::Button* button = button_.get()) button->interactable = !spent_ && ready;
    engine::ui::Text* line = reason_.get();
    if (!line) return;
    if (line->gameObject().activeSelf() == ready) line->gameObject().setActive(!ready);
    // Written only when it changes: a frame that shows the same reason allocates nothing.
    if (!ready && state != shown_) {
        shown_ = state;
        line->text = state == RewardedVideoState::Loading ? kLoadingReason : kOffReason;
    }
}
