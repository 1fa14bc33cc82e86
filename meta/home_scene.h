#pragma once
// The home screen, loaded over the waiting run: the level number and the gem balance.

#include "base/event_subscription.h"
#include "engine/ui/widgets.h"
#include "meta/scene_master.h"

class HomeScene : public Scene {
public:
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::Text> globalGemText;
    /// Set by the first tap outside the screen's controls.
    bool clicked = false;

    void OnCoinChange(GameEvent, engine::Component* sender, const EventParam& param);
    /// A touch or mouse press under way whose pointer is over no UI control.
    bool TapOutsideUI() const;
    void OpenSettings();

    void visitFields(engine::FieldVisitor& v) override;
    void visitHandlers(engine::HandlerVisitor& v) override;
    void onFrame() override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    EventSubscription coinChange_;
};
