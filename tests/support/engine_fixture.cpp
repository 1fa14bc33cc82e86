/*
 * Implements the per-test engine and its temporary content folder. Pointer gestures are played
 * frame by frame: the pointer state is set first, then step() lets the engine see it.
 */
#include "support/engine_fixture.h"

#include "platform/headless/widget_path.h"

#include <atomic>
#include <random>

namespace testing_support {

TempContent::TempContent() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The random number separates test processes running side by side, the counter separates
    // folders within one process.
    root_ = std::filesystem::temp_directory_path() /
            ("runner-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root_);
}

TempContent::~TempContent() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(root_, ec);
}

void TempContent::write(const std::string& relative, const std::string& text) const {
    auto file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void EngineTest::start(const std::filesystem::path& contentRoot) {
    // The old engine goes first, so two never share the platform. The platform itself keeps its
    // state across a restart.
    engine.reset();
    engine::EngineOptions options;
    if (!contentRoot.empty()) options.contentRoot = contentRoot;
    engine = std::make_unique<engine::Engine>(platform.services(), options);
}

bool EngineTest::tap(const std::string& path) {
    auto at = platform::headless::widgetCentre(world(), path, engine->input().screenSize());
    if (!at) return false;
    platform.input.hold(*at);
    step();
    platform.input.release();
    step();
    return true;
}

void EngineTest::drag(engine::Vec2 from, engine::Vec2 to, int frames) {
    platform.input.hold(from);
    step();
    for (int i = 1; i <= frames; ++i) {
        // With 4 frames from 0 to 100 the pointer visits 25, 50, 75 and 100. With 0 frames it is
        // released at the start point.
        platform.input.hold(from + (to - from) * (float(i) / float(frames)));
        step();
    }
    platform.input.release();
    step();
}

}  // namespace testing_support
