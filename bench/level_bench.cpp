// Building a shipped level: the copy of the asset, then Level::Init (samples, frames, meshes,
// placing).

#include "core/level.h"
#include "engine/log.h"
#include "platform/headless/headless_platform.h"
#include "track/group_path.h"
#include "track/road_creator/curve_path.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace {

/// Steps walked along the turns of every road and slide of the level.
int64_t CurveWalkSteps(Level& level) {
    int64_t steps = 0;
    for (LevelPart* part : level.levelParts)
        if (auto* segment = dynamic_cast<RoadCreator::RoadSegment*>(part))
            for (const auto& piece : segment->Paths())
                if (auto* turn = dynamic_cast<const RoadCreator::CurvePath*>(piece.get()))
                    steps += std::max(turn->StepCount(), 0);
    return steps;
}

void BM_BuildContentLevel(benchmark::State& state) {
    engine::log::setQuiet(true);
    platform::headless::HeadlessPlatform platform;
    engine::Engine e(platform.services());
    const std::string path = fmt::format("Levels/Level{}", state.range(0));
    const engine::GameObject* asset = e.resources().loadObject(path);
    for (int k = 0; k < 3; ++k) e.resources().loadObject(fmt::format("FinishLine_{}", k));
    if (!asset) {
        state.SkipWithError("no such level");
        return;
    }
    size_t parts = 0;
    int64_t walkSteps = 0;
    for (auto _ : state) {
        engine::GameObject* copy = e.world().instantiate(*asset);
        Level* level = copy->getComponent<Level>();
        level->Init();
        state.PauseTiming();
        parts = level->levelParts.size();
        walkSteps = CurveWalkSteps(*level);
        e.world().destroy(copy);
        e.step();
        state.ResumeTiming();
    }
    state.counters["parts"] = static_cast<double>(parts);
    // The walk along the turns is nearly all of the cost.
    state.counters["walk_steps"] = static_cast<double>(walkSteps);
}
BENCHMARK(BM_BuildContentLevel)
    ->DenseRange(1, 10)
    ->Repetitions(9)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
