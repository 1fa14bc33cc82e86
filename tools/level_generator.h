#pragma once
// Makes the skeleton of a new level: a seeded chain of straights, turns, slides (each with a
// run-out that levels the road again) and air lines, with scenery for every theme along each
// part, the level's fog and a template camera, and if asked a bonus flight over balloons last. It never writes over a file: levels are tuned
// by hand in their JSON once made.

#include "track/environment.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tools {

struct LevelSkeleton {
    unsigned seed = 1;
    /// Road parts besides slides and air lines.
    int roads = 6;
    int slides = 1;
    int airLines = 1;
    float speed = 10.f;
    /// None: drawn from the seed among the first four, as a level's random theme is.
    std::optional<EnvironmentTheme> theme;
    int healthyFoodPoints = 100;
    /// Balloons of a bonus flight at the end of the level (none: no bonus flight).
    int bonusBalloons = 0;
};

/// The level asset `name`, as JSON laid out for editing.
std::string makeLevel(const std::string& name, const LevelSkeleton& skeleton);

/// Writes a new level to the resource path `resource` ("Levels/Level11") under `contentRoot`.
/// Refuses, with a reason in `error`, a path outside the content folder or a file that exists.
bool writeNewLevel(const std::filesystem::path& contentRoot, const std::string& resource,
                   const LevelSkeleton& skeleton, std::string& error);

}  // namespace tools
