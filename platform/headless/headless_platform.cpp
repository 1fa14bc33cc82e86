/*
 * Records what the game plays, logs and vibrates in plain vectors, and makes input from a script
 * function or from wishes set between frames. services() gathers these parts into one struct of
 * pointers to this object's own members, so the platform must outlive the engine that uses them.
 * The three analytics services share one list of events, told apart by a service tag.
 */
#include "platform/headless/headless_platform.h"

namespace platform::headless {

namespace {

// Cuts the folder off the front, so "Sounds/gem" is kept as "gem"; a name outside the folder stays
// whole. The record owns a copy of the text, and its frame is 0 while no engine exists.
PlayedSound heard(const engine::AudioClip& clip, std::string_view folder, float volume) {
    std::string_view name = clip.name;
    if (name.starts_with(folder)) name.remove_prefix(folder.size());
    return {std::string(name), volume, engine::Engine::exists() ? engine::time().frameCount() : 0};
}

}  // namespace

RecordedAudio::RecordedAudio() {
    // Room for the sounds of a long run, so that recording them allocates nothing in play.
    played.reserve(4096);
    musicStarted.reserve(64);
}

RecordedAnalytics::RecordedAnalytics() {
    // Room for a long session's events and pulses: recording them allocates nothing in play.
    events.reserve(256);
}

RecordedHaptics::RecordedHaptics() {
    pulses.reserve(1024);
}

void RecordedAudio::playOneShot(const engine::AudioClip& clip, float volume) {
    // A one-shot asked for during a pause is dropped, not kept for later.
    if (paused) return;
    played.push_back(heard(clip, "Sounds/", volume));
}

void RecordedAudio::playMusic(const engine::AudioClip& loop, float volume) {
    PlayedSound start = heard(loop, "Music/", volume);
    // Asking for the loop already playing changes just its volume. stopMusic() empties the name,
    // so the same loop counts as a new start after it.
    if (start.name != music) {
        music = start.name;
        musicStarted.push_back(std::move(start));
    }
    musicVolume = volume;
}

void RecordedAudio::setMusicVolume(float volume) {
    musicVolume = volume;
}

void RecordedAudio::stopMusic() {
    music.clear();
}

void RecordedAudio::pauseAll(bool pause) {
    paused = pause;
}

void RecordedAnalytics::customEvent(std::string_view name,
                                    const engine::EventParameters& parameters) {
    events.push_back({RecordedEvent::Service::Engine, std::string(name), parameters});
}

void RecordedAnalytics::customData(std::string_view name,
                                   const engine::EventParameters& parameters) {
    events.push_back({RecordedEvent::Service::Services, std::string(name), parameters});
}

void RecordedAnalytics::logEvent(std::string_view name) {
    events.push_back({RecordedEvent::Service::App, std::string(name), {}});
}

void RecordedAnalytics::checkAndFixDependencies(
    std::function<void(engine::DependencyStatus)> done) {
    // The answer is fixed when the question is asked: changing dependencyAnswer later does not
    // alter a pending check. A current engine is needed to deliver it.
    auto answer = dependencyAnswer;
    engine::Engine::current().delayedCall(0.f, true,
                                          [done = std::move(done), answer] { done(answer); });
}

std::vector<std::string> RecordedAnalytics::names(RecordedEvent::Service service) const {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e.service == service) out.push_back(e.name);
    return out;
}

void ScriptedInput::poll(engine::InputState& state) {
    ++frame_;
    // The state passed in must still hold the previous frame's flags; they are saved before being
    // overwritten, because the edges below come from comparing the two.
    bool wasHeld = state.pointerHeld;
    auto keysBefore = state.keyHeld;
    state.keyNameDown = namedKey_;
    namedKey_.clear();
    if (script) {
        script(frame_, state);
    } else {
        state.pointerHeld = wantHeld_;
        if (wantHeld_) state.pointerPosition = wantPosition_;
        // A tap counts as held for this one frame; on a key already held it gives no new keyDown.
        // While a script is set, taps stay waiting.
        for (size_t k = 0; k < keys_.size(); ++k) state.keyHeld[k] = keys_[k] || taps_[k];
        taps_.fill(false);
    }
    state.pointerPressed = state.pointerHeld && !wasHeld;
    state.pointerReleased = !state.pointerHeld && wasHeld;
    for (size_t k = 0; k < keys_.size(); ++k) state.keyDown[k] = state.keyHeld[k] && !keysBefore[k];
}

void ScriptedInput::hold(engine::Vec2 position) {
    wantHeld_ = true;
    wantPosition_ = position;
}

void ScriptedInput::release() {
    wantHeld_ = false;
}

void ScriptedInput::holdKey(engine::Key key, bool held) {
    keys_[size_t(key)] = held;
}

void ScriptedInput::tapKey(engine::Key key) {
    taps_[size_t(key)] = true;
}

HeadlessPlatform::HeadlessPlatform() = default;

engine::Services HeadlessPlatform::services() {
    engine::Services s;
    s.input = &input;
    s.audio = &audio;
    s.store = store_;
    s.engineAnalytics = &analytics;
    s.servicesAnalytics = &analytics;
    s.appAnalytics = &analytics;
    s.haptics = &haptics;
    s.notifications = &notifications;
    // Reads clockStart at each call, so a test can move the date mid-run. With a start of 00:00:00
    // and 90 s of real time it gives 00:01:30.
    s.wallClock = [this] {
        double real = engine::Engine::exists() ? engine::time().realtimeSinceStartup() : 0.0;
        return clockStart + std::chrono::duration_cast<engine::WallClock::duration>(
                                std::chrono::duration<double>(real));
    };
    s.links = &links;
    // Like the store, this is picked now: a later setHttp() does not reach a struct already
    // returned.
    s.http = httpOverride_ ? httpOverride_ : &http;
    s.videoAds = &videoAds;
    s.appStore = &appStore;
    s.frameClock = [] { return engine::Time::kHeadlessFrame; };
    return s;
}

}  // namespace platform::headless
