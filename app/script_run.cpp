/*
 * Feeds a parsed input script to the engine frame by frame and prints one JSON line of what was
 * recorded. runScript parses the file before it loads a scene, puts the scene listener, the player
 * and the input hook in place before loading "Main", and lets RunWatch look at the game after each
 * step. The JSON goes to stdout and error messages to stderr, so the two can be read apart.
 */
#include "app/script_run.h"

#include "core/gameplay.h"
#include "engine/outside_file.h"
#include "harness/run_session.h"
#include "meta/profile.h"
#include "platform/headless/input_script.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace {

constexpr int kExitUnreadable = 2;
constexpr int kExitUnfinished = 5;

/// Notes each run: the level it plays, how it ended and what it earned.
class RunWatch {
public:
    /// After every frame.
    void frame() {
        Gameplay* game = Gameplay::Instance;
        if (!game) return;
        if (seen_.get() != game) {
            // A run reads the profile's level when it is set up, in the frame it appears.
            seen_ = game;
            Profile* profile = Profile::Instance();
            // Kept from this first sighting, so a later change of the profile's level does not
            // alter what the run reports.
            level_ = profile ? profile->Level() : 0;
        }
        // The Win or Lose state can last for many frames; ended_ makes the run count once.
        if (ended_.get() == game) return;
        const StateKey& state = game->stateManager.CurrentStateKey();
        const char* result = state == StateKey(Gameplay::GameState::Win)    ? "win"
                             : state == StateKey(Gameplay::GameState::Lose) ? "lose"
                                                                            : nullptr;
        if (!result) return;
        runs_.push_back({{"level", level_}, {"result", result}, {"earnedGem", game->EarnedGem}});
        ended_ = game;
    }
    const nlohmann::ordered_json& runs() const { return runs_; }

private:
    engine::Ref<Gameplay> seen_;
    engine::Ref<Gameplay> ended_;
    int level_ = 0;
    nlohmann::ordered_json runs_ = nlohmann::ordered_json::array();
};

}  // namespace

int runScript(const std::string& file, engine::Engine& e,
              platform::headless::HeadlessPlatform& platform, double maxSeconds) {
    engine::OutsideFile read = engine::readOutsideFile(file);
    // Starts as the reading problem, printed when there is no text; otherwise parseInputScript is
    // handed the same string.
    std::string error = "it " + read.problem;
    auto script =
        read.text ? platform::headless::parseInputScript(*read.text, error) : std::nullopt;
    if (!script) {
        std::cerr << "The script '" << file << "' cannot be played: " << error << "." << std::endl;
        return kExitUnreadable;
    }

    std::vector<std::string> scenes;
    e.world().addSceneLoadedListener(
        [&scenes](engine::Scene& s, engine::LoadMode) { scenes.push_back(s.name()); });
    platform::headless::ScriptPlayer player(std::move(*script), e.world());
    platform.input.script = [&player](int64_t frame, engine::InputState& state) {
        player.poll(frame, state);
    };
    RunWatch runs;
    e.world().loadScene("Main");
    // The limit is in game time at 1/60 s a frame, so 10 s allows 600 steps however fast they run.
    const int64_t lastFrame = headlessFrames(maxSeconds);
    int64_t frames = 0;
    while (!player.finished() && !e.hasQuit() && frames < lastFrame) {
        e.step();
        runs.frame();
        ++frames;
    }
    // The hook refers to the local player, so it must go before this function returns.
    platform.input.script = nullptr;

    nlohmann::ordered_json j;
    j["scenes"] = scenes;
    j["runs"] = runs.runs();
    j["frames"] = frames;
    j["events"] = platform.analytics.names(platform::headless::RecordedEvent::Service::Engine);
    nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
    for (const auto& played : platform.audio.played) sounds.push_back(played.name);
    j["sounds"] = sounds;
    j["links"] = platform.links.opened;
    if (Profile* p = Profile::Instance())
        j["profile"] = {{"level", p->Level()},
                        {"coins", p->Coins()},
                        {"keys", p->KeyAmount()},
                        {"skinProgress", p->SkinProgress()},
                        {"firstOpen", p->FirstOpen()}};
    std::cout << j.dump() << std::endl;
    // The summary is already out, so an unfinished script still leaves its record. A script that
    // ends on the last allowed frame returns 0.
    if (!player.finished()) {
        std::cerr << "The script was still running after " << maxSeconds << " s." << std::endl;
        return kExitUnfinished;
    }
    return 0;
}
