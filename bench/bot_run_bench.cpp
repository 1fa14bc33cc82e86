// A whole headless run of a shipped level steered by the bot, from the boot scene to the
// result: load, build, every frame of play, the landing. Reports how many times faster than
// real time it goes, the bot's own share of the time, and the heap allocations per frame of
// play once the run has been going for a second (the finish and the save included), with
// the most any one such frame made, and how the run ended. Level 11 is the bonus level.
// Also the bot's plan of a path across the road on its own.

#include "app/bot_input.h"
#include "consented_game.h"
#include "harness/bot/lane_solver.h"
#include "harness/run_session.h"
#include "engine/log.h"
#include "play_allocations.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// The second argument picks the player: 0 the flawless bot (on the engine's own seed), 1 to
// 4 the skill profiles from novice to expert, whose slips (and the game's chances) come from
// seed 7. The casual player loses some of the later levels there, so losing frames and their
// saves count too.
void BM_BotRunOfShippedLevel(benchmark::State& state) {
    engine::log::setQuiet(true);
    const int level = static_cast<int>(state.range(0));
    const auto player = static_cast<size_t>(state.range(1));
    const bot::SkillProfile& skill =
        player == 0 ? bot::FlawlessPlayer() : bot::SkillProfiles().at(player - 1);
    constexpr uint64_t kProfileSeed = 7;
    const uint64_t seed = player == 0 ? engine::EngineOptions{}.seed : kProfileSeed;
    int64_t frames = 0;
    bench::PlayAllocations allocations;
    double botSeconds = 0.0;
    std::string result;
    for (auto _ : state) {
        bench::ConsentedGame game(RUNNER_CONTENT_DIR, seed);
        bot::RunBot bot(skill, player == 0 ? 0 : seed);
        game.platform.input.script = [&](int64_t, engine::InputState& input) {
            const auto t0 = std::chrono::steady_clock::now();
            bot.Steer(input);
            botSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        };
        RunSession session(level, 600.f);
        allocations.play(session);
        frames += game.e->time().frameCount();
        result = session.summary().result;
    }
    // Seconds of game (a frame is 1/60 s) per second of the benchmark's clock.
    state.counters["realtime_factor"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["bot_ms"] = botSeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["allocs/play_frame"] = allocations.perFrame();
    state.counters["allocs/worst_frame"] = static_cast<double>(allocations.worstFrame);
    // A lost run counts as well (its last frame and save are play too): the label says which.
    state.SetLabel(skill.name + ", the run ended as " + result);
}
BENCHMARK(BM_BotRunOfShippedLevel)
    ->ArgNames({"level", "player"})
    ->ArgsProduct({benchmark::CreateDenseRange(1, 11, 1), {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

// One plan of the bot's path across the road, on a grid of scattered coins and obstacles.
void BM_BotLaneSolve(benchmark::State& state) {
    bot::LaneSolver solver;
    bot::LaneSolver::Grid grid{};
    for (int k = 0; k < bot::LaneSolver::kSteps; ++k)
        for (int j = 0; j < bot::LaneSolver::kLanes; ++j)
            grid[size_t(k)][size_t(j)] = (k * 7 + j * 3) % 11 == 0 ? -10.f : (k + j) % 5 == 0 ? 1.f : 0.f;
    for (auto _ : state) {
        bot::LaneSolver::Plan plan = solver.Solve(grid, 7);
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(BM_BotLaneSolve);

}  // namespace
