/*
 * Blocks raycasts on the button's canvas group after a tap and restores them once onFrame() has
 * counted timeSinceAnti down. Without an Image on the object, taps are ignored.
 */
#include "services/anti_double_click.h"

#include "engine/ui/button.h"
#include "engine/ui/widgets.h"

ENGINE_REGISTER_COMPONENT(AntiDoubleClick, "AntiDoubleClick");

void AntiDoubleClick::onCreate() {
    MaskableGraphic = gameObject().getComponent<engine::ui::Image>();
    group_ = gameObject().getComponent<engine::ui::CanvasGroup>();
    if (!group_ && MaskableGraphic) group_ = gameObject().addComponent<engine::ui::CanvasGroup>();
    if (auto* button = gameObject().getComponent<engine::ui::Button>()) {
        engine::Ref<AntiDoubleClick> self(this);
        button->addClickHandler([self] {
            if (self) self->OnPointerClick();
        });
    }
}

void AntiDoubleClick::Block(bool blocked) {
    engine::ui::CanvasGroup* group = group_.get();
    if (!group) return;
    if (blocked) {
        groupBlockedBefore_ = group->blocksRaycasts;
        group->blocksRaycasts = false;
    } else {
        group->blocksRaycasts = groupBlockedBefore_;
    }
}

void AntiDoubleClick::OnPointerClick() {
    if (!MaskableGraphic) return;
    // Only the first tap of a block saves the group's state. Saving again while blocked would
    // record false, and the release would then leave the button dead. A further tap just restarts
    // the time.
    if (timeSinceAnti <= 0.f) Block(true);
    timeSinceAnti = antiTime;
}

void AntiDoubleClick::onFrame() {
    if (timeSinceAnti <= 0.f) return;
    timeSinceAnti -= engine::time().deltaTime();
    if (timeSinceAnti <= 0.f) Block(false);
}
