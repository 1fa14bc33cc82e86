#pragma once
// The debug tools of a launch with --debug: the frame time and level buttons on the overlay,
// the log console and a pointer drawn by the game, kept across scene loads. A normal launch
// has none of them.

namespace engine {
class GameObject;
}

/// Makes the tools from the resource "DebugTools"; null (logged) when it cannot be loaded.
engine::GameObject* EnableDebugTools();
