#pragma once
// Small widgets that any scene may carry to show the gem balance; they keep themselves
// current through the event bus while they are enabled.

#include "base/event_subscription.h"
#include "engine/ui/widgets.h"

/// The gem counter: the balance, or a previewed number until the next change.
class GlobalCoin : public engine::Component {
public:
    engine::Ref<engine::ui::Text> coinText;
    int previewNumber = 0;

    void OnCoinChange(GameEvent, engine::Component* sender, const EventParam& param);
    /// Shows the event's parameter until the next balance change.
    void OnPreviewCoin(GameEvent, engine::Component* sender, const EventParam& param);

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    EventSubscription coinChange_;
    EventSubscription previewCoin_;
};

/// The balance widget; `levelText` is kept with it but never written.
class ProfileUI : public engine::Component {
public:
    engine::Ref<engine::ui::Text> coinText;
    engine::Ref<engine::ui::Text> levelText;

    void OnCoinChange(GameEvent, engine::Component* sender, const EventParam& param);
    /// Tells every listener to refresh: posts OnCoinChange, then OnLevelChange.
    void OnShow();

    void visitFields(engine::FieldVisitor& v) override;
    void visitHandlers(engine::HandlerVisitor& v) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    EventSubscription coinChange_;
};
