#include "harness/bot/run_bot.h"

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
            // A pickup must be touched for sure: a frame of an arrow key moves the runner a
            // sixth of a unit, so she may stop that much short of a lane.
            return -0.12f;
    }
}
// A jump is taken only when it is clearly better than staying on the ground.
constexpr float kJumpGain = 5.f;
// A balloon's reach (1.5) less a safety margin, and what missing one costs: the landing.
constexpr float kBalloonReach = 1.3f;
constexpr float kBalloonMissed = -5.f;
// Values this close count as equally good when choosing the moment to jump, and how far
// ahead (in frames) the moments are looked for.
constexpr float kJumpTie = 0.5f;
constexpr int kJumpLookFrames = 24;
// Space pressed now is read at the end of this frame.
constexpr float kPressDelay = 1.f / 60.f;
// How long the runner's drift off her line takes to wander to a new side, and by how much
// a misjudged jump is early or late.
constexpr float kDriftSeconds = 0.6f;
constexpr float kMisjudgeMin = 0.2f, kMisjudgeMax = 0.45f;
// Two moments of game time this close are the same frame.
constexpr double kSameMoment = 1e-6;
}  // namespace

RunBot::RunBot(const SkillProfile& profile, uint64_t seed)
    : profile_(profile), random_(seed * 0x9E3779B97F4A7C15ull + 0xb07u) {
    const int seen = int(std::lround(profile_.lookAheadSeconds / kStepSeconds));
    seenSteps_ = std::clamp(seen, 4, kSteps);
}

float RunBot::Gaussian() {
    // Box and Muller's transform of two uniform draws.
    const float u = std::max(random_.value(), 1e-7f), v = random_.value();
    return std::sqrt(-2.f * std::log(u)) * std::cos(6.2831853f * v);
}

void RunBot::Drift(float seconds) {
    if (profile_.steeringNoise <= 0.f || seconds <= 0.f) return;
    // A wander that returns towards the line: its spread stays at the profile's noise.
    const float keep = std::exp(-seconds / kDriftSeconds);
    aimError_ = aimError_ * keep + profile_.steeringNoise * std::sqrt(1.f - keep * keep) * Gaussian();
}

void RunBot::ScheduleJump(double now, float delay) {
    double at = now + double(delay);
    if (profile_.jumpMisjudgeChance > 0.f && random_.value() < profile_.jumpMisjudgeChance) {
        const float off = random_.range(kMisjudgeMin, kMisjudgeMax);
        at = std::max(now, at + double(random_.value() < 0.5f ? -off : off));
    }
    pressAt_ = at;
}

bool RunBot::Prepare(Gameplay& game) {
    if (game_.get() == &game && track_) return true;
    if (!game.level || !game.character || !game.character->Head()) return false;
    game_ = &game;
    const Character& c = *game.character;
    launch_ = c.startVelocity;
    gravity_ = std::max(c.gravity, 0.01f);
    jumpTop_ = launch_ * launch_ / (2.f * gravity_);
    jumpSeconds_ = 2.f * launch_ / gravity_;
    track_ = std::make_unique<TrackMap>(*game.level);
    reading_ =
        std::make_unique<LevelReading>(*game.level, *track_, game.character->gameObject(), *c.Head());
    cursor_ = 0;
    const TrackBox& p = reading_->Player();
    const auto& things = reading_->Things();
    lanes_.assign(things.size(), {int8_t(kLanes), int8_t(-1)});
    for (size_t i = 0; i < things.size(); ++i) {
        const TrackBox& box = things[i].box;
        const float m = Margin(things[i].kind);
        for (int j = 0; j < kLanes; ++j) {
            const float x = LaneX(j);
            if (x + p.x1 < box.x0 - m || x + p.x0 > box.x1 + m) continue;
            lanes_[i][0] = std::min(lanes_[i][0], int8_t(j));
            lanes_[i][1] = int8_t(j);
        }
    }
    near_.clear();
    near_.reserve(things.size());
    framesUntilPlan_ = 0;
    firstCourse_ = courseCount_ = 0;
    pressAt_.reset();
    return true;
}

float RunBot::Height(const Flight& flight, float t) const {
    if (!flight.jumpAt) return 0.f;
    float s = t - *flight.jumpAt;
    if (s < 0.f || s >= jumpSeconds_) return 0.f;
    return launch_ * s - 0.5f * gravity_ * s * s;
}

float RunBot::StepAt(const Steps& steps, float d) {
    if (d <= steps[0]) return (d - steps[0]) / std::max(steps[1] - steps[0], 1e-4f);
    for (int k = 0; k < kSteps; ++k)
        if (d < steps[size_t(k + 1)])
            return float(k) + (d - steps[size_t(k)]) / (steps[size_t(k + 1)] - steps[size_t(k)]);
    return float(kSteps);
}

