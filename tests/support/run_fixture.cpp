/*
 * Builds a small game on disk for tests of a run: the shipped Gameplay and Main scenes with their
 * assets, and levels made of straight pieces that a test describes in numbers. SetUp comes first;
 * writeLevel and writeFinishLines then add files to the content folder, and loadRun picks the
 * level and loads the scenes. The pieces report entering and leaving to one shared list, from
 * which a test can read the order of the run.
 */
#include "support/run_fixture.h"

#include "meta/profile.h"
#include "meta/settings.h"
#include "platform/common/sqlite_store.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace testing_support {

// Makes the type name known to the engine, so the "TestPart" entries in the JSON written below can
// become components.
ENGINE_REGISTER_COMPONENT(TestPart, "TestPart");

// Lives as long as the program and so carries over between tests unless cleared.
std::vector<std::string>& partCalls() {
    static std::vector<std::string> calls;
    return calls;
}

// Here t is a share of the length, not seconds: with length 20, t = 0.25 lies 5 units along the
// local z axis. It is not clamped, so t above 1 runs past the end.
engine::Vec3 TestPart::GetPointAtTime(float t) {
    return transform().transformPoint({0.f, 0.f, t * length});
}

engine::Quat TestPart::GetDirectionAtTime(float) {
    return transform().rotation();
}

engine::Vec3 TestPart::EndPoint() {
    return transform().transformPoint({0.f, 0.f, length});
}

// Only the way out bends: a turn of 90 leaves the piece itself straight and its end point in
// place, but sends what follows off at a right angle.
engine::Vec3 TestPart::OutDirection() {
    return engine::normalize(transform().rotation() *
                             (engine::eulerToQuat({0.f, turn, 0.f}) * engine::kForward));
}

void TestPart::Enter() {
    partCalls().push_back("enter:" + gameObject().name());
}

void TestPart::Exit() {
    partCalls().push_back("exit:" + gameObject().name());
}

std::string shippedContent(const std::string& file) {
    std::ifstream in(std::filesystem::path(RUNNER_CONTENT_DIR) / file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {

// One store per test, kept alive across the test's engines.
std::unique_ptr<platform::SqliteStore>& testStore() {
    static std::unique_ptr<platform::SqliteStore> store;
    return store;
}
}  // namespace

void RunTest::SetUp() {
    partCalls().clear();
    // Drops the previous test's store, which is possible because that test's engine went in its
    // TearDown.
    testStore() = std::make_unique<platform::SqliteStore>();
    platform.setStore(testStore().get());
    std::filesystem::path real = RUNNER_CONTENT_DIR;
    content.write("Scenes/Gameplay.json", shippedContent("Scenes/Gameplay.json"));
    content.write("Scenes/Main.json", shippedContent("Scenes/Main.json"));
    // The scene's models, looks and music come along (a test's own files win); skins and
    // levels stay the test's own.
    for (const char* folder : {"Sounds", "Music", "Models", "Materials", "Textures"})
        std::filesystem::copy(real / folder, content.root() / folder,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::skip_existing);
    for (const char* s : {"Home", "Result", "CCPAScene"})
        content.write(std::string("Scenes/") + s + ".json", R"({"roots": []})");
    start(content.root());
    setConsent(true);
}

void RunTest::setConsent(bool given) {
    Settings::isCCPA_GDPR(given);
}

// Names go into the JSON unescaped, so they must not hold quotes or backslashes. Doubled braces
// are literal ones for fmt.
void RunTest::writeLevel(int number, const std::vector<PartSpec>& parts, int healthyFoodPoints) {
    std::string children;
    for (const PartSpec& p : parts) {
        if (!children.empty()) children += ",";
        children += fmt::format(
            R"({{"name": "{}", "components": [{{"type": "TestPart", "length": {}, "speed": {}, "turn": {}}}],
                "children": [{{"name": "Scenery", "components": [{{"type": "EnvironmentPart"}}]}}]}})",
            p.name, p.length, p.speed, p.turn);
    }
    content.write(
        fmt::format("Levels/Level{}.json", number),
        fmt::format(
            R"({{"name": "Level{}", "components": [{{"type": "Level", "HealthyFoodPoints": {}}}],
                                  "children": [{}]}})",
            number, healthyFoodPoints, children));
}

void RunTest::writeFinishLines(float length) {
    // All three variants get the same length, so the distance does not depend on which one is
    // used.
    for (int k = 0; k < 3; ++k)
        content.write(
            fmt::format("FinishLine_{}.json", k),
            fmt::format(
                R"({{"name": "Finish", "components": [{{"type": "TestPart", "length": {}}}]}})",
                length));
}

void RunTest::loadRun(int level) {
    // Set before the scenes load, so they find the wanted level from the start.
    Profile::Instance()->Level(level);
    world().loadScene("Main");
    world().loadScene("Gameplay");
    step();
}

std::vector<std::string> RunTest::engineEvents() {
    return platform.analytics.names(platform::headless::RecordedEvent::Service::Engine);
}

}  // namespace testing_support
