#pragma once
// Loads every resource of a content folder the way the game does and reports what the game
// would log: unknown fields, bad values, dangling references, missing component types, and
// component types whose field names clash with the loader's own keys. It also reports the
// resources the game loads by name that are missing, levels that have no parts or would take
// beyond the build bounds, and scene references without which the run cannot start.

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct ContentProblem {
    std::string resource;
    std::string message;
};

std::vector<ContentProblem> checkContent(const std::filesystem::path& contentRoot);

}  // namespace tools
