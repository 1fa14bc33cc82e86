#pragma once
// Copies of object trees: structure, components and their listed fields, with references
// inside the tree pointed at the copies.

#include "engine/fields.h"
#include "engine/game_object.h"

#include <memory>

namespace engine {

/// Copies `original` and everything below it. The copy belongs to no scene yet and no
/// lifecycle has run. `table` receives every original-to-copy pair.
std::unique_ptr<GameObject> copyTree(const GameObject& original, RemapTable& table);

/// Copies the listed fields of `src` into `dst`, which must be of the same type.
void copyFields(Component& src, Component& dst);

/// Points every reference in `c`'s fields that `table` knows at its copy.
void remapFields(Component& c, const RemapTable& table);

}  // namespace engine
