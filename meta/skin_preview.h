#pragma once
// A skin's model shown in a room of the game: a copy of "Skins/<name>" under a parent of the
// room, on the UI layer so that it draws with the interface.

#include "engine/engine.h"

#include <string>

/// The layer of the interface and of the models shown with it.
inline constexpr int kUILayer = 5;

/// Sets the layer of `object` and of everything below it; nothing for null.
void SetLayerRecursively(engine::GameObject* object, int layer);

/// A copy of the skin's model under `parent`, named after the skin and put on the UI layer;
/// null when the skin has no model (or its name is not a plain skin name).
engine::GameObject* MakeSkinPreview(const std::string& skinName, engine::Transform& parent);
