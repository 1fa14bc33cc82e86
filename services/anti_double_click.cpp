#include "services/anti_double_click.h"

#include "engine/ui/button.h"
#include "engine/ui/widgets.h"

ENGINE_REGISTER_COMPONENT(AntiDoubleClick, "AntiDoubleClick");

void AntiDoubleClick::onCreate() {
    MaskableGraphic = gameObject().getComponent<engine::ui::Image>();
    if (auto* button = gameObject().getComponent<engine::ui::Button>()) {
        engine::Ref<AntiDoubleClick> self(this);
        button->addClickHandler([self] {
            if (self) self->OnPointerClick();
        });
    }
}

void AntiDoubleClick::OnPointerClick() {
    engine::ui::Image* graphic = MaskableGraphic.get();
    if (!graphic) return;
    timeSinceAnti = antiTime;
    graphic->raycastTarget = false;
}

void AntiDoubleClick::onFrame() {
    if (timeSinceAnti <= 0.f) return;
    timeSinceAnti -= engine::time().deltaTime();
    if (timeSinceAnti <= 0.f)
        if (engine::ui::Image* graphic = MaskableGraphic.get()) graphic->raycastTarget = true;
}
