#pragma once
// A headless engine with helpers to make targets and step frames (1/60 s each).

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/tween/tween.h"
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <functional>

namespace tween_test {

/// Runs a function in its own per-frame callback, once.
class RunsInFrame : public engine::Component {
public:
    std::function<void()> fn;
    void onFrame() override {
        if (auto f = std::exchange(fn, nullptr)) f();
    }
};

class TweenTest : public ::testing::Test {
protected:
    engine::GameObject& object(const char* name = "Target") {
        return *engine.world().createObject(name);
    }
    engine::Transform& transform(const char* name = "Target") { return object(name).transform(); }
    void frames(int n) { engine.run(n); }
    /// Frames that make up `seconds` at 1/60 s each.
    void seconds(double s) { engine.run(static_cast<int>(s * 60.0 + 0.5)); }

    platform::headless::HeadlessPlatform platform;
    engine::Engine engine{platform.services()};
};

}  // namespace tween_test
