/*
 * Steers the runner by choosing which arrow and space keys are held in the coming frame. Every
 * third frame in play Replan scores a grid of 30 time steps by 15 lanes from the things ahead, and
 * Solve finds the best path through it. If that path still hurts, a second grid with the heights
 * of a jump is tried. Between plans Steer follows the stored lanes by the distance run since the
 * plan was made, so the plan, its start and its step length belong together.
 */
#include "core/bot/run_bot.h"

#include "core/character.h"
#include "core/gameplay.h"

#include <algorithm>
#include <cmath>

namespace bot {

namespace {
// How far beyond a shape the runner keeps, by kind.
float Margin(ThingKind kind) {
    switch (kind) {
        case ThingKind::Deadly:
            return 0.3f;
        case ThingKind::Harm:
        case ThingKind::Offer:
            return 0.15f;
        default:
            return -0.05f;  // a pickup must be touched for sure
    }
}
// Sideways lanes per step the arrow keys can cover, with some slack.
constexpr int kReach = 2;
// Charged per lane moved. Two lanes cost 0.04 against a coin's worth of 1, so it mostly decides
// between paths that are otherwise equal.
constexpr float kShiftCost = 0.02f;
// A jump is taken only when it is clearly better than staying on the ground.
constexpr float kJumpGain = 5.f;
}  // namespace

bool RunBot::Prepare(Gameplay& game) {
    // The reading is kept as long as the same controller runs; another one gets a new track map
    // and reading.
    if (game_.get() == &game && track_) return true;
    if (!game.level || !game.character || !game.character->Head()) return false;
    game_ = &game;
    track_ = std::make_unique<TrackMap>(*game.level);
    reading_ = std::make_unique<LevelReading>(*game.level, *track_, game.character->gameObject(),
                                              *game.character->Head());
    cursor_ = 0;
    // Makes the next Steer plan at once instead of following lanes meant for an earlier run.
    framesSincePlan_ = kFramesPerPlan;
    return true;
}

float RunBot::JumpHeight(const Character& c, float t) const {
    // The time at which the height is back to 0. With a velocity of 5 and a gravity of 9.8 that is
    // about 1.02 seconds, with the top near 1.28.
    float total = 2.f * c.startVelocity / c.gravity;
    if (t < 0.f || t >= total) return 0.f;
    return c.startVelocity * t - 0.5f * c.gravity * t * t;
}

void RunBot::FillGrid(Grid& grid, float start, float stepLength,
                      const std::array<float, kSteps>& heights) const {
    for (auto& row : grid) row.fill(0.f);
    const TrackBox& p = reading_->Player();
    const float end = start + stepLength * kSteps;
    const auto& things = reading_->Things();
    for (size_t i = cursor_; i < things.size(); ++i) {
        const Thing& t = things[i];
        // Things are sorted by where they begin, so none of the later ones can reach into the
        // horizon either. Their ends are not sorted, which is why the next test skips one thing
        // and goes on.
        if (t.box.d0 - p.d1 > end) break;
        if (t.box.d1 - p.d0 < start || !t.Live()) continue;
        // Steps during which the runner's shapes overlap the thing along the track.
        int k0 = std::max(0, int(std::floor((t.box.d0 - p.d1 - start) / stepLength)));
        // With start 100, steps of 1, a thing from 105 to 106 and a runner reaching 0.25 both
        // ways, k0 is 4 and k1 is 6.
        int k1 = std::min(kSteps - 1, int(std::floor((t.box.d1 - p.d0 - start) / stepLength)));
        float m = Margin(t.kind);
        float centre = 0.5f * (t.box.x0 + t.box.x1);
        int hits = 0;
        for (int k = k0; k <= k1; ++k)
            if (heights[size_t(k)] + p.y1 > t.box.y0 && heights[size_t(k)] + p.y0 < t.box.y1)
                ++hits;
        // The runner passes wholly over or under the thing at these heights, so it adds nothing.
        if (hits == 0) continue;
        // Pickups count once, spread over the steps that reach them; harm counts wherever met.
        bool spread = t.value > 0.f;
        for (int k = k0; k <= k1; ++k) {
            float h = heights[size_t(k)];
            if (!(h + p.y1 > t.box.y0 && h + p.y0 < t.box.y1)) continue;
            for (int j = 0; j < kLanes; ++j) {
                float x = LaneX(j);
                if (x + p.x1 < t.box.x0 - m || x + p.x0 > t.box.x1 + m) continue;
                float v = t.value;
                // A balloon is reached only close to its middle; touching it elsewhere lands.
                if (t.kind == ThingKind::Balloon && std::fabs(x - centre) > 0.8f) v = -5.f;
                // A pickup worth 10 met during 4 steps adds 2.5 to each, so staying in its lane
                // throughout earns 10 and not 40. Negative values go in whole, so even one step of
                // contact costs the full amount.
                grid[size_t(k)][size_t(j)] += spread && v > 0.f ? v / float(hits) : v;
            }
        }
    }
}

RunBot::Plan RunBot::Solve(const Grid& grid, int startLane) const {
    // best[k][j] is the most that can still be gained from step k on when in lane j. The extra
    // last row stays 0, as nothing is known beyond the horizon, and the loop fills the rows from
    // the end backwards.
    std::array<std::array<float, kLanes>, kSteps + 1> best{};
    std::array<std::array<int8_t, kLanes>, kSteps> next{};
    for (int k = kSteps - 1; k >= 0; --k) {
        for (int j = 0; j < kLanes; ++j) {
            float bestValue = -1e30f;
            int bestLane = j;
            for (int d = 0; d <= kReach; ++d) {
                for (int s : {d, -d}) {
                    int to = j + s;
                    if (to < 0 || to >= kLanes || (d == 0 && s < 0)) continue;
                    float v = best[size_t(k + 1)][size_t(to)] - kShiftCost * float(d);
                    // Shifts are tried from 0 outwards and only a strictly better value replaces
                    // the last, so on a tie the runner keeps her lane.
                    if (v > bestValue) {
                        bestValue = v;
                        bestLane = to;
                    }
                }
            }
            best[size_t(k)][size_t(j)] = grid[size_t(k)][size_t(j)] + bestValue;
            next[size_t(k)][size_t(j)] = static_cast<int8_t>(bestLane);
        }
    }
    Plan plan;
    plan.value = best[0][size_t(startLane)];
    int lane = startLane;
    plan.lanes[0] = lane;
    for (int k = 0; k < kSteps; ++k) {
        // The lowest single cell on the path, not a sum; it stays 0 when no cell costs anything.
        plan.harm = std::min(plan.harm, grid[size_t(k)][size_t(lane)]);
        lane = next[size_t(k)][size_t(lane)];
        plan.lanes[size_t(k + 1)] = lane;
    }
    return plan;
}

void RunBot::Replan(Gameplay& game, Character& character) {
    ++plans_;
    // The floor keeps the step length above zero, since FillGrid and Steer both divide by it.
    const float speed = std::max(game.Speed, 0.1f);
    const float start = game.level->GlobalTravelDistance();
    const float stepLength = speed * kStepSeconds;
    // The cursor only moves forward, past things that end more than 60 units behind the runner, so
    // FillGrid need not start from the beginning of the level.
    const auto& things = reading_->Things();
    while (cursor_ < things.size() && things[cursor_].box.d1 < start - 60.f) ++cursor_;

    float x = character.Head()->transform().localPosition().x;
    // Lane 0 lies at -2.8 and lane 14 at 2.8. An offset of 0.5 gives 3.3 / 0.4 = 8.25, so lane 8.
    int lane = std::clamp(int(std::lround((x + 2.8f) / kLaneStep)), 0, kLanes - 1);
    double now = engine::time().time();
    std::array<float, kSteps> heights{};
    if (character.Jumping())
        for (int k = 0; k < kSteps; ++k)
            heights[size_t(k)] =
                JumpHeight(character, float(now - jumpStart_) + (float(k) + 0.5f) * kStepSeconds);

    Grid grid;
    FillGrid(grid, start, stepLength, heights);
    Plan ground = Solve(grid, lane);
    planStart_ = start;
    planStepLength_ = stepLength;
    plan_ = ground;
    spaceHeld_ = false;

    bool canJump = !character.Jumping() && !character.InAirLine();
    // A jump is weighed only from the ground, and only when the best ground path has a cell that
    // costs 1 or more.
    if (!canJump || ground.harm > -1.f) return;
    // Something ahead hurts whichever way the runner steers: would a jump now clear it?
    for (int k = 0; k < kSteps; ++k)
        heights[size_t(k)] = JumpHeight(character, (float(k) + 0.5f) * kStepSeconds);
    Grid air;
    FillGrid(air, start, stepLength, heights);
    Plan jump = Solve(air, lane);
    if (jump.value > ground.value + kJumpGain) {
        plan_ = jump;
        spaceHeld_ = true;
        ++jumps_;
    }
}

void RunBot::Steer(engine::InputState& input) {
    // Keys are cleared before the checks, so nothing stays held when no run is in play.
    input.pointerHeld = false;
    input.keyHeld.fill(false);
    Gameplay* game = Gameplay::Instance;
    if (!game || !game->IsPlaying() || !Prepare(*game) || !game->level->CurrentPart()) return;
    Character& character = *game->character;

    // The jump is timed from the frame in which it is first seen, and Replan works out the
    // remaining heights from that.
    if (character.Jumping() && !wasJumping_) jumpStart_ = engine::time().time();
    wasJumping_ = character.Jumping();

    if (++framesSincePlan_ >= kFramesPerPlan) {
        framesSincePlan_ = 0;
        Replan(*game, character);
    }
    if (spaceHeld_) {
        input.keyHeld[size_t(engine::Key::Space)] = true;
        // Space is held for one frame only; the release lets the next jump count as a new key
        // press.
        spaceHeld_ = false;
    }

    float done = game->level->GlobalTravelDistance() - planStart_;
    // Aims at the lane for the end of the current step: half a step into the plan gives lanes[1].
    // lanes[0] is where she was when the plan was made.
    int k = std::clamp(int(done / planStepLength_) + 1, 1, kSteps);
    float target = LaneX(plan_.lanes[size_t(k)]);
    float x = character.Head()->transform().localPosition().x;
    // One frame of the arrow keys moves the runner by swipeSpeed / 60.
    float tolerance = 0.5f * character.swipeSpeed / 60.f;
    if (x < target - tolerance) input.keyHeld[size_t(engine::Key::Right)] = true;
    if (x > target + tolerance) input.keyHeld[size_t(engine::Key::Left)] = true;
}

}  // namespace bot
