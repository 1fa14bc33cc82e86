#pragma once
// Plays one level without a player: boots the game from the boot scene, which hands over to
// the gameplay scene as the app does, starts the run as soon as it is set up at the chosen
// level, and watches it to its end. Used by the headless runner, the tests and the
// benchmarks.

#include "engine/engine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

/// The longest time a run or session may be given, in seconds of game time (over eleven
/// days): far beyond any level, and its frames are far from the range of the counters.
inline constexpr double kLongestRunSeconds = 1e6;

/// Headless frames (1/60 s each) in `seconds` of game time, to the nearest frame; a time out
/// of 0 to kLongestRunSeconds is held to that range.
int64_t headlessFrames(double seconds);

struct RunSummary {
    int level = 0;
    std::string result = "running";  // "win", "lose" or "running"
    int64_t frames = 0;              // frames until the run ended (or until the time ran out)
    int earnedGem = 0;
    int wealth = 0;
    int multiplier = 1;
    int profileLevel = 0;
    int coins = 0;
    int keys = 0;
    std::string body = "girl";  // the body the runner played with: "girl" or "blob"
    float blobSize = 0.f;       // the blob body's size and connected parts at the end
    int blobParts = 0;
};

/// How long a session stays on the start-up screen.
enum class StartupScreen {
    /// Until the boot objects have started (the screen with them), then on to the gameplay
    /// scene: nobody watches a headless run.
    HandOverAtOnce,
    /// Its whole wait, as a player sees it in a window or a picture.
    KeepItsWait,
};

class RunSession {
public:
    /// `level` is the profile level to play (none: the profile's own); `maxSeconds` of game
    /// time from now (the boot and start-up screens included: that many 1/60 s frames) end a
    /// session that is still going.
    RunSession(std::optional<int> level, double maxSeconds,
               StartupScreen startup = StartupScreen::HandOverAtOnce);

    /// Called every frame after the run has started (the bot steers here). Whenever the
    /// slow-motion overlay is up, the session uses its control to go on, as a player would.
    std::function<void()> everyFrame;

    /// One frame. Returns false once the run has ended and the screens after it have had a
    /// second to open, or the time ran out.
    bool step();
    /// Steps until the end.
    RunSummary play();
    RunSummary summary() const;
    /// Whether a run was set up and started (it is not without the player's consent).
    bool started() const { return started_; }
    /// The run was set up without a level: there is no level asset for the level played.
    bool levelMissing() const { return levelMissing_; }
    /// The session ended because its time ran out.
    bool outOfTime() const { return outOfTime_; }

private:
    /// True while the session has frames left; notes when it has none.
    bool withinTime();

    /// Leaves the start-up screen as soon as it lets the session do so.
    void handOverFromStartup();

    int level_;
    int64_t maxFrames_;
    bool handOverAtOnce_;
    bool handedOver_ = false;
    bool outOfTime_ = false;
    bool started_ = false;
    bool levelMissing_ = false;
    int64_t endFrame_ = -1;
    int64_t startFrame_ = 0;
    std::string result_ = "running";
};
