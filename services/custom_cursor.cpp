#include "services/custom_cursor.h"

#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"

ENGINE_REGISTER_COMPONENT(CustomCursor, "CustomCursor");

void CustomCursor::onCreate() {
    engine::input().setCursorVisible(false);
}

void CustomCursor::onDestroy() {
    if (engine::Engine::exists()) engine::input().setCursorVisible(true);
}

void CustomCursor::onLateFrame() {
    engine::GameObject* cursor = customCursor.get();
    if (!cursor || !cursor->parent()) return;
    auto* rect = cursor->getComponent<engine::ui::UIRect>();
    engine::Vec2 screen = engine::input().screenSize();
    auto self = engine::ui::placementOf(*cursor, screen);
    auto parent = engine::ui::placementOf(*cursor->parent(), screen);
    if (!rect || !self || !parent || parent->scale.x == 0.f || parent->scale.y == 0.f) return;
    // Moves the pivot onto the pointer by the screen distance between them, in the parent's
    // units, whatever the anchors.
    engine::Vec2 gap = engine::input().pointerPosition() - self->origin;
    rect->anchoredPosition += gap / parent->scale;
}
