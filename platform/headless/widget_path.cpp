/*
 * Looks up an object by its path, scene by scene, and turns it into a screen point for a tap.
 * Objects that cannot be used count as not found.
 */
#include "platform/headless/widget_path.h"

#include "engine/ui/layout.h"

namespace platform::headless {

namespace {
engine::GameObject* findIn(const engine::Scene& scene, std::string_view path) {
    if (!scene.isLoaded()) return nullptr;
    engine::GameObject* o = scene.find(path);
    // An inactive or dying match gives null, so the search goes on to the next scene instead of
    // stopping here.
    return o && o->activeInHierarchy() && !o->destroyPending() ? o : nullptr;
}
}  // namespace

engine::GameObject* findObjectByPath(engine::World& world, std::string_view path) {
    // Goes from the last scene to the first, so with equal paths the higher index wins.
    for (int i = world.sceneCount() - 1; i >= 0; --i)
        if (engine::GameObject* o = findIn(world.sceneAt(i), path)) return o;
    return findIn(world.surviveScene(), path);
}

std::optional<engine::Vec2> widgetCentre(engine::World& world, std::string_view path,
                                         engine::Vec2 screenSize) {
    engine::GameObject* o = findObjectByPath(world, path);
    if (!o) return std::nullopt;
    auto rect = engine::ui::screenRectOf(*o, screenSize);
    if (!rect) return std::nullopt;
    return rect->center();
}

}  // namespace platform::headless
