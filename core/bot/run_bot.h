#pragma once
// A stand-in for the player: it reads the level ahead as a player sees it and steers with the
// arrow keys and the space key, exactly the input a player has. Every few frames it plans a
// path across the road for the next seconds that collects coins and healthy food, takes
// boosters, keeps clear of fast food and obstacles and never touches a deadly one, and it
// jumps when a jump clears a hazard that steering cannot avoid.

#include "core/bot/level_reading.h"
#include "engine/input.h"

#include <array>
#include <memory>

class Gameplay;
class Character;

namespace bot {

class RunBot {
public:
    static constexpr int kLanes = 15;
    static constexpr float kLaneStep = 0.4f;
    /// Planning steps of a tenth of a second each.
    static constexpr int kSteps = 30;
    static constexpr float kStepSeconds = 0.1f;
    static constexpr int kFramesPerPlan = 3;

    /// Writes the keys of the coming frame into `input` (the pointer stays up).
    void Steer(engine::InputState& input);

    /// Frames planned and jumps taken so far.
    int Plans() const { return plans_; }
    int Jumps() const { return jumps_; }

private:
    using Grid = std::array<std::array<float, kLanes>, kSteps>;
    struct Plan {
        std::array<int, kSteps + 1> lanes{};
        float value = 0.f;
        float harm = 0.f;  // the worst single cost along the path
    };

    bool Prepare(Gameplay& game);
    void Replan(Gameplay& game, Character& character);
    /// Cost of every lane at every step for runner heights `heights`.
    void FillGrid(Grid& grid, float start, float stepLength,
                  const std::array<float, kSteps>& heights) const;
    Plan Solve(const Grid& grid, int startLane) const;
    /// Height of a jump `t` seconds after it began (0 once it has landed).
    float JumpHeight(const Character& character, float t) const;
    static float LaneX(int lane) { return -2.8f + float(lane) * kLaneStep; }

    engine::Ref<Gameplay> game_;
    std::unique_ptr<TrackMap> track_;
    std::unique_ptr<LevelReading> reading_;
    size_t cursor_ = 0;

    Plan plan_;
    float planStart_ = 0.f;
    float planStepLength_ = 1.f;
    int framesSincePlan_ = kFramesPerPlan;
    bool wasJumping_ = false;
    double jumpStart_ = 0.0;
    bool spaceHeld_ = false;
    int plans_ = 0;
    int jumps_ = 0;
};

}  // namespace bot
