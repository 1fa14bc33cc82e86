// Frames of play on real content: level 10 with its road parts laid 1, 10 and 30 times end to
// end (the same elements at the same density, a longer road), steered by the bot. Only the
// frames on the first copy of the parts are timed, so every level is measured on the same
// stretch of road: a flat cost per frame means far elements cost nothing. Also counts the heap
// allocations of those frames.

#include "alloc_counter.h"
#include "app/bot_input.h"
#include "consented_game.h"
#include "core/gameplay.h"
#include "core/level.h"
#include "engine/log.h"
#include "meta/profile.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using nlohmann::json;

/// Renames every reference inside a part that points into it ("Part3/...").
void RenameReferences(json& node, const std::string& from, const std::string& to) {
    if (node.is_string()) {
        const std::string& text = node.get_ref<const std::string&>();
        if (text.rfind(from + "/", 0) == 0) node = to + text.substr(from.size());
    } else if (node.is_structured()) {
        for (auto& child : node) RenameReferences(child, from, to);
    }
}

/// A copy of the shipped content whose level 10 has its road parts (all but its finish) laid
/// `repeats` times, each copy of a part under a name of its own.
class RepeatedLevel10 {
public:
    explicit RepeatedLevel10(int repeats) {
        root_ = std::filesystem::temp_directory_path() /
                fmt::format("runner-play-bench-{}-{}", repeats, std::random_device{}());
        std::filesystem::copy(RUNNER_CONTENT_DIR, root_, std::filesystem::copy_options::recursive);
        const auto file = root_ / "Levels/Level10.json";
        json level = json::parse(std::ifstream(file));
        // The camera template and the like first, then the road parts, then the finish.
        json children = json::array(), parts = json::array(), finish = json::array();
        for (auto& child : level["children"]) {
            const bool part = child.value("name", "").rfind("Part", 0) == 0;
            bool last = false;
            for (const auto& c : child.value("components", json::array()))
                last = last || c.value("type", "") == "FinishLinePlus";
            (!part ? children : last ? finish : parts).push_back(child);
        }
        partsPerCopy_ = static_cast<int>(parts.size());
        for (int r = 0; r < repeats; ++r)
            for (json part : parts) {
                if (r > 0) {
                    const std::string name = part["name"];
                    const std::string renamed = fmt::format("{}r{}", name, r);
                    RenameReferences(part, name, renamed);
                    part["name"] = renamed;
                }
                children.push_back(std::move(part));
            }
        for (auto& part : finish) children.push_back(std::move(part));
        level["children"] = std::move(children);
        std::ofstream(file) << level.dump();
    }
    ~RepeatedLevel10() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& root() const { return root_; }
    /// Road parts in one copy: the runner is on the first copy while the part index is below.
    int partsPerCopy() const { return partsPerCopy_; }

private:
    std::filesystem::path root_;
    int partsPerCopy_ = 0;
};

/// Loads the gameplay scene at level 10 and starts the run; back once the home screen has
/// closed, the bot has read the level and everything new has started.
bool StartLevel10Run(engine::Engine& e) {
    Profile::Instance()->Level(10);
    e.world().loadScene("Gameplay");
    e.step();  // the scene, and with it the new run, is there at the end of the frame
    if (!Gameplay::Instance) return false;
    Gameplay::Instance->Play();
    e.run(120);
    return Gameplay::Instance && Gameplay::Instance->IsPlaying();
}

void BM_PlayFrame(benchmark::State& state) {
    engine::log::setQuiet(true);
    RepeatedLevel10 content(static_cast<int>(state.range(0)));
    bench::ConsentedGame game(content.root());
    bot::RunBot bot;
    game.platform.input.script = botInput(bot);
    engine::Engine& e = *game.e;
    e.world().loadScene("Main");
    e.step();
    if (!StartLevel10Run(e)) {
        state.SkipWithError("the run did not start");
        return;
    }

    int64_t frames = 0, allocations = 0;
    int64_t steadyFrames = 0, steadyAllocations = 0;  // on one part
    int64_t changes = 0, changeAllocations = 0;       // handing over to the next part
    size_t parts = 0;
    for (auto _ : state) {
        const int part = Gameplay::Instance->level->iPath;
        const int64_t before = bench::allocationCount();
        e.step();
        const int64_t made = bench::allocationCount() - before;
        ++frames;
        allocations += made;
        Gameplay* run = Gameplay::Instance;
        const bool onFirstCopy =
            run && run->IsPlaying() && run->level->iPath < content.partsPerCopy();
        if (onFirstCopy && run->level->iPath == part) {
            ++steadyFrames;
            steadyAllocations += made;
        } else if (onFirstCopy) {
            ++changes;
            changeAllocations += made;
        }
        if (!onFirstCopy) {
            state.PauseTiming();
            parts = run && run->level ? run->level->levelParts.size() : parts;
            if (!StartLevel10Run(e)) state.SkipWithError("the run did not start again");
            state.ResumeTiming();
        }
    }
    if (Gameplay::Instance && Gameplay::Instance->level)
        parts = Gameplay::Instance->level->levelParts.size();
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["allocs/steady_frame"] =
        static_cast<double>(steadyAllocations) / static_cast<double>(std::max<int64_t>(steadyFrames, 1));
    state.counters["allocs/change"] =
        changes ? static_cast<double>(changeAllocations) / static_cast<double>(changes) : 0.;
    state.counters["level_parts"] = static_cast<double>(parts);
}
BENCHMARK(BM_PlayFrame)
    ->ArgName("copies")
    ->Arg(1)
    ->Arg(10)
    ->Arg(30)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}  // namespace
