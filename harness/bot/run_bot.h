#pragma once
// A stand-in for the player: it reads the level ahead as a player sees it and steers with the
// arrow keys and the space key, exactly the input a player has. Every few frames it plans a
// path across the road for the next seconds that collects coins and healthy food, takes
// boosters, keeps clear of fast food and obstacles and never touches a deadly one, reaches
// for the finish balloons, and jumps when a jump clears or reaches what steering cannot.
// A skill profile gives it a player's limits: its keys answer each plan a reaction time late,
// it reads the road only so far ahead, its line drifts, and now and then it presses a jump at
// the wrong moment. All of that is drawn from the run's seed, so a run repeats exactly.

#include "harness/bot/lane_solver.h"
#include "harness/bot/level_reading.h"
#include "harness/bot/skill_profile.h"
#include "engine/input.h"
#include "engine/random.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Gameplay;
class Character;

namespace bot {

class RunBot {
public:
    static constexpr int kLanes = LaneSolver::kLanes;
    static constexpr float kLaneStep = 0.4f;
    /// Planning steps of a tenth of a second each.
    static constexpr int kSteps = LaneSolver::kSteps;
    static constexpr float kStepSeconds = 0.1f;
    /// Frames between plans; while a jump may be due, the bot looks more often.
    static constexpr int kFramesPerPlan = 8;
    static constexpr int kFramesPerJumpPlan = 4;

    /// A player of `profile`, whose slips are drawn from `seed` (the run's seed).
    explicit RunBot(const SkillProfile& profile = FlawlessPlayer(), uint64_t seed = 0);

    /// Writes the keys of the coming frame into `input` (the pointer stays up).
    void Steer(engine::InputState& input);

    const SkillProfile& Profile() const { return profile_; }

    /// Jumps taken so far.
    int Jumps() const { return jumps_; }

private:
    using Grid = LaneSolver::Grid;
    using Steps = std::array<float, kSteps + 1>;
    using Plan = LaneSolver::Plan;
    /// The runner's height above the road `t` seconds from now; a jump began `jumpAt` seconds
    /// from now (in the past when negative), none when empty.
    struct Flight {
        std::optional<float> jumpAt;
    };
    /// A plan as the keys carry it out: from `from` (game time) on, until a newer one.
    struct Course {
        double from = 0.0;
        Steps steps{};
        std::array<int, kSteps + 1> lanes{};
    };

    bool Prepare(Gameplay& game);
    void Replan(Gameplay& game, Character& character, double now);
    /// Queues the plan just made for the keys, from game time `from` on.
    void Follow(double from);
    /// Gathers the things that can be met within `steps_`; false when nothing lies ahead.
    bool Gather();
    /// Worth of every lane at every step of `steps_`, from what Gather found.
    void FillGrid(Grid& grid, const Flight& flight);
    void AddBalloon(Grid& grid, const Thing& t, const Flight& flight) const;
    /// The step (with its fraction) of `steps` in which the runner is at distance `d`.
    static float StepAt(const Steps& steps, float d);
    float StepAt(float d) const { return StepAt(steps_, d); }
    float Height(const Flight& flight, float t) const;
    static float LaneX(int lane) { return -2.8f + float(lane) * kLaneStep; }
    /// The press of a jump planned now for `delay` seconds ahead, less well judged at times.
    void ScheduleJump(double now, float delay);
    /// The drift of the runner's line, one frame on.
    void Drift(float seconds);
    float Gaussian();

    SkillProfile profile_;
    engine::Random random_;
    /// Planning steps within the look-ahead.
    int seenSteps_ = kSteps;
    float aimError_ = 0.f;
    /// The plans made and not yet replaced, oldest first, in a ring; the first one whose
    /// time has come is in force.
    static constexpr size_t kCourses = 64;
    std::array<Course, kCourses> courses_{};
    size_t firstCourse_ = 0, courseCount_ = 0;
    std::optional<double> pressAt_;

    engine::Ref<Gameplay> game_;
    std::unique_ptr<TrackMap> track_;
    std::unique_ptr<LevelReading> reading_;
    size_t cursor_ = 0;
    /// The lanes in which the runner's shapes overlap each thing sideways, first and last
    /// (none when the first is past the last).
    std::vector<std::array<int8_t, 2>> lanes_;
    /// A thing within the plan's reach, and the steps (with their fractions) during which the
    /// runner's shapes overlap it along the track.
    struct Near {
        size_t index;
        float a, b;
        int k0, k1;
    };
    std::vector<Near> near_;

    // The jump of the character: launch speed, gravity, top height and length in seconds.
    float launch_ = 0.f;
    float gravity_ = 1.f;
    float jumpTop_ = 0.f;
    float jumpSeconds_ = 0.f;

    LaneSolver solver_;
    Plan plan_;
    /// Where the runner is at the start of each step of the plan.
    Steps steps_{};
    int framesUntilPlan_ = 0;
    float plannedSpeed_ = 0.f;
    bool jumpDue_ = false;
    /// Whether the last grid held something a jump could clear or reach.
    bool jumpMatters_ = false;
    bool wasJumping_ = false;
    double jumpStart_ = 0.0;
    int jumps_ = 0;
};

}  // namespace bot
