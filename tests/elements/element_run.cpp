/*
 * Writes a throwaway level as JSON text, starts the game on it and steps frames until a distance
 * or a condition is reached. The road has to be written before play, which loads the level file by
 * its number; only then do find and the stepping helpers have a live level to work on. sounds
 * reads the platform's growing record from the mark that play sets.
 */
#include "elements/element_run.h"

#include <fmt/format.h>

namespace element_testing {

std::string Prefab(const std::string& path, const std::string& element, float position,
                   const std::string& name) {
    // The name fragment brings its own comma, so an empty name still leaves valid JSON. "C1" at 15
    // gives {"name": "C1", "prefab": ..., "set": {"CoinElement": {"position": 15}}}.
    std::string named = name.empty() ? "" : fmt::format(R"("name": "{}", )", name);
    return fmt::format(R"({{{}"prefab": "{}", "set": {{"{}": {{"position": {}}}}}}})", named, path,
                       element, position);
}

void ElementRun::SetUp() {
    RunTest::SetUp();
    const std::filesystem::path real = RUNNER_CONTENT_DIR;
    // The run fixture has brought the materials already.
    std::filesystem::copy(real / "Elements", content.root() / "Elements",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(real / "GameConst.json", content.root() / "GameConst.json");
    writeFinishLines(30.f);
}

void ElementRun::writeRoad(int number, float length, const std::vector<std::string>& elements,
                           int healthyFoodPoints) {
    std::string children;
    for (const std::string& e : elements) children += (children.empty() ? "" : ",") + e;
    content.write(
        fmt::format("Levels/Level{}.json", number),
        fmt::format(
            R"({{"name": "Level{}", "components": [{{"type": "Level", "HealthyFoodPoints": {}}}],
            "children": [{{"name": "Road", "components": [{{"type": "GroupPath",
                "points": [[0, 0, 0], [0, 0, {}]]}}, {{"type": "MeshFilter"}}], "children": [{}]}}]}})",
            number, healthyFoodPoints, length, children));
}

void ElementRun::play(int number) {
    loadRun(number);
    // Marked after loading and before Play, so sounds of the loading are left out.
    soundsBefore = platform.audio.played.size();
    game()->Play();
}

bool ElementRun::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
    }
    // One more check, so a condition that the last step fulfils still counts.
    return done();
}

void ElementRun::runTo(float distance) {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(stepUntil([&] { return level()->GlobalTravelDistance() >= distance; }))
        << "the runner did not get to " << distance;
}

engine::GameObject* ElementRun::find(const std::string& name) {
    engine::GameObject* found = nullptr;
    level()->gameObject().walk([&](engine::GameObject& o) {
        // The guard keeps the first match even if the walk goes on. Null when nothing matches.
        if (!found && o.name() == name) found = &o;
        return !found;
    });
    return found;
}

std::vector<std::pair<std::string, float>> ElementRun::sounds() const {
    std::vector<std::pair<std::string, float>> out;
    for (size_t i = soundsBefore; i < platform.audio.played.size(); ++i)
        out.emplace_back(platform.audio.played[i].name, platform.audio.played[i].volume);
    return out;
}

}  // namespace element_testing
