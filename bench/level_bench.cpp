// Building a shipped level (copy of the asset, then Level::Init: samples, frames, meshes,
// placing), and one frame of play on a short and on a ten times longer level, with the heap
// allocations those frames make.

#include "alloc_counter.h"
#include "consented_game.h"
#include "core/gameplay.h"
#include "core/level.h"
#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/material.h"
#include "meta/profile.h"
#include "platform/headless/headless_platform.h"
#include "track/air_line.h"
#include "track/environment.h"
#include "track/group_path.h"
#include "track/road_creator/curve_path.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::Vec3;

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

/// Levels made of one run of five parts repeated: a straight, a turn, an S-bend, a slide and an
/// air line, each with its scenery, as the shipped levels have them.
class LevelMaker {
public:
    std::unique_ptr<engine::GameObject> make(int repeats) {
        auto root = std::make_unique<engine::GameObject>("Level");
        root->addComponent<Level>()->HealthyFoodPoints = 100;
        for (int r = 0; r < repeats; ++r) {
            road(*root, {Vec3(0.f), Vec3(0.f, 0.f, 60.f)});
            road(*root, {Vec3(0.f), Vec3(0.f, 0.f, 40.f), Vec3(20.f, 0.f, 72.f)});
            road(*root,
                 {Vec3(0.f), Vec3(0.f, 0.f, 30.f), Vec3(-9.f, 0.f, 55.f), Vec3(-9.f, 0.f, 80.f)});
            slide(*root);
            air(*root);
        }
        return root;
    }

private:
    engine::GameObject& part(engine::GameObject& root) {
        engine::GameObject* o =
            root.addChild(std::make_unique<engine::GameObject>(fmt::format("Part{}", ++count_)));
        auto scenery = std::make_unique<engine::GameObject>("Scenery");
        auto* env = scenery->addComponent<EnvironmentPart>();
        for (const char* name : {"BlueCity", "PurpleCity", "Abstract", "ConeAbstract"})
            env->themes.emplace_back(scenery->addChild(std::make_unique<engine::GameObject>(name)));
        o->addChild(std::move(scenery));
        return *o;
    }
    template <class Segment>
    Segment& segment(engine::GameObject& root) {
        engine::GameObject& o = part(root);
        auto* s = o.addComponent<Segment>();
        o.addComponent<engine::MeshFilter>();
        o.addComponent<engine::MeshRenderer>()->materials = {"Materials/RoadTop",
                                                             "Materials/RoadSide"};
        return *s;
    }
    void road(engine::GameObject& root, std::vector<Vec3> points) {
        segment<RoadCreator::GroupPath>(root).points = std::move(points);
    }
    void slide(engine::GameObject& root) {
        auto& s = segment<RoadCreator::GroupPath2>(root);
        s.curve.keys = {
            {0.f, 0.f, 0.f, 0.f}, {300.f, -18.f, -0.05f, -0.05f}, {384.f, -16.f, 0.f, 0.f}};
        s.GeneratePointsFromCurve();
    }
    void air(engine::GameObject& root) {
        auto* a = part(root).addComponent<AirLine>();
        a->length = 36.f;
        a->flyHeight = 4.f;
        a->flyCurve.keys = {{0.f, 0.f, 4.f, 4.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, -4.f, -4.f}};
    }

    int count_ = 0;
};

/// A copy of the shipped content with Level1 replaced by five parts and Level2 by fifty.
class BenchContent {
public:
    BenchContent() {
        root_ = std::filesystem::temp_directory_path() /
                fmt::format("runner-level-bench-{}", std::random_device{}());
        std::filesystem::copy(RUNNER_CONTENT_DIR, root_, std::filesystem::copy_options::recursive);
        write("Levels/Level1.json", *LevelMaker().make(1));
        write("Levels/Level2.json", *LevelMaker().make(10));
    }
    ~BenchContent() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& root() const { return root_; }

private:
    void write(const std::string& relative, const engine::GameObject& tree) {
        std::ofstream(root_ / relative) << engine::treeToJson(tree).dump();
    }
    std::filesystem::path root_;
};

/// Loads the gameplay scene at `level` and starts the run; back once the home screen has
/// closed and everything new has started.
bool StartRun(engine::Engine& e, int level) {
    Profile::Instance()->Level(level);
    e.world().loadScene("Gameplay");
    e.step();  // the scene, and with it the new run, is there at the end of the frame
    if (!Gameplay::Instance) return false;
    Gameplay::Instance->Play();
    e.run(120);
    return Gameplay::Instance && Gameplay::Instance->IsPlaying();
}

/// Frames of play on the level of `parts` parts; a run that ends is started again untimed.
void BM_PlayFrame(benchmark::State& state) {
    engine::log::setQuiet(true);
    const int parts = static_cast<int>(state.range(0));
    BenchContent content;
    bench::ConsentedGame game(content.root());
    engine::Engine& e = *game.e;
    e.world().loadScene("Main");
    e.step();
    const int level = parts == 5 ? 1 : 2;
    if (!StartRun(e, level)) {
        state.SkipWithError("the run did not start");
        return;
    }

    int64_t frames = 0, allocations = 0;
    int64_t steadyFrames = 0, steadyAllocations = 0;  // on one part, still playing
    int64_t changes = 0, changeAllocations = 0;       // handing over to the next part
    for (auto _ : state) {
        const int part = Gameplay::Instance->level->iPath;
        const int64_t before = bench::allocationCount();
        e.step();
        const int64_t made = bench::allocationCount() - before;
        ++frames;
        allocations += made;
        Gameplay* game = Gameplay::Instance;
        const bool playing = game && game->IsPlaying();
        if (playing && game->level->iPath == part) {
            ++steadyFrames;
            steadyAllocations += made;
        } else if (playing) {
            ++changes;
            changeAllocations += made;
        }
        if (!playing) {
            state.PauseTiming();
            if (!StartRun(e, level)) state.SkipWithError("the run did not start again");
            state.ResumeTiming();
        }
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["allocs/steady_frame"] =
        static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames);
    state.counters["allocs/change"] =
        changes ? static_cast<double>(changeAllocations) / static_cast<double>(changes) : 0.;
    state.counters["level_parts"] =
        static_cast<double>(Gameplay::Instance->level->levelParts.size());
}
BENCHMARK(BM_PlayFrame)->Arg(5)->Arg(50)->Repetitions(5)->DisplayAggregatesOnly(true);

}  // namespace
