/*
 * Registers the four widget component types under the names given as strings.
 */
#include "engine/ui/widgets.h"

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(UIRect, "UIRect");
ENGINE_REGISTER_COMPONENT(Text, "Text");
ENGINE_REGISTER_COMPONENT(Image, "Image");
ENGINE_REGISTER_COMPONENT(CanvasGroup, "CanvasGroup");

}  // namespace engine::ui
