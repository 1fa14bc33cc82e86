/*
 * Turns short widget descriptions into scene files and loads them. Text from widgetJson goes into
 * screenJson, loadScreen writes the result into the test's content folder and loads it, and the
 * TestListener in each scene records the handlers its widgets call.
 */
#include "support/ui_fixture.h"

#include "platform/headless/widget_path.h"

#include <fmt/format.h>

namespace testing_support {

ENGINE_REGISTER_COMPONENT(TestListener, "TestListener");

// Plain calls go to `calls` and numbers to `values`, so the order between the two kinds is not
// kept. "Throw" records nothing before it raises.
void TestListener::visitHandlers(engine::HandlerVisitor& v) {
    v.handler("Hit", [this] { calls.push_back("Hit"); });
    v.handler("Other", [this] { calls.push_back("Other"); });
    v.handler("Value", [this](float value) { values.push_back(value); });
    v.handler("Throw", [] { throw std::runtime_error("handler failed on purpose"); });
}

std::string widgetJson(const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                       const std::string& components, const std::string& children) {
    // Both anchors sit at (0, 0), so positions count from one corner of the canvas. `components`
    // is a run of JSON objects without brackets; the comma before it is added only when it is not
    // empty.
    return fmt::format(
        R"({{"name": "{}", "components": [{{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "anchoredPosition": [{}, {}], "sizeDelta": [{}, {}]}}{}{}], "children": [{}]}})",
        name, centre.x, centre.y, size.x, size.y, components.empty() ? "" : ", ", components,
        children);
}

std::string screenJson(const std::string& widgets) {
    return fmt::format(
        R"({{"roots": [{{"name": "Listener", "components": [{{"type": "TestListener"}}]}},
            {{"name": "Canvas", "components": [{{"type": "UIRect", "sizeDelta": [1080, 1920]}}],
              "children": [{}]}}]}})",
        widgets);
}

void UITest::loadScreen(const std::string& name, const std::string& widgets, bool additive) {
    // The engine starts only when there is none or it runs on another folder, so an additive load
    // keeps the scenes already open.
    if (!engine || engine->resources().root() != content.root()) start(content.root());
    content.write("Scenes/" + name + ".json", screenJson(widgets));
    world().loadScene(name, additive ? engine::LoadMode::Additive : engine::LoadMode::Single);
    step();
}

// The scene must already be loaded under this name and hold a "Listener" root, as screenJson gives
// it; nothing here checks for null.
TestListener& UITest::listener(const std::string& scene) {
    return *world().findScene(scene)->find("Listener")->getComponent<TestListener>();
}

engine::GameObject* UITest::find(const std::string& path) {
    return platform::headless::findObjectByPath(world(), path);
}

}  // namespace testing_support
