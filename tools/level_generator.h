#pragma once
// Makes the level assets: a seeded mix of straights, turns, bends, slides and air lines per
// level, written as the resources the game loads ("Levels/Level<n>", "FinishLine_<k>").

#include <filesystem>

namespace tools {

/// Writes Levels/Level1 ... Level<count> and FinishLine_0 ... 2 under `contentRoot`.
void writeLevels(const std::filesystem::path& contentRoot, int count, unsigned seed);

}  // namespace tools
