/*
 * Turns JSON text into a list of timed steps and plays them back as pointer and key state. Parsing
 * is all or nothing: one bad step refuses the whole script, so the player can rely on times and
 * points being in range. ScriptPlayer::poll is called once per frame; it waits for the next step's
 * start, lets begin() prepare it, then calls run() frame by frame until that returns false. Press
 * and release edges are not set here but follow from the held flags.
 */
#include "platform/headless/input_script.h"

#include "engine/log.h"
#include "engine/safe_json.h"
#include "platform/headless/widget_path.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace platform::headless {

namespace {

using nlohmann::json;

constexpr double kFrame = engine::Time::kHeadlessFrame;
constexpr double kDefaultTimeout = 600.0;
// Farther from the screen than any pointer goes, and far from the end of a float.
constexpr float kFarthestPoint = 1e5f;

struct KeyName {
    const char* name;
    engine::Key key;
};
constexpr KeyName kKeys[] = {{"Left", engine::Key::Left},   {"Right", engine::Key::Right},
                             {"Up", engine::Key::Up},       {"Down", engine::Key::Down},
                             {"Space", engine::Key::Space}, {"Escape", engine::Key::Escape},
                             {"Enter", engine::Key::Enter}};

// Writes out only once both coordinates have passed, so a refused point leaves the step untouched.
bool readPoint(const json& j, engine::Vec2& out) {
    if (!j.is_array() || j.size() != 2) return false;
    engine::Vec2 p{0.f};
    if (!engine::safe_json::read(j[0], p.x) || !engine::safe_json::read(j[1], p.y)) return false;
    if (std::fabs(p.x) > kFarthestPoint || std::fabs(p.y) > kFarthestPoint) return false;
    out = p;
    return true;
}

bool readSeconds(const json& j, const char* key, double& out) {
    auto it = j.find(key);
    // A missing time is no error and leaves out as it was, which is how the defaults set by the
    // callers survive.
    if (it == j.end()) return true;
    if (!it->is_number()) return false;
    double seconds = it->get<double>();
    // Not a number fails the comparison too.
    if (!(seconds >= 0.0 && seconds <= kLongestScriptSeconds)) return false;
    out = seconds;
    return true;
}

std::optional<ScriptStep> readStep(const json& j, std::string& why) {
    if (!j.is_object()) {
        why = "is not an object";
        return std::nullopt;
    }
    ScriptStep s;
    double at = -1.0;
    // "seconds" and "timeout" share one field, and "timeout" is read last, so it wins when both
    // are given.
    if (!readSeconds(j, "after", s.after) || !readSeconds(j, "at", at) ||
        !readSeconds(j, "seconds", s.seconds) || !readSeconds(j, "timeout", s.seconds)) {
        why = fmt::format("has a time that is not a number of seconds from 0 to {:.0f}",
                          kLongestScriptSeconds);
        return std::nullopt;
    }
    // Negative times were refused above, so -1 can only mean that "at" was not given.
    if (at >= 0.0) s.at = at;
    // The first match in the order tap, drag, key, wait decides the kind; further action names in
    // the same step are ignored.
    if (auto tap = j.find("tap"); tap != j.end()) {
        if (tap->is_string()) {
            s.kind = ScriptStep::Kind::TapWidget;
            s.name = tap->get<std::string>();
        } else if (readPoint(*tap, s.from)) {
            s.kind = ScriptStep::Kind::TapPoint;
        } else {
            why = fmt::format("taps neither an object path nor a point [x, y] within {:.0f} pixels",
                              kFarthestPoint);
            return std::nullopt;
        }
    } else if (auto drag = j.find("drag"); drag != j.end()) {
        s.kind = ScriptStep::Kind::Drag;
        // The contains() checks must come first: on a const JSON object, operator[] with a missing
        // key is undefined behaviour. A "seconds" inside the drag replaces one given beside it.
        if (!drag->is_object() || !drag->contains("from") || !drag->contains("to") ||
            !readPoint((*drag)["from"], s.from) || !readPoint((*drag)["to"], s.to) ||
            !readSeconds(*drag, "seconds", s.seconds)) {
            why = fmt::format("drags without \"from\" and \"to\" points within {:.0f} pixels",
                              kFarthestPoint);
            return std::nullopt;
        }
    } else if (auto key = j.find("key"); key != j.end()) {
        s.kind = ScriptStep::Kind::Key;
        const KeyName* found = nullptr;
        for (const KeyName& k : kKeys)
            if (key->is_string() && key->get<std::string>() == k.name) found = &k;
        if (!found) {
            why = "names no key (Left, Right, Up, Down, Space, Escape or Enter)";
            return std::nullopt;
        }
        s.key = found->key;
    } else if (auto wait = j.find("wait"); wait != j.end() && wait->is_string()) {
        s.kind = ScriptStep::Kind::Wait;
        s.name = wait->get<std::string>();
        // Tests for "timeout" itself, so a wait that gives just "seconds" still gets the default.
        if (!j.contains("timeout")) s.seconds = kDefaultTimeout;
    } else {
        why = "is none of tap, drag, key or wait";
        return std::nullopt;
    }
    return s;
}

}  // namespace

