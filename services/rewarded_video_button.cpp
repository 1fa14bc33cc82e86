#include "services/rewarded_video_button.h"

ENGINE_REGISTER_COMPONENT(RewardedVideoButton, "RewardedVideoButton");

namespace {
// A dark pill on the face's lower edge: readable over the face and over what lies under it,
// and it reaches only a little below the button, where the next control may sit.
constexpr engine::Vec2 kReasonSize{600.f, 72.f};
constexpr float kReasonFontSize = 48.f;
constexpr engine::Color kReasonText{0.85f, 0.88f, 1.f, 1.f};
constexpr engine::Color kReasonPill{0.043f, 0.063f, 0.188f, 0.94f};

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
    engine::GameObject* line = engine::world().createObject("Reason", &transform());
    auto* rect = line->addComponent<engine::ui::UIRect>();
    rect->anchorMin = {0.5f, 0.f};
    rect->anchorMax = {0.5f, 0.f};
    rect->sizeDelta = kReasonSize;
    auto* pill = line->addComponent<engine::ui::Image>();
    pill->color = kReasonPill;
    pill->cornerRadius = kReasonSize.y * 0.5f;
    pill->raycastTarget = false;
    reason_ = line->addComponent<engine::ui::Text>();
    reason_->fontSize = kReasonFontSize;
    reason_->color = kReasonText;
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
