// The UI's share of a frame: the pointer held over the run with the gameplay HUD and the
// result screen loaded (a hit test every frame), and the draw list a renderer walks.

#include "alloc_counter.h"
#include "engine/engine.h"
#include "engine/ui/hit_test.h"
#include "meta/settings.h"
#include "platform/common/sqlite_store.h"
#include "platform/headless/headless_platform.h"

#include <benchmark/benchmark.h>

namespace {

// Member order matters: the initialiser of e calls platform(), which uses store and p, so both
// must be declared before it. Destruction runs in reverse, so the engine goes before the store and
// platform it was given.
struct Screens {
    Screens() : e(platform()) {
        Settings::isCCPA_GDPR(true);
        e.world().loadScene("Gameplay");
        // Additive keeps Gameplay loaded, so both screens are there to be tested and drawn.
        e.world().loadScene("Result", engine::LoadMode::Additive);
        e.run(10);
    }
    engine::Services platform() {
        p.setStore(&store);
        return p.services();
    }
    platform::SqliteStore store;
    platform::headless::HeadlessPlatform p;
    engine::Engine e;
};

void BM_HitTestOverTheScreens(benchmark::State& state) {
    Screens s;
    engine::World& world = s.e.world();
    // One hit test before counting starts, so allocations made only by a first call stay out of
    // the average.
    engine::ui::isOverUI(world, {540, 300}, {1080, 1920});
    int64_t before = bench::allocationCount();
    int64_t tests = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::ui::isOverUI(world, {540, 300}, {1080, 1920}));
        ++tests;
    }
    state.counters["allocs/test"] = double(bench::allocationCount() - before) / double(tests);
}

void BM_DrawListOfTheScreens(benchmark::State& state) {
    Screens s;
    std::vector<engine::ui::Widget> widgets;
    // Fills the list once beforehand, so the loop can reuse the vector's capacity, as a renderer
    // keeping its list from frame to frame would.
    engine::ui::collectWidgets(s.e.world(), {1080, 1920}, widgets);
    int64_t before = bench::allocationCount();
    int64_t lists = 0;
    for (auto _ : state) {
        engine::ui::collectWidgets(s.e.world(), {1080, 1920}, widgets);
        ++lists;
    }
    state.counters["widgets"] = double(widgets.size());
    // Objects visited from the roots of each loaded scene, a scale to set the widget count
    // against.
    int objects = 0;
    for (int i = 0; i < s.e.world().sceneCount(); ++i)
        for (auto& r : s.e.world().sceneAt(i).roots())
            r->walk([&](engine::GameObject&) {
                ++objects;
                return true;
            });
    state.counters["objects"] = objects;
    state.counters["allocs/list"] = double(bench::allocationCount() - before) / double(lists);
}

void BM_FrameWithThePointerHeldOverTheScreens(benchmark::State& state) {
    Screens s;
    // The pointer goes down before the 120 warm-up frames, so the loop measures a press already
    // held and not the frame where it begins.
    s.p.input.hold({540, 300});
    s.e.run(120);
    int64_t before = bench::allocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        s.e.step();
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench::allocationCount() - before) / double(frames);
}

}  // namespace

BENCHMARK(BM_HitTestOverTheScreens);
BENCHMARK(BM_DrawListOfTheScreens);
BENCHMARK(BM_FrameWithThePointerHeldOverTheScreens);
