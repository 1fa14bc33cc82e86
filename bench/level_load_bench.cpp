// Loading a level resource: building the object tree from JSON and resolving its references
// (each part's scenery names its four theme variants by path), for 500 and 5,000 parts. The
// time per part should not grow with the size of the level.

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/headless/headless_platform.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

nlohmann::json LevelOfParts(int parts) {
    nlohmann::json children = nlohmann::json::array();
    for (int i = 1; i <= parts; ++i) {
        std::string name = fmt::format("Part{}", i);
        nlohmann::json themes = nlohmann::json::array(), variants = nlohmann::json::array();
        for (const char* t : {"BlueCity", "PurpleCity", "Abstract", "ConeAbstract"}) {
            themes.push_back(fmt::format("{}/Scenery/{}", name, t));
            variants.push_back({{"name", t}});
        }
        children.push_back(
            {{"name", name},
             {"components",
              {{{"type", "GroupPath"}, {"points", {{0, 0, 0}, {0, 0, 40}}}}, {{"type", "MeshFilter"}}}},
             {"children",
              {{{"name", "Scenery"},
                {"components", {{{"type", "EnvironmentPart"}, {"themes", themes}}}},
                {"children", variants}}}}});
    }
    return {{"name", "Level"},
            {"components", {{{"type", "Level"}, {"HealthyFoodPoints", 100}}}},
            {"children", children}};
}

void BM_LoadLevelOfParts(benchmark::State& state) {
    engine::log::setQuiet(true);
    platform::headless::HeadlessPlatform platform;
    engine::Engine e(platform.services());
    const int parts = static_cast<int>(state.range(0));
    const nlohmann::json level = LevelOfParts(parts);
    for (auto _ : state) {
        auto tree = e.resources().buildTree(level, "bench level");
        benchmark::DoNotOptimize(tree.get());
    }
    // Parts loaded per second: the same for both sizes when loading is linear.
    state.counters["parts/s"] =
        benchmark::Counter(double(parts), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadLevelOfParts)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
