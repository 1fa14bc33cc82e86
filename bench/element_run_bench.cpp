// A whole headless run of level 10 with elements along every road: a pickup, obstacle or
// booster every 4 units (none deadly, so the bot gets to the finish), on the shipped finish
// lines. Reports how many times faster than real time the run goes, load and build included,
// and the heap allocations per frame of play once the run has been going for a second.

#include "app/bot_input.h"
#include "consented_game.h"
#include "harness/run_session.h"
#include "engine/contacts.h"
#include "engine/log.h"
#include "play_allocations.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

/// Prefab and element type of each kind placed, in turn.
constexpr std::pair<const char*, const char*> kKinds[] = {
    {"Coin", "CoinElement"},
    {"HealthyFood", "healthyFoodElement"},
    {"CoinLanes", "GroupElement"},
    {"FastFood", "FastFoodElement"},
    {"Kicker", "Kicker"},
    {"BoxObstacle", "BoxObstacle"},
    {"Key", "KeyElement"},
    {"CubeObstacle", "CubeObstacle"},
    {"Coin", "CoinElement"},
    {"MaterialObstacle", "MaterialObstacle"},
    {"Springs", "Springs"},
    {"BreakObstacle", "BreakObstacle"},
    {"HealthyFood", "healthyFoodElement"},
    {"MegaKicker", "MegaKicker"},
    {"SpeedUp", "SpeedUp"},
    {"RvJump", "GroupElement"},
};

class PopulatedContent {
public:
    PopulatedContent() {
        root_ = std::filesystem::temp_directory_path() /
                fmt::format("runner-element-bench-{}", std::random_device{}());
        std::filesystem::copy(RUNNER_CONTENT_DIR, root_, std::filesystem::copy_options::recursive);
        const auto file = root_ / "Levels/Level10.json";
        nlohmann::json level = nlohmann::json::parse(std::ifstream(file));
        size_t kind = 0;
        for (auto& part : level["children"]) {
            const float length = RoadLength(part);
            for (float d = 8.f; d < length - 4.f; d += 4.f) {
                const auto& [prefab, type] = kKinds[kind++ % std::size(kKinds)];
                part["children"].push_back({{"prefab", std::string("Elements/") + prefab},
                                            {"set", {{type, {{"position", d}}}}}});
                ++elements_;
            }
        }
        std::ofstream(file) << level.dump();
    }
    ~PopulatedContent() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& root() const { return root_; }
    int elements() const { return elements_; }

private:
    /// Straight-line length through the control points of a road or slide; 0 for other parts.
    static float RoadLength(const nlohmann::json& part) {
        for (const auto& c : part.value("components", nlohmann::json::array())) {
            const std::string type = c.value("type", "");
            if (type != "GroupPath" && type != "GroupPath2") continue;
            float length = 0.f;
            const auto& p = c["points"];
            for (size_t i = 1; i < p.size(); ++i) {
                float dx = p[i][0].get<float>() - p[i - 1][0].get<float>();
                float dy = p[i][1].get<float>() - p[i - 1][1].get<float>();
                float dz = p[i][2].get<float>() - p[i - 1][2].get<float>();
                length += std::sqrt(dx * dx + dy * dy + dz * dz);
            }
            return length;
        }
        return 0.f;
    }

    std::filesystem::path root_;
    int elements_ = 0;
};

void BM_WholeRunLevel10WithElements(benchmark::State& state) {
    engine::log::setQuiet(true);
    PopulatedContent content;
    int64_t frames = 0;
    bench::PlayAllocations allocations;
    size_t shapes = 0;
    std::string result;
    for (auto _ : state) {
        bench::ConsentedGame game(content.root());
        // The shipped level asks for steering.
        bot::RunBot bot;
        game.platform.input.script = botInput(bot);
        RunSession session(10, 600.f);
        allocations.play(session, [&] {
            if (engine::ContactWorld::exists())
                shapes = std::max(shapes, engine::ContactWorld::current().shapeCount());
        });
        const RunSummary summary = session.summary();
        frames += summary.frames;
        result = summary.result;
    }
    // Seconds of play (a frame is 1/60 s of real time) per second of the benchmark's clock.
    state.counters["realtime_factor"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
    state.counters["frames"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["elements"] = content.elements();
    state.counters["shapes"] = static_cast<double>(shapes);
    state.counters["allocs/play_frame"] = allocations.perFrame();
    state.counters["allocs/worst_frame"] = static_cast<double>(allocations.worstFrame);
    // So dense a road can wear the runner's wealth away before the end: the rate per frame
    // still holds, and the label says how the run ended.
    state.SetLabel("the run ended as " + result);
}
BENCHMARK(BM_WholeRunLevel10WithElements)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}  // namespace
