/*
 * Ties a click on the object's button to restoring normal speed and hiding the object.
 */
#include "services/set_time_scale.h"

#include "engine/ui/button.h"

ENGINE_REGISTER_COMPONENT(SetTimeScale, "SetTimeScale");

void SetTimeScale::BindButton() {
    if (bound_) return;
    auto* button = gameObject().getComponent<engine::ui::Button>();
    if (!button) return;
    // Set only once a button is found, so an earlier call without one can be repeated.
    bound_ = true;
    engine::Ref<SetTimeScale> self(this);
    button->addClickHandler([self] {
        if (self) self->Setime();
    });
}

void SetTimeScale::Setime() {
    engine::time().setTimeScale(1.f);
    gameObject().setActive(false);
}
