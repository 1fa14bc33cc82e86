#pragma once
// Screen layout of the widget rectangles and the "is the pointer over a UI control" test.
//
// A UIRect with no UIRect above it is a screen canvas: its sizeDelta reference units (1080 by
// 1920 for the game's canvases) are scaled to span the screen's width, or its height where the
// screen is wider than the reference, and it covers the whole screen, so its other side in
// units follows the screen's shape. Below it every UIRect is placed the usual way
// from its parent's rectangle by anchors, pivot, anchoredPosition and sizeDelta, and scaled
// about its pivot by its object's local scale. An object without a UIRect fills its parent.
// Screen positions are pixels with the origin at the bottom left.

#include "engine/engine.h"
#include "engine/ui/widgets.h"

#include <optional>

namespace engine::ui {

struct ScreenRect {
    Vec2 min{0.f};
    Vec2 max{0.f};

    Vec2 size() const { return max - min; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

/// Pixels per reference unit of a screen canvas.
float canvasScale(const UIRect& root, Vec2 screenSize);

/// Where `widget` lies on a screen of `screenSize`; none when it is not on a canvas.
std::optional<ScreenRect> screenRectOf(const GameObject& widget, Vec2 screenSize);

/// Whether `point` lies over an active image that takes pointer hits or an interactable
/// button, in the loaded scenes and the objects that survive loads. Subtrees under a canvas
/// group that does not block raycasts are skipped; a group that is not interactable makes
/// its buttons count as not interactable.
bool isOverUI(World& world, Vec2 point, Vec2 screenSize);

}  // namespace engine::ui
