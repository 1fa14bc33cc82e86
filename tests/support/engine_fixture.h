#pragma once
// A headless engine per test, with an optional content folder of the test's own.

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace testing_support {

/// A content folder in a fresh temporary directory; removed at the end of the test.
class TempContent {
public:
    TempContent();
    ~TempContent();
    const std::filesystem::path& root() const { return root_; }
    /// Writes `text` to root/relative (folders are made as needed).
    void write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path root_;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { engine.reset(); }

    /// (Re)starts the engine, on `contentRoot` when given.
    void start(const std::filesystem::path& contentRoot = {});
    void step(int frames = 1) { engine->run(frames); }
    engine::World& world() { return engine->world(); }
    engine::GameObject* make(const std::string& name, engine::GameObject* parent = nullptr) {
        return world().createObject(name, parent ? &parent->transform() : nullptr);
    }
    /// Taps the widget at `path` (widget_path.h) with the pointer: held for one frame at its
    /// centre, released in the next. False (and no frames) when no such widget is shown.
    bool tap(const std::string& path);
    /// Holds the pointer at `from`, moves it to `to` over `frames` frames, and lets go.
    void drag(engine::Vec2 from, engine::Vec2 to, int frames);

    platform::headless::HeadlessPlatform platform;
    std::unique_ptr<engine::Engine> engine;
    engine::log::Capture logs;
};

}  // namespace testing_support
