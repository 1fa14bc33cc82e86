#pragma once
// Widgets named by their object path, as tests and input scripts tap them.

#include "engine/engine.h"

#include <optional>
#include <string_view>

namespace platform::headless {

/// The active object at `path` (a root's name, then "/"-separated names below it) in the
/// loaded scenes, the most recently loaded first, then among the objects that survive loads.
engine::GameObject* findObjectByPath(engine::World& world, std::string_view path);

/// Where a tap on the widget at `path` lands: the centre of its rectangle on the screen.
/// None when there is no such active object or it is on no canvas.
std::optional<engine::Vec2> widgetCentre(engine::World& world, std::string_view path,
                                         engine::Vec2 screenSize);

}  // namespace platform::headless
