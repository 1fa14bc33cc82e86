#pragma once
// Screens written as scene resources for the UI tests, and a component whose handlers they
// bind by name.

#include "support/engine_fixture.h"

#include <string>
#include <vector>

namespace testing_support {

class TestListener : public engine::Component {
public:
    std::vector<std::string> calls;
    std::vector<float> values;

    void visitHandlers(engine::HandlerVisitor& v) override;
};

/// A widget of `size` units centred at `centre` units of a 1080 x 1920 canvas, as JSON.
std::string widgetJson(const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                       const std::string& components, const std::string& children = "");
/// A scene of a "Listener" root and a 1080 x 1920 "Canvas" root holding `widgets`.
std::string screenJson(const std::string& widgets);

class UITest : public EngineTest {
protected:
    /// Writes Scenes/<name> and loads it (additively when asked), then steps one frame.
    void loadScreen(const std::string& name, const std::string& widgets, bool additive = false);
    TestListener& listener(const std::string& scene = "Screen");
    engine::GameObject* find(const std::string& path);

    TempContent content;
};

}  // namespace testing_support
