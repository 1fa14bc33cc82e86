#pragma once
// Runs on the game's gameplay scene over a straight road of the test's own, with the
// shipped element prefabs and materials available by their paths.

#include "core/character.h"
#include "elements/player_behavior_controller.h"
#include "support/run_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace element_testing {

/// Instance of a shipped prefab at a distance along the road.
std::string Prefab(const std::string& path, const std::string& element, float position,
                   const std::string& name = "");

class ElementRun : public testing_support::RunTest {
protected:
    void SetUp() override;

    /// Level `number`: one straight plain road of `length` holding `elements` (JSON objects).
    void writeRoad(int number, float length, const std::vector<std::string>& elements,
                   int healthyFoodPoints = 100);
    /// Loads the run on level `number` and starts it.
    void play(int number = 1);
    /// Steps until `done` (or `maxFrames` frames); true when it held.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 900);
    /// Steps until the runner has travelled `distance` along the road.
    void runTo(float distance);

    Character& character() { return *game()->character; }
    PlayerBehaviorController& wealth() { return *character().playerBehaviorController; }
    /// The first live object of that name below the level.
    engine::GameObject* find(const std::string& name);
    /// Names of the sounds played since the run was loaded, with their volumes.
    std::vector<std::pair<std::string, float>> sounds() const;

    size_t soundsBefore = 0;
};

}  // namespace element_testing
