// One engine frame: empty, and with many objects whose components run every frame; and the
// unloading of a scene with many roots.

#include "alloc_counter.h"
#include "engine/engine.h"
#include "platform/headless/headless_platform.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Spinner : public engine::Component {
public:
    void onFrame() override {
        // Ninety degrees a second whatever the frame length: a frame of 1/60 s turns it by 1.5
        // degrees.
        angle += engine::time().deltaTime() * 90.f;
        transform().setLocalEulerAngles({0.f, angle, 0.f});
    }
    float angle = 0.f;
};

void runFrames(benchmark::State& state, int objects) {
    platform::headless::HeadlessPlatform platform;
    engine::Engine e(platform.services());
    for (int i = 0; i < objects; ++i) e.world().createObject("spinner")->addComponent<Spinner>();
    e.run(120);  // past start-up: every component started, lists sized
    // Read only after the warm-up frames, so that creating and starting the objects stays out of
    // allocs/frame.
    int64_t before = bench::allocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        e.step();
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench::allocationCount() - before) / double(frames);
}

// The floor under BM_FrameWithObjects: the difference divided by 1000 is the cost of one spinner.
void BM_EmptyFrame(benchmark::State& state) {
    runFrames(state, 0);
}
void BM_FrameWithObjects(benchmark::State& state) {
    runFrames(state, int(state.range(0)));
}

// Only the last step is timed. Building the crowd, asking for the unload and the step before it
// happen with the clock paused, and each pass makes a new scene because the previous one was
// unloaded.
void BM_UnloadSceneOfRoots(benchmark::State& state) {
    platform::headless::HeadlessPlatform platform;
    engine::Engine e(platform.services());
    for (auto _ : state) {
        state.PauseTiming();
        engine::Scene& scene = e.world().createScene("Crowd");
        e.world().setActiveScene(scene);
        for (int64_t i = 0; i < state.range(0); ++i) e.world().createObject("root");
        e.world().unloadSceneAsync(scene);
        e.step();  // the unload is due at the end of the next frame
        state.ResumeTiming();
        e.step();
    }
}

// Unlike the unload above, the requests are timed too: one destroy call per root, then the step
// that follows.
void BM_DestroyRootsInOneFrame(benchmark::State& state) {
    platform::headless::HeadlessPlatform platform;
    engine::Engine e(platform.services());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<engine::GameObject*> roots;
        for (int64_t i = 0; i < state.range(0); ++i)
            roots.push_back(e.world().createObject("root"));
        state.ResumeTiming();
        for (engine::GameObject* o : roots) e.world().destroy(o);
        e.step();
    }
}

}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_FrameWithObjects)->Arg(1000);
// Thirty times as many roots from first to last, so a time that grows by much more than that is
// not linear in the count.
BENCHMARK(BM_UnloadSceneOfRoots)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyRootsInOneFrame)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
