#pragma once
// Checks of a level asset and of a finish line that need them built as a run builds them:
// every part has a length, every element lies on a part, and the level's healthy food is
// worth something.

#include "tools/content_checker.h"

#include "engine/game_object.h"

#include <string>
#include <vector>

namespace tools {

/// The problems of the level asset `root` (resource `path`), built in the current engine.
void checkLevelBuild(const std::string& path, const engine::GameObject& root,
                     std::vector<ContentProblem>& out);
/// The parts of a resource that holds parts without a level (a finish line), each built.
void checkPartsBuild(const std::string& path, const engine::GameObject& root,
                     std::vector<ContentProblem>& out);

}  // namespace tools
