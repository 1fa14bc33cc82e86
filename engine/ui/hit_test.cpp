#include "engine/ui/hit_test.h"

#include "engine/ui/button.h"

namespace engine::ui {

namespace {

bool takesHit(const GameObject& object, bool interactable) {
    const Image* image = object.getComponent<Image>();
    if (image && image->isActiveAndEnabled() && image->raycastTarget) return true;
    const Button* button = object.getComponent<Button>();
    return interactable && button && button->isActiveAndEnabled() && button->interactable;
}

bool overUIOfCurrentEngine(void*, Vec2 point) {
    Engine& e = Engine::current();
    return isOverUI(e.world(), point, e.input().screenSize());
}

// Every engine's input answers "over UI" with this layout once the UI layer is linked in.
[[maybe_unused]] const bool kInstalled =
    (Input::setDefaultOverUITest(&overUIOfCurrentEngine), true);

}  // namespace

const GameObject* topmostHit(World& world, Vec2 point, Vec2 screenSize) {
    // Kept between calls so that a hit test allocates nothing once warmed up.
    thread_local std::vector<Widget> widgets;
    collectWidgets(world, screenSize, widgets);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        // A widget scaled down to nothing (one that has yet to pop in) takes no hits.
        Vec2 size = it->rect.size();
        if (!it->blocksRaycasts || size.x <= 0.f || size.y <= 0.f) continue;
        if (!it->rect.contains(point)) continue;
        if (takesHit(*it->object, it->interactable)) return it->object;
    }
    return nullptr;
}

bool isOverUI(World& world, Vec2 point, Vec2 screenSize) {
    return topmostHit(world, point, screenSize) != nullptr;
}

}  // namespace engine::ui