bool RunBot::Gather() {
    near_.clear();
    jumpMatters_ = false;
    const float start = steps_[0];
    // Nothing beyond the look-ahead is seen.
    const float end = steps_[size_t(seenSteps_)];
    const float jumpReach = steps_[std::min(kSteps, int(std::ceil(jumpSeconds_ / kStepSeconds)))];
    const TrackBox& p = reading_->Player();
    const auto& things = reading_->Things();
    for (size_t i = cursor_; i < things.size(); ++i) {
        const Thing& t = things[i];
        if (t.box.d0 - p.d1 > end) break;
        if (t.box.d1 - p.d0 < start || !t.Live()) continue;
        // What a jump taken now could change: a balloon, or harm low enough to clear.
        if ((t.kind == ThingKind::Balloon || (t.value < 0.f && t.box.y1 < jumpTop_)) &&
            t.box.d0 - p.d1 < jumpReach)
            jumpMatters_ = true;
        const float a = StepAt(t.box.d0 - p.d1), b = StepAt(t.box.d1 - p.d0);
        near_.push_back({i, a, b, std::max(0, int(std::floor(a))), std::min(kSteps - 1, int(std::floor(b)))});
    }
    return !near_.empty();
}

void RunBot::FillGrid(Grid& grid, const Flight& flight) {
    for (auto& row : grid) row.fill(0.f);
    const TrackBox& p = reading_->Player();
    const auto& things = reading_->Things();
    for (const Near& n : near_) {
        const Thing& t = things[n.index];
        if (t.kind == ThingKind::Balloon) {
            AddBalloon(grid, t, flight);
            continue;
        }
        // Whether the runner's shapes meet the thing in height too during a step of the
        // overlap: harm if they do at any moment of it (a jump is highest in its middle, so
        // its ends and middle tell), pickups in its middle.
        const float a = n.a, b = n.b;
        auto meetsAt = [&](float step) {
            float h = Height(flight, step * kStepSeconds);
            return h + p.y1 > t.box.y0 && h + p.y0 < t.box.y1;
        };
        auto meets = [&](int k) {
            const float from = std::max(float(k), a), to = std::min(float(k + 1), b);
            const float middle = 0.5f * (from + to);
            if (t.value > 0.f) return meetsAt(middle);
            return meetsAt(from) || meetsAt(middle) || meetsAt(to);
        };
        int hits = 0;
        for (int k = n.k0; k <= n.k1; ++k) hits += meets(k) ? 1 : 0;
        if (hits == 0) continue;
        // Pickups count once, spread over the steps that reach them; harm counts wherever met.
        const float v = t.value > 0.f ? t.value / float(hits) : t.value;
        const auto [j0, j1] = lanes_[n.index];
        for (int k = n.k0; k <= n.k1; ++k) {
            if (!meets(k)) continue;
            for (int j = j0; j <= j1; ++j) grid[size_t(k)][size_t(j)] += v;
        }
    }
}

void RunBot::AddBalloon(Grid& grid, const Thing& t, const Flight& flight) const {
    // A balloon tests its reach once, when the runner first touches it: from half a unit
    // above her head to its centre. Missed, it lands her on the stage and ends the bonus.
    const float touch = t.box.d0 - reading_->Player().d1;
    const float step = StepAt(touch);
    const int k = int(std::floor(step));
    if (k < 0 || k >= kSteps) return;
    const float along = t.target.distance - touch;
    const float up = Height(flight, step * kStepSeconds) + 0.5f - t.target.height;
    for (int j = 0; j < kLanes; ++j) {
        float side = LaneX(j) - t.target.lateral;
        bool reached = std::sqrt(side * side + up * up + along * along) < kBalloonReach;
        grid[size_t(k)][size_t(j)] += reached ? t.value : kBalloonMissed;
    }
}

