/*
 * Decides whether a click runs the handlers and which tint the face gets; being disabled wins over
 * being pressed.
 */
#include "engine/ui/button.h"

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(Button, "Button");

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

Color Button::currentColor(bool groupsInteractable) const {
    if (!interactable || !groupsInteractable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

}  // namespace engine::ui
