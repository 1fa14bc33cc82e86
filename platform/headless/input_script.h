#pragma once
// Input scripts: timed input steps that replay a session through the real scenes, for tests
// and for players' bug reports. A script is a JSON object:
//
//   {"steps": [
//      {"wait": "CCPAScene"},                            until that scene is loaded
//      {"after": 0.5, "tap": "ConsentCanvas/Card/Agree"},  a widget by its object path
//      {"wait": "Home", "timeout": 30},
//      {"after": 1, "tap": [540, 700]},                  a screen point, in pixels
//      {"drag": {"from": [540, 700], "to": [800, 700], "seconds": 0.5}},
//      {"at": 20, "key": "Space", "seconds": 0.2}
//    ],
//    "then": 2}
//
// Steps run one after another. A step starts "after" seconds after the previous one ended
// (0 when not given), or at "at" seconds since the script began if that is later. A tap
// holds the pointer for one frame and lets go in the next; a drag moves it from "from" to
// "to" over "seconds" and lets go; a key is held for "seconds" (one frame when not given).
// A wait lasts until the scene is loaded, at most "timeout" seconds (600 when not given).
// "then" is how long the session goes on after the last step (1 s when not given).
// Screen points have their origin at the bottom left of the 1080 x 1920 headless screen.
// Times are at most kLongestScriptSeconds and points at most 100000 pixels from the origin;
// a script is at most as large and as deeply nested as any outside JSON (engine/safe_json.h).

#include "engine/engine.h"
#include "platform/headless/headless_platform.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::headless {

/// The longest time a step may name, in seconds (over eleven days).
inline constexpr double kLongestScriptSeconds = 1e6;

struct ScriptStep {
    enum class Kind { TapWidget, TapPoint, Drag, Key, Wait };
    Kind kind = Kind::TapPoint;
    std::optional<double> at;
    double after = 0.0;
    /// The widget's object path, or the scene waited for.
    std::string name;
    engine::Vec2 from{0.f};
    engine::Vec2 to{0.f};
    /// How long a drag takes or a key is held; a wait's timeout.
    double seconds = 0.0;
    engine::Key key = engine::Key::Space;
};

struct InputScript {
    std::vector<ScriptStep> steps;
    double then = 1.0;
};

/// The script in `text`; none, with `error` saying what is wrong and where, when it is not
/// a script.
std::optional<InputScript> parseInputScript(std::string_view text, std::string& error);

/// Plays a script as the input of a headless engine, one frame at a time.
class ScriptPlayer {
public:
    ScriptPlayer(InputScript script, engine::World& world);

    /// Fills the frame's input (hand it to ScriptedInput::script).
    void poll(int64_t frame, engine::InputState& state);
    /// Every step has run and the time after them has passed.
    bool finished() const { return finished_; }

private:
    void begin(const ScriptStep& step, engine::InputState& state);
    /// One frame of the running step; false once it has ended.
    bool run(const ScriptStep& step, engine::InputState& state);

    InputScript script_;
    engine::World& world_;
    size_t next_ = 0;
    bool running_ = false;
    int64_t stepFrame_ = 0;  // frames since the running step began
    double now_ = 0.0;
    double startedAt_ = 0.0;
    double endedAt_ = 0.0;
    engine::Vec2 tapAt_{0.f};
    bool finished_ = false;
};

}  // namespace platform::headless
