// The desktop picture on Mesa's software renderer restricted to two threads: the time of one
// frame (game step, drawing, glFinish) at 1280x720 while the bot plays the busiest level, reported
// as median and 99th percentile, and the time from a fresh engine to its first drawn frame.

#include "harness/bot/run_bot.h"
#include "harness/run_session.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "meta/settings.h"
#include "platform/desktop/offscreen_canvas.h"
#include "platform/desktop/renderer.h"
#include "platform/desktop/world_renderer.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/run_store.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

constexpr engine::Vec2 kSize{1280.f, 720.f};
constexpr int kBusiestLevel = 10;

using Clock = std::chrono::steady_clock;

// Has to run before a canvas is opened, since Mesa and SDL read these variables when they start
// up. The final 0 keeps a value already in the environment: LP_NUM_THREADS=4 set by the caller
// wins over the 2 here.
void softwareRendererOnTwoThreads() {
    setenv("LP_NUM_THREADS", "2", 0);
    // With no display server, SDL still needs a video driver that can make a context.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

// Members are destroyed in reverse order, which the links between them need: the canvas goes
// before the engine it was opened on, the engine before the platform whose services it uses, and
// the store last.
struct Setup {
    platform::headless::RunStore store;
    platform::headless::HeadlessPlatform headless;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<platform::desktop::OffscreenCanvas> canvas;

    bool open(std::string& why) {
        engine::log::setQuiet(true);
        headless.setStore(&store.store());
        engine = std::make_unique<engine::Engine>(headless.services());
        engine->input().mutableState().screenSize = kSize;
        canvas = platform::desktop::OffscreenCanvas::open(*engine, why);
        return canvas != nullptr;
    }
};

// Nearest-rank percentile, sorted on a copy so the caller's samples keep their order. With 3000
// samples, p = 0.99 gives 0.99 * 2999 + 0.5 = 2969.51, so index 2969, which leaves 30 samples
// above it. The list must not be empty, as size() - 1 would wrap around.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// Keeps a time for each frame, because the library's own clock yields an average per iteration and
// percentiles need the separate samples.
void DesktopFrameOfTheBusiestLevel(benchmark::State& state) {
    softwareRendererOnTwoThreads();
    Setup s;
    std::string why;
    if (!s.open(why)) {
        state.SkipWithError(("no OpenGL context: " + why).c_str());
        return;
    }
    Settings::isCCPA_GDPR(true);
    // Steered as a player does, so that the run goes on past the first deadly block.
    bot::RunBot bot;
    s.headless.input.script = [&bot](int64_t, engine::InputState& input) { bot.Steer(input); };
    auto session = std::make_unique<RunSession>(kBusiestLevel, 600.f);
    std::vector<double> ms;
    size_t triangles = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!session->step()) {
            state.PauseTiming();
            // The run is over: the old session is released before the scene is loaded again, and a
            // new one starts the same level so that later iterations have a run to step.
            session.reset();
            s.engine->world().loadScene("Gameplay");
            session = std::make_unique<RunSession>(kBusiestLevel, 600.f);
            state.ResumeTiming();
        }
        s.canvas->draw(kSize);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        // The count varies with the view, so the largest is kept.
        triangles = std::max(triangles, s.canvas->renderer().world().trianglesDrawn());
    }
    if (ms.empty()) return;
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p90_ms"] = percentile(ms, 0.9);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_triangles"] = double(triangles);
}
BENCHMARK(DesktopFrameOfTheBusiestLevel)->Iterations(3000)->Unit(benchmark::kMillisecond);

// The floor under the frame above: a camera with a sky over an empty world.
void DesktopFrameOfAnEmptySky(benchmark::State& state) {
    softwareRendererOnTwoThreads();
    Setup s;
    std::string why;
    if (!s.open(why)) {
        state.SkipWithError(("no OpenGL context: " + why).c_str());
        return;
    }
    s.engine->world().createObject("Camera")->addComponent<engine::Camera>();
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        s.engine->step();
        s.canvas->draw(kSize);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
}
BENCHMARK(DesktopFrameOfAnEmptySky)->Iterations(600)->Unit(benchmark::kMillisecond);

// Each pass builds a fresh Setup inside the measured span, then loads both scenes, steps once and
// draws once. The time is handed over before s is destroyed at the end of the body, so teardown is
// not counted.
void DesktopStartUpToFirstDrawnFrame(benchmark::State& state) {
    softwareRendererOnTwoThreads();
    for (auto _ : state) {
        auto t0 = Clock::now();
        Setup s;
        std::string why;
        if (!s.open(why)) {
            state.SkipWithError(("no OpenGL context: " + why).c_str());
            return;
        }
        s.engine->world().loadScene("Main");
        s.engine->world().loadScene("Gameplay");
        s.engine->step();
        s.canvas->draw(kSize);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(DesktopStartUpToFirstDrawnFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
