// One frame of the tween stage with many running tweens, and the heap allocations it makes.

#include "alloc_counter.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"
#include "platform/headless/headless_platform.h"

#include <benchmark/benchmark.h>

namespace {

namespace tw = engine::tween;

enum class Kind { WorldMove, LocalMoveUnderParent, PatrolSequence };

void makeTweens(engine::Engine& e, Kind kind, int count) {
    // Stays null for the other two kinds, whose movers are then created without a parent.
    engine::Transform* parent = nullptr;
    if (kind == Kind::LocalMoveUnderParent) {
        // The parent sits away from the origin, so a mover's local and world positions differ.
        parent = &e.world().createObject("Parent")->transform();
        parent->setLocalPosition({1.f, 2.f, 3.f});
    }
    for (int i = 0; i < count; ++i) {
        auto& t = e.world().createObject("Mover", parent)->transform();
        // Remainders by 7 and 13 spread the targets over 91 combinations; i = 20 gives (6, 1, 7).
        // With y at 1, no target is the origin.
        engine::Vec3 target(float(i % 7), 1.f, float(i % 13));
        switch (kind) {
            case Kind::WorldMove:
                // A single move of length 1 could end during the warm-up; looping keeps the tweens
                // running while they're measured.
                tw::moveTo(t, target, 1.f).setLoops(-1, tw::LoopType::Yoyo);
                break;
            case Kind::LocalMoveUnderParent:
                tw::moveLocal(t, target, 1.f).setLoops(-1, tw::LoopType::Yoyo);
                break;
            case Kind::PatrolSequence:
                // Out to the target and back to the local origin, each after a half-unit delay, so
                // a cycle takes 3. Ending at the origin lets the next cycle start without a jump.
                tw::sequence()
                    .append(tw::moveLocal(t, target, 1.f).setEase(tw::Ease::Linear).setDelay(0.5f))
                    .append(tw::moveLocal(t, {}, 1.f).setEase(tw::Ease::Linear).setDelay(0.5f))
                    .setLoops(-1);
                break;
        }
    }
}

// With wholeFrame the engine's full step is timed, otherwise the tween system's alone. Comparing
// the two WorldMoves benchmarks shows what the rest of the frame costs.
void run(benchmark::State& state, Kind kind, bool wholeFrame) {
    platform::headless::HeadlessPlatform platform;
    engine::Engine e(platform.services());
    const int count = static_cast<int>(state.range(0));
    makeTweens(e, kind, count);
    e.run(120);  // past first steps and start values: the steady state
    // Fetched after makeTweens, since it looks up a system rather than asking for a new one.
    auto* tweens = tw::detail::TweenSystem::existing();
    const long long before = bench::allocationCount();
    for (auto _ : state) {
        if (wholeFrame)
            e.step();
        else
            tweens->step();
    }
    // Read before the counters are filled, because adding entries to their map allocates.
    const long long allocations = bench::allocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(allocations) / double(state.iterations()));
    // The inverted rate is in seconds, shown with an SI prefix: 1,000 tweens over 100 iterations
    // in 0.01 s give 1e-7 s, or 100 ns.
    state.counters["ns_per_tween"] =
        benchmark::Counter(double(count) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TweenStage_WorldMoves(benchmark::State& s) {
    run(s, Kind::WorldMove, false);
}
void BM_TweenStage_LocalMovesUnderParent(benchmark::State& s) {
    run(s, Kind::LocalMoveUnderParent, false);
}
void BM_TweenStage_PatrolSequences(benchmark::State& s) {
    run(s, Kind::PatrolSequence, false);
}
void BM_HeadlessFrame_WorldMoves(benchmark::State& s) {
    run(s, Kind::WorldMove, true);
}

BENCHMARK(BM_TweenStage_WorldMoves)->Arg(50)->Arg(1000);
BENCHMARK(BM_TweenStage_LocalMovesUnderParent)->Arg(50)->Arg(1000);
BENCHMARK(BM_TweenStage_PatrolSequences)->Arg(50)->Arg(1000);
BENCHMARK(BM_HeadlessFrame_WorldMoves)->Arg(50)->Arg(1000);

}  // namespace
