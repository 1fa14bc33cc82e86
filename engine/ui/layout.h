#pragma once
// Screen layout of the widget rectangles, and the widgets of the world in draw order.
//
// A UIRect with no UIRect above it is a screen canvas. Its sizeDelta is the reference
// resolution (1080 x 1920 for the game's canvases): the reference fits the screen, one unit
// being min(screen width / reference width, screen height / reference height) pixels, and the
// canvas covers the whole screen, so a screen of another shape has more units along one side.
// Below it every UIRect is placed the usual way from its parent's rectangle by anchors,
// pivot, anchoredPosition (plus the transform's local x and y) and sizeDelta, and scaled
// about its pivot by its object's local scale. An object without a UIRect fills its parent.
// Screen positions are pixels with the origin at the bottom left.

#include "engine/engine.h"
#include "engine/ui/widgets.h"

#include <optional>
#include <vector>

namespace engine::ui {

struct ScreenRect {
    Vec2 min{0.f};
    Vec2 max{0.f};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

/// A widget's own frame: screen = origin + scale * local, with its pivot at local (0, 0);
/// its rectangle spans rectMin to rectMax in local units.
struct Placement {
    Vec2 origin{0.f};
    Vec2 scale{1.f};
    Vec2 rectMin{0.f};
    Vec2 rectMax{0.f};

    ScreenRect screen() const;
    Vec2 toScreen(Vec2 local) const { return origin + scale * local; }
    /// Local units of a screen point (a zero scale gives the pivot).
    Vec2 toLocal(Vec2 screenPoint) const;
};

/// Pixels per reference unit of a screen canvas.
float canvasScale(const UIRect& root, Vec2 screenSize);

/// The frame of `widget` on a screen of `screenSize`; none when it is not on a canvas.
std::optional<Placement> placementOf(const GameObject& widget, Vec2 screenSize);
/// Where `widget` lies on a screen of `screenSize`; none when it is not on a canvas.
std::optional<ScreenRect> screenRectOf(const GameObject& widget, Vec2 screenSize);

/// One object on a canvas, as the renderer draws it and the pointer finds it.
struct Widget {
    const GameObject* object = nullptr;
    ScreenRect rect;
    /// Screen position of the pivot, about which `rotation` turns the drawing.
    Vec2 pivot{0.f};
    /// Pixels per UI unit along x and y (local scales included): font sizes and corner
    /// radii are multiplied by y.
    Vec2 pixelsPerUnit{1.f};
    /// The object's own local z angle in degrees, counter-clockwise on screen. It turns this
    /// widget's drawing only; hit tests and children ignore it.
    float rotation = 0.f;
    /// Product of the alphas of the canvas groups on it and above it.
    float alpha = 1.f;
    /// False under (or on) a canvas group that is not interactable.
    bool interactable = true;
    /// False under (or on) a canvas group that lets the pointer through.
    bool blocksRaycasts = true;
};

/// Every active widget on a canvas, in draw order: the loaded scenes in load order, then the
/// objects that survive scene loads; within each, roots and children in their order, each
/// parent before its children. Later widgets are drawn over earlier ones. `out` is cleared
/// first and keeps its capacity, so a caller that keeps it allocates nothing per frame.
void collectWidgets(World& world, Vec2 screenSize, std::vector<Widget>& out);

}  // namespace engine::ui
