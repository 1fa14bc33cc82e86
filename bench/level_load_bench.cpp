// Loading a long level: parsing its text, reading and building its resource (JSON to object
// tree), and that followed by copying it into the scene and building it (samples, frames,
// meshes), for levels of 500 and 5,000 short road parts written like the shipped ones.

#include "core/level.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/safe_json.h"
#include "platform/headless/headless_platform.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// A level resource of `parts` road parts, alternating a straight and a gentle turn of about
// ten units each, every part with its mesh holder, renderer and scenery.
std::string LevelText(int parts) {
    // Parts are joined by a comma before each one except the first, so the array stays valid JSON,
    // even for zero parts.
    std::string children;
    for (int i = 0; i < parts; ++i) {
        // Even parts run ten units straight. Odd ones go five units ahead and then to (2, 0, 10),
        // which is 5 + 5.39 = 10.39 units measured point to point.
        const char* points =
            i % 2 ? "[[0, 0, 0], [0, 0, 5], [2, 0, 10]]" : "[[0, 0, 0], [0, 0, 10]]";
        if (i) children += ",";
        // Doubled braces are fmt's escape for a literal brace. {0} is the part's index and {1} its
        // point list, so i = 1 gives Part1 with the theme Part1/Scenery/A.
        children += fmt::format(
            R"({{"name": "Part{0}", "components": [{{"type": "GroupPath", "points": {1}}},
                 {{"type": "MeshFilter"}},
                 {{"type": "MeshRenderer", "materials": ["Materials/RoadTop", "Materials/RoadSide"]}}],
               "children": [{{"name": "Scenery", "components": [{{"type": "EnvironmentPart",
                 "themes": ["Part{0}/Scenery/A", "Part{0}/Scenery/B"]}}],
                 "children": [{{"name": "A"}}, {{"name": "B"}}]}}]}})",
            i, points);
    }
    return fmt::format(
        R"({{"name": "Level", "components": [{{"type": "Level", "HealthyFoodPoints": 100}}],
            "children": [{}]}})",
        children);
}

// Owns a temporary copy of the content folder with the generated levels added, so one root serves
// both. The random suffix keeps runs in progress at the same time apart.
class LongLevels {
public:
    LongLevels() {
        root_ = std::filesystem::temp_directory_path() /
                fmt::format("runner-load-bench-{}", std::random_device{}());
        std::filesystem::copy(RUNNER_CONTENT_DIR, root_, std::filesystem::copy_options::recursive);
        // The stream is a temporary, closed at the end of the statement, so each file is complete
        // before a benchmark opens it.
        for (int parts : {500, 5000})
            std::ofstream(root_ / fmt::format("Levels/Long{}.json", parts)) << LevelText(parts);
    }
    ~LongLevels() {
        // With an error code, a file that can't be deleted doesn't throw, which in a destructor
        // would end the program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// Built on the first call, before the timed loop of whichever benchmark runs first, then shared
// until the program exits.
const LongLevels& levels() {
    static LongLevels l;
    return l;
}

// Parsing the text alone (and freeing what was parsed), in bytes a second.
void BM_ParseLevelText(benchmark::State& state) {
    const std::string text = LevelText(static_cast<int>(state.range(0)));
    std::string problem;
    for (auto _ : state) benchmark::DoNotOptimize(engine::safe_json::parseTree(text, problem));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["parts"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ParseLevelText)
    ->Arg(500)
    ->Arg(5000)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_LoadLevelResource(benchmark::State& state) {
    engine::log::setQuiet(true);
    platform::headless::HeadlessPlatform platform;
    engine::EngineOptions options;
    options.contentRoot = levels().root();
    engine::Engine e(platform.services(), options);
    const std::string path = fmt::format("Levels/Long{}", state.range(0));
    for (auto _ : state) {
        // A new Resources each pass, so nothing an earlier pass loaded can serve this one. It's
        // destroyed inside the loop, so its teardown is timed too.
        engine::Resources fresh(levels().root());
        benchmark::DoNotOptimize(fresh.loadObject(path));
    }
    state.counters["parts"] = static_cast<double>(state.range(0));
}
// Each Arg must be a size that LongLevels writes, since the path is built from it: 5000 loads
// Levels/Long5000.
BENCHMARK(BM_LoadLevelResource)
    ->Arg(500)
    ->Arg(5000)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Milliseconds spent in each step of a load, summed over the iterations and reported per
// iteration, to show which step grows faster than the level.
class StepClock {
public:
    using Clock = std::chrono::steady_clock;
    void start() { last_ = Clock::now(); }
    void lap(double& total) {
        const Clock::time_point now = Clock::now();
        total += std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
    }

private:
    Clock::time_point last_;
};

// Timed: reading the resource, copying it into the scene, building the level and freeing the
// resource. Destroying the built level is untimed but reported as `destroy_ms`.
void BM_LoadAndBuildLevel(benchmark::State& state) {
    engine::log::setQuiet(true);
    platform::headless::HeadlessPlatform platform;
    engine::EngineOptions options;
    options.contentRoot = levels().root();
    engine::Engine e(platform.services(), options);
    const std::string path = fmt::format("Levels/Long{}", state.range(0));
    size_t samples = 0;
    StepClock clock;
    double read = 0, copy = 0, build = 0, free = 0, destroy = 0;
    for (auto _ : state) {
        clock.start();
        {
            engine::Resources fresh(levels().root());
            const engine::GameObject* asset = fresh.loadObject(path);
            clock.lap(read);
            engine::GameObject* built = e.world().instantiate(*asset);
            clock.lap(copy);
            Level* level = built->getComponent<Level>();
            level->Init();
            clock.lap(build);
            state.PauseTiming();
            if (!level->Problem().empty()) state.SkipWithError(level->Problem().c_str());
            samples = 0;
            for (LevelPart* part : level->levelParts)
                samples += static_cast<size_t>(part->Length() / 0.5f);
            clock.start();
            e.world().destroy(built);
            e.step();
            clock.lap(destroy);
            state.ResumeTiming();
            clock.start();
        }
        clock.lap(free);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["read_ms"] = read / n;
    state.counters["copy_ms"] = copy / n;
    state.counters["build_ms"] = build / n;
    state.counters["free_ms"] = free / n;
    state.counters["destroy_ms"] = destroy / n;
    state.counters["parts"] = static_cast<double>(state.range(0));
    state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(BM_LoadAndBuildLevel)
    ->Arg(500)
    ->Arg(5000)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