// Fills error only on failure. An empty list of steps is accepted and plays as the "then" time
// alone.
std::optional<InputScript> parseInputScript(std::string_view text, std::string& error) {
    std::string problem;
    std::optional<json> parsed = engine::safe_json::parse(text, problem);
    if (!parsed || !parsed->is_object()) {
        error = parsed ? "the script is not a JSON object" : "the script " + problem;
        return std::nullopt;
    }
    const json& j = *parsed;
    auto steps = j.find("steps");
    if (steps == j.end() || !steps->is_array()) {
        error = "the script has no list of \"steps\"";
        return std::nullopt;
    }
    InputScript script;
    if (!readSeconds(j, "then", script.then)) {
        error = fmt::format("\"then\" is not a number of seconds from 0 to {:.0f}",
                            kLongestScriptSeconds);
        return std::nullopt;
    }
    for (size_t i = 0; i < steps->size(); ++i) {
        std::string why;
        auto step = readStep((*steps)[i], why);
        if (!step) {
            // Steps are counted from 1 in messages, as in the player's warnings.
            error = "step " + std::to_string(i + 1) + " " + why;
            return std::nullopt;
        }
        script.steps.push_back(std::move(*step));
    }
    return script;
}

ScriptPlayer::ScriptPlayer(InputScript script, engine::World& world)
    : script_(std::move(script)), world_(world) {}

void ScriptPlayer::poll(int64_t frame, engine::InputState& state) {
    // Frames count from 1, so the first one is time 0.
    now_ = double(frame - 1) * kFrame;
    // Held flags are rebuilt from nothing in each frame; a step that wants something held must say
    // so again.
    state.pointerHeld = false;
    state.keyHeld.fill(false);
    // Loops because a step that ends takes up no frame of its own: the next one may start in the
    // same frame. A tap begun in frame 1 lets go in frame 2, and a following step without a delay
    // starts in frame 3.
    while (!finished_) {
        if (!running_) {
            if (next_ == script_.steps.size()) {
                // Half a frame of tolerance picks the nearest frame despite rounding. With no
                // steps and "then" at 1 s, this turns true in frame 61, at 60/60 s.
                finished_ = now_ >= endedAt_ + script_.then - kFrame / 2;
                return;
            }
            const ScriptStep& s = script_.steps[next_];
            // If the last step ended at 5 s and "after" is 1, an "at" of 20 gives 20 and an "at"
            // of 3 gives 6.
            double start = std::max(endedAt_ + s.after, s.at.value_or(0.0));
            if (now_ < start - kFrame / 2) return;
            running_ = true;
            // Must be reset before begin(), which may set it to -1 to skip the step.
            stepFrame_ = 0;
            startedAt_ = now_;
            begin(s, state);
        }
        if (run(script_.steps[next_], state)) {
            ++stepFrame_;
            return;
        }
        running_ = false;
        endedAt_ = now_;
        ++next_;
    }
}

void ScriptPlayer::begin(const ScriptStep& s, engine::InputState& state) {
    tapAt_ = s.from;
    if (s.kind != ScriptStep::Kind::TapWidget) return;
    // The widget is looked up once, as the step starts, so press and release share one point even
    // if it moves meanwhile.
    auto at = widgetCentre(world_, s.name, state.screenSize);
    if (!at) {
        engine::log::warn("Script step {}: no widget '{}' is shown", next_ + 1, s.name);
        stepFrame_ = -1;  // nothing to tap
        return;
    }
    tapAt_ = *at;
}

bool ScriptPlayer::run(const ScriptStep& s, engine::InputState& state) {
    // Each pointer and key step ends with a frame of nothing held, so that the next step's
    // press is a press of its own.
    switch (s.kind) {
        case ScriptStep::Kind::TapWidget:
        case ScriptStep::Kind::TapPoint:
            if (stepFrame_ < 0 || stepFrame_ > 1) return false;
            state.pointerHeld = stepFrame_ == 0;
            state.pointerPosition = tapAt_;
            return true;
        case ScriptStep::Kind::Drag: {
            // At least one frame, which also keeps the division below from being by zero. At 60
            // frames a second, 0.5 s gives 30: the pointer is held in frames 0 to 30, from start
            // to end point, and let go in frame 31.
            int64_t frames = std::max<int64_t>(1, std::llround(s.seconds / kFrame));
            if (stepFrame_ > frames + 1) return false;
            float t = float(std::min(stepFrame_, frames)) / float(frames);
            state.pointerHeld = stepFrame_ <= frames;
            state.pointerPosition = s.from + (s.to - s.from) * t;
            return true;
        }
        case ScriptStep::Kind::Key: {
            // For 0.2 s this is 12: the key is held in frames 0 to 11 and up in frame 12. A time
            // of 0 still holds it for one frame.
            int64_t frames = std::max<int64_t>(1, std::llround(s.seconds / kFrame));
            if (stepFrame_ > frames) return false;
            state.keyHeld[size_t(s.key)] = stepFrame_ < frames;
            return true;
        }
        case ScriptStep::Kind::Wait:
            // Checked before the timeout, so a scene that appears just at the limit still counts.
            // One already loaded ends the wait at once.
            if (world_.findScene(s.name)) return false;
            // Running out of time does not stop the script: it warns and goes on with the next
            // step.
            if (now_ - startedAt_ >= s.seconds) {
                engine::log::warn("Script step {}: '{}' was not loaded within {} s", next_ + 1,
                                  s.name, s.seconds);
                return false;
            }
            return true;
    }
    return false;
}

}  // namespace platform::headless
