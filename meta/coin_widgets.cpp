/*
 * Writes the profile's gem balance into text widgets whenever OnCoinChange is posted. Both widgets
 * listen from enabling to disabling and read the balance from the profile, not from the event.
 * GlobalCoin also fills its text on enabling and can show a previewed number instead; ProfileUI
 * waits for an event, which its own OnShow can post.
 */
#include "meta/coin_widgets.h"

#include "engine/guard.h"
#include "meta/profile.h"

ENGINE_REGISTER_COMPONENT(GlobalCoin, "GlobalCoin");
ENGINE_REGISTER_COMPONENT(ProfileUI, "ProfileUI");

namespace {
void showBalance(engine::ui::Text* text) {
    if (Profile* profile = Profile::Instance(); profile && text)
        text->text = std::to_string(profile->Coins());
}
}  // namespace

void GlobalCoin::visitFields(engine::FieldVisitor& v) {
    v.field("coinText", coinText);
    v.field("previewNumber", previewNumber);
}

void GlobalCoin::onEnable() {
    engine::quietly([&] {
        coinChange_ =
            EventSubscription::Listen<&GlobalCoin::OnCoinChange>(GameEvent::OnCoinChange, this);
        previewCoin_ =
            EventSubscription::Listen<&GlobalCoin::OnPreviewCoin>(GameEvent::OnPreviewCoin, this);
        showBalance(coinText.get());
    });
}

void GlobalCoin::onDisable() {
    coinChange_.reset();
    previewCoin_.reset();
}

void GlobalCoin::OnCoinChange(GameEvent, engine::Component*, const EventParam&) {
    showBalance(coinText.get());
}

// Touches the text alone: with 200 in the profile, a preview of 500 shows 500 until the next
// OnCoinChange writes the real balance back.
void GlobalCoin::OnPreviewCoin(GameEvent, engine::Component*, const EventParam& param) {
    if (coinText) coinText->text = ToText(param);
}

void ProfileUI::visitFields(engine::FieldVisitor& v) {
    v.field("coinText", coinText);
    v.field("levelText", levelText);
}

void ProfileUI::visitHandlers(engine::HandlerVisitor& v) {
    v.handler("OnShow", [this] { OnShow(); });
}

void ProfileUI::onEnable() {
    coinChange_ =
        EventSubscription::Listen<&ProfileUI::OnCoinChange>(GameEvent::OnCoinChange, this);
}

void ProfileUI::onDisable() {
    coinChange_.reset();
}

void ProfileUI::OnCoinChange(GameEvent, engine::Component*, const EventParam&) {
    showBalance(coinText.get());
}

void ProfileUI::OnShow() {
    if (EventManager* bus = EventManager::Instance()) {
        // Goes out on the bus instead of calling the handler, and so reaches this widget's own
        // text too, which onEnable leaves unfilled.
        bus->PostNotification(GameEvent::OnCoinChange, this);
        bus->PostNotification(GameEvent::OnLevelChange, this);
    }
}
