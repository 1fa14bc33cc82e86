#pragma once
// Which widget the pointer is on: the top-most one in draw order (layout.h) that takes
// pointer hits, and the "is the pointer over a UI control" test built on it.

#include "engine/ui/layout.h"

namespace engine::ui {

/// The top-most widget under `point` that takes pointer hits: an active image that is a
/// raycast target, or an interactable button, with a rectangle of some size. Subtrees under a
/// canvas group that does not block raycasts are skipped; a group that is not interactable makes
/// its buttons count as not interactable (its images still take hits). Null when the point is over
/// no widget.
const GameObject* topmostHit(World& world, Vec2 point, Vec2 screenSize);

/// Whether `point` lies over a widget that takes pointer hits, in the loaded scenes and the
/// objects that survive loads.
bool isOverUI(World& world, Vec2 point, Vec2 screenSize);

}  // namespace engine::ui