void RunBot::Replan(Gameplay& game, Character& character, double now) {
    const float speed = std::max(game.Speed, 0.1f);
    const float start = game.level->GlobalTravelDistance();
    const auto& things = reading_->Things();
    while (cursor_ < things.size() && things[cursor_].box.d1 < start - 60.f) ++cursor_;

    const float x = character.Head()->transform().localPosition().x;
    const int lane = std::clamp(int(std::lround((x + 2.8f) / kLaneStep)), 0, kLanes - 1);
    Flight flight;
    if (character.Jumping()) flight.jumpAt = float(jumpStart_ - now);
    else if (pressAt_) flight.jumpAt = float(*pressAt_ - now) + kPressDelay;

    for (int k = 0; k <= kSteps; ++k)
        steps_[size_t(k)] = track_->DistanceAfter(start, float(k) * kStepSeconds, speed);
    // The keys carry out what is planned now a reaction time later.
    const float lag = profile_.reactionSeconds;
    if (!Gather()) {
        // Nothing ahead: keep to the lane.
        plan_.lanes.fill(lane);
        plan_.value = plan_.harm = 0.f;
        jumpDue_ = false;
        return;
    }
    Grid grid;
    FillGrid(grid, flight);
    const Plan ground = solver_.Solve(grid, lane);
    plan_ = ground;

    const bool canJump = !character.Jumping() && !character.InAirLine() && !pressAt_;
    jumpDue_ = canJump && jumpMatters_ && ground.harm <= -1.f;
    if (!jumpDue_) return;
    // Something ahead hurts whichever way the runner steers, or a balloon hangs high: would
    // a jump clear or reach it? Of the moments to jump that do best, take the middle one
    // (the edges of such a window are where a little error costs the most): jump when it is
    // now, else wait for it.
    auto jumpAfter = [&](float delay) {
        FillGrid(grid, Flight{kPressDelay + delay});
        const float landed = kPressDelay + delay + jumpSeconds_;
        return solver_.Solve(grid, lane, int(std::ceil(landed / kStepSeconds)) + 1);
    };
    float bestValue = ground.value + kJumpGain;
    int first = -1, last = -1;
    Plan jumpNow;
    for (int d = 0; d <= kJumpLookFrames; d += kFramesPerJumpPlan) {
        Plan p = jumpAfter(lag + float(d) / 60.f);
        if (d == 0) jumpNow = p;
        if (p.value > bestValue + kJumpTie) {
            bestValue = p.value;
            first = last = d;
        } else if (first >= 0 && last == d - kFramesPerJumpPlan && p.value >= bestValue - kJumpTie) {
            last = d;
        }
    }
    if (first < 0 || (first + last) / 2 >= kFramesPerJumpPlan) return;
    plan_ = jumpNow;
    ScheduleJump(now, lag);
}

void RunBot::Follow(double from) {
    if (courseCount_ == kCourses) {
        firstCourse_ = (firstCourse_ + 1) % kCourses;
        --courseCount_;
    }
    Course& c = courses_[(firstCourse_ + courseCount_) % kCourses];
    ++courseCount_;
    c.from = from;
    c.steps = steps_;
    c.lanes = plan_.lanes;
}

void RunBot::Steer(engine::InputState& input) {
    input.pointerHeld = false;
    input.keyHeld.fill(false);
    Gameplay* game = Gameplay::Instance;
    if (!game || !game->IsPlaying() || !Prepare(*game) || !game->level->CurrentPart()) return;
    Character& character = *game->character;
    const double now = engine::time().time();
    Drift(engine::time().deltaTime());

    if (character.Jumping() && !wasJumping_) jumpStart_ = now;
    // A new plan when it is due, or at once when the speed or the jump changed under it.
    const bool changed = game->Speed != plannedSpeed_ || character.Jumping() != wasJumping_;
    wasJumping_ = character.Jumping();
    if (--framesUntilPlan_ <= 0 || changed) {
        Replan(*game, character, now);
        Follow(now + double(profile_.reactionSeconds));
        plannedSpeed_ = game->Speed;
        framesUntilPlan_ = jumpDue_ ? kFramesPerJumpPlan : kFramesPerPlan;
    }
    if (pressAt_ && now + kSameMoment >= *pressAt_) {
        pressAt_.reset();
        if (!character.Jumping() && !character.InAirLine()) {
            input.keyHeld[size_t(engine::Key::Space)] = true;
            ++jumps_;
        }
    }

    // The newest plan whose time has come is in force; before the first one, nothing moves.
    auto course = [&](size_t i) -> const Course& { return courses_[(firstCourse_ + i) % kCourses]; };
    while (courseCount_ > 1 && course(1).from <= now + kSameMoment) {
        firstCourse_ = (firstCourse_ + 1) % kCourses;
        --courseCount_;
    }
    if (courseCount_ == 0 || course(0).from > now + kSameMoment) return;
    const Course& c = course(0);

    // Follow the plan as a line through its steps, a step ahead, so that the runner is in a
    // step's lane as the step begins.
    const float u = StepAt(c.steps, game->level->GlobalTravelDistance()) + 1.f;
    const int k = std::clamp(int(std::floor(u)), 0, kSteps - 1);
    const float f = std::clamp(u - float(k), 0.f, 1.f);
    const float from = LaneX(c.lanes[size_t(k)]);
    const float target = from + (LaneX(c.lanes[size_t(k + 1)]) - from) * f + aimError_;
    const float x = character.Head()->transform().localPosition().x;
    // One frame of the arrow keys moves the runner by swipeSpeed / 60.
    const float tolerance = 0.5f * character.swipeSpeed / 60.f;
    if (x < target - tolerance) input.keyHeld[size_t(engine::Key::Right)] = true;
    if (x > target + tolerance) input.keyHeld[size_t(engine::Key::Left)] = true;
}

}  // namespace bot
