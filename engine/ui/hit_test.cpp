#include "engine/ui/hit_test.h"

#include <vector>

namespace engine::ui {

namespace {

constexpr float kReferenceWidth = 1080.f;
constexpr float kReferenceHeight = 1920.f;

// A widget's own frame: screen = origin + scale * local, with the pivot at local (0, 0).
struct Placement {
    Vec2 origin{0.f};
    Vec2 scale{1.f};
    Vec2 rectMin{0.f};
    Vec2 rectMax{0.f};

    ScreenRect screen() const {
        Vec2 a = origin + scale * rectMin;
        Vec2 b = origin + scale * rectMax;
        return {glm::min(a, b), glm::max(a, b)};
    }
};

// The rectangle values of a widget; an object without a UIRect stretches over its parent.
struct RectValues {
    Vec2 anchorMin{0.f, 0.f};
    Vec2 anchorMax{1.f, 1.f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f, 0.f};
    Vec2 sizeDelta{0.f, 0.f};
};

RectValues valuesOf(const UIRect* rect) {
    if (!rect) return {};
    return {rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition, rect->sizeDelta};
}

Placement placeCanvas(const UIRect& root, Vec2 screenSize) {
    float s = canvasScale(root, screenSize);
    return {{0.f, 0.f}, {s, s}, {0.f, 0.f}, screenSize / s};
}

Placement placeChild(const Placement& parent, const UIRect* own, const GameObject& object) {
    RectValues r = valuesOf(own);
    Vec2 span = parent.rectMax - parent.rectMin;
    Vec2 anchorLow = parent.rectMin + r.anchorMin * span;
    Vec2 anchorHigh = parent.rectMin + r.anchorMax * span;
    Vec2 size = anchorHigh - anchorLow + r.sizeDelta;
    Vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * r.pivot + r.anchoredPosition;
    Vec3 localScale = object.transform().localScale();
    return {parent.origin + parent.scale * pivotAt, parent.scale * Vec2(localScale.x, localScale.y),
            -size * r.pivot, size * (Vec2(1.f) - r.pivot)};
}

bool blocksRaycasts(const CanvasGroup* group) {
    return !group || !group->isActiveAndEnabled() || group->blocksRaycasts;
}

struct HitQuery {
    Vec2 point;
    Vec2 screenSize;

    bool hits(const GameObject& object, const Placement* parent, bool interactable) const {
        if (!object.activeSelf() || object.destroyPending()) return false;
        const UIRect* rect = object.getComponent<UIRect>();
        std::optional<Placement> own;
        if (parent) {
            own = placeChild(*parent, rect, object);
        } else if (rect) {
            own = placeCanvas(*rect, screenSize);
        }
        if (own) {
            const CanvasGroup* group = object.getComponent<CanvasGroup>();
            if (!blocksRaycasts(group)) return false;
            if (group && group->isActiveAndEnabled() && !group->interactable) interactable = false;
            if (own->screen().contains(point) && takesHit(object, interactable)) return true;
        }
        for (const auto& child : object.children())
            if (hits(*child, own ? &*own : nullptr, interactable)) return true;
        return false;
    }

    static bool takesHit(const GameObject& object, bool interactable) {
        const Image* image = object.getComponent<Image>();
        if (image && image->isActiveAndEnabled() && image->raycastTarget) return true;
        const Button* button = object.getComponent<Button>();
        return interactable && button && button->isActiveAndEnabled() && button->interactable;
    }
};

bool sceneHit(const Scene& scene, const HitQuery& query) {
    if (!scene.isLoaded()) return false;
    for (const auto& root : scene.roots())
        if (query.hits(*root, nullptr, true)) return true;
    return false;
}

bool overUIOfCurrentEngine(void*, Vec2 point) {
    Engine& e = Engine::current();
    return isOverUI(e.world(), point, e.input().screenSize());
}

// Every engine's input answers "over UI" with this layout once the UI layer is linked in.
[[maybe_unused]] const bool kInstalled =
    (Input::setDefaultOverUITest(&overUIOfCurrentEngine), true);

}  // namespace

float canvasScale(const UIRect& root, Vec2 screenSize) {
    float width = root.sizeDelta.x > 0.f ? root.sizeDelta.x : kReferenceWidth;
    float height = root.sizeDelta.y > 0.f ? root.sizeDelta.y : kReferenceHeight;
    if (screenSize.x <= 0.f || screenSize.y <= 0.f) return 1.f;
    // The whole reference area stays on screen: a wide window fits its height instead.
    return std::min(screenSize.x / width, screenSize.y / height);
}

std::optional<ScreenRect> screenRectOf(const GameObject& widget, Vec2 screenSize) {
    // The chain from the widget up to its canvas, then placed from the canvas down.
    std::vector<const GameObject*> chain;
    const GameObject* canvas = nullptr;
    for (const GameObject* o = &widget; o; o = o->parent()) {
        chain.push_back(o);
        if (o->getComponent<UIRect>()) canvas = o;
    }
    if (!canvas) return std::nullopt;
    while (chain.back() != canvas) chain.pop_back();
    chain.pop_back();
    Placement p = placeCanvas(*canvas->getComponent<UIRect>(), screenSize);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = placeChild(p, (*it)->getComponent<UIRect>(), **it);
    return p.screen();
}

bool isOverUI(World& world, Vec2 point, Vec2 screenSize) {
    HitQuery query{point, screenSize};
    for (int i = 0; i < world.sceneCount(); ++i)
        if (sceneHit(world.sceneAt(i), query)) return true;
    return sceneHit(world.surviveScene(), query);
}

}  // namespace engine::ui
