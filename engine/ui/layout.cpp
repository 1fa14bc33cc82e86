/*
 * Turns the object tree into screen rectangles. A canvas root fixes the pixels per unit, and each
 * object below it is placed from its parent's `Placement`, so the work runs from the top down.
 * `collectWidgets()` does this for whole scenes, carrying canvas group state along, while
 * `placementOf()` climbs to the canvas and works back down for a single widget.
 */
#include "engine/ui/layout.h"

namespace engine::ui {

namespace {

constexpr float kReferenceWidth = 1080.f;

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

// The rectangle is the screen measured in units, so it can exceed the reference: 1080 x 1920 on a
// 1440 x 1920 screen gives scale 1 and a canvas 1440 units wide.
Placement placeCanvas(const UIRect& root, Vec2 screenSize) {
    float s = canvasScale(root, screenSize);
    return {{0.f, 0.f}, {s, s}, {0.f, 0.f}, screenSize / s};
}

// Anchors are fractions of the parent's rectangle, and `sizeDelta` is added to the span between
// them. On a parent spanning 0 to 1000, anchors 0 and 1 with sizeDelta -40 and pivot 0.5 give size
// 960 about 500, so 20 to 980. Without a UIRect the local position is ignored, but the local scale
// still applies.
Placement placeChild(const Placement& parent, const UIRect* own, const GameObject& object) {
    RectValues r = valuesOf(own);
    const Transform& t = object.transform();
    Vec2 offset =
        own ? r.anchoredPosition + Vec2(t.localPosition().x, t.localPosition().y) : Vec2(0.f);
    Vec2 span = parent.rectMax - parent.rectMin;
    Vec2 anchorLow = parent.rectMin + r.anchorMin * span;
    Vec2 anchorHigh = parent.rectMin + r.anchorMax * span;
    Vec2 size = anchorHigh - anchorLow + r.sizeDelta;
    Vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * r.pivot + offset;
    Vec3 localScale = t.localScale();
    return {parent.toScreen(pivotAt), parent.scale * Vec2(localScale.x, localScale.y),
            -size * r.pivot, size * (Vec2(1.f) - r.pivot)};
}

// The walk visits every object of the world, most of them not widgets: an exact type test
// is much cheaper than the general component lookup.
template <class T>
const T* own(const GameObject& object) {
    for (const auto& c : object.components()) {
        const Component& component = *c;
        // Being an exact test, this does not find classes derived from `T`.
        if (typeid(component) == typeid(T) && !component.destroyPending())
            return static_cast<const T*>(&component);
    }
    return nullptr;
}

const CanvasGroup* liveGroup(const GameObject& object) {
    const CanvasGroup* group = own<CanvasGroup>(object);
    return group && group->isActiveAndEnabled() ? group : nullptr;
}

struct Collector {
    Vec2 screenSize;
    std::vector<Widget>& out;

    // `inherited` is passed by value, so a group's changes reach this object and its subtree but
    // not its siblings. An inactive object ends the walk for everything below it.
    void visit(const GameObject& object, const Placement* parent, Widget inherited) {
        if (!object.activeSelf() || object.destroyPending()) return;
        const UIRect* rect = own<UIRect>(object);
        std::optional<Placement> own;
        if (parent)
            own = placeChild(*parent, rect, object);
        else if (rect)
            own = placeCanvas(*rect, screenSize);
        if (own) {
            if (const CanvasGroup* group = liveGroup(object)) {
                inherited.alpha *= group->alpha;
                inherited.interactable = inherited.interactable && group->interactable;
                inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts;
            }
            // Filled in on a copy, so the rectangle and rotation set here do not leak into the
            // children.
            Widget w = inherited;
            w.object = &object;
            w.rect = own->screen();
            w.pivot = own->origin;
            w.pixelsPerUnit = own->scale;
            const Quat& turn = object.transform().localRotation();
            if (parent && turn != identityRotation())
                w.rotation = object.transform().localEulerAngles().z;
            out.push_back(w);
        }
        for (const auto& child : object.children()) visit(*child, own ? &*own : nullptr, inherited);
    }

    void scene(const Scene& s) {
        if (!s.isLoaded()) return;
        for (const auto& root : s.roots()) visit(*root, nullptr, Widget{});
    }
};

}  // namespace

ScreenRect Placement::screen() const {
    Vec2 a = toScreen(rectMin);
    Vec2 b = toScreen(rectMax);
    // A negative scale mirrors the rectangle and swaps its corners; sorting them per axis keeps
    // `contains()` and `size()` valid.
    return {glm::min(a, b), glm::max(a, b)};
}

Vec2 Placement::toLocal(Vec2 screenPoint) const {
    Vec2 d = screenPoint - origin;
    return {scale.x != 0.f ? d.x / scale.x : 0.f, scale.y != 0.f ? d.y / scale.y : 0.f};
}

float canvasScale(const UIRect& root, Vec2 screenSize) {
    float width = root.sizeDelta.x > 0.f ? root.sizeDelta.x : kReferenceWidth;
    float byWidth = screenSize.x > 0.f ? screenSize.x / width : 1.f;
    // Without a reference height only the width decides. Otherwise the smaller ratio wins so that
    // the whole reference fits: 1080 x 1920 on 1080 x 2400 gives min(1, 1.25) = 1.
    if (root.sizeDelta.y <= 0.f || screenSize.y <= 0.f) return byWidth;
    return std::min(byWidth, screenSize.y / root.sizeDelta.y);
}

std::optional<Placement> placementOf(const GameObject& widget, Vec2 screenSize) {
    const GameObject* parent = widget.parent();
    // Only when nothing above has a placement can this object's own UIRect be the canvas root.
    if (std::optional<Placement> above = parent ? placementOf(*parent, screenSize) : std::nullopt)
        return placeChild(*above, widget.getComponent<UIRect>(), widget);
    if (const UIRect* rect = widget.getComponent<UIRect>()) return placeCanvas(*rect, screenSize);
    return std::nullopt;
}

std::optional<ScreenRect> screenRectOf(const GameObject& widget, Vec2 screenSize) {
    auto p = placementOf(widget, screenSize);
    if (!p) return std::nullopt;
    return p->screen();
}

void collectWidgets(World& world, Vec2 screenSize, std::vector<Widget>& out) {
    out.clear();
    Collector c{screenSize, out};
    for (int i = 0; i < world.sceneCount(); ++i) c.scene(world.sceneAt(i));
    c.scene(world.surviveScene());
}

}  // namespace engine::ui
