#include "engine/ui/widgets.h"

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(UIRect, "UIRect");
ENGINE_REGISTER_COMPONENT(Text, "Text");
ENGINE_REGISTER_COMPONENT(Image, "Image");
ENGINE_REGISTER_COMPONENT(CanvasGroup, "CanvasGroup");
ENGINE_REGISTER_COMPONENT(Button, "Button");

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    auto handlers = onClick_;
    for (auto& fn : handlers) fn();
    return true;
}

}  // namespace engine::ui
