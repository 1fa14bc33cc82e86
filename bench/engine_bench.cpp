// One engine frame: empty, and with many objects whose components run every frame.

#include "alloc_counter.h"
#include "engine/engine.h"
#include "platform/headless/headless_platform.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::Component {
public:
    void onFrame() override {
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
    int64_t before = bench::allocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        e.step();
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench::allocationCount() - before) / double(frames);
}

void BM_EmptyFrame(benchmark::State& state) {
    runFrames(state, 0);
}
void BM_FrameWithObjects(benchmark::State& state) {
    runFrames(state, int(state.range(0)));
}

}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_FrameWithObjects)->Arg(1000);
