#pragma once
// The headless backend: no window, no GPU, no audio device. Exactly 1/60 s per frame,
// scripted input, no network, ads and store answers that a test scripts, and every sound,
// analytics event and vibration recorded for inspection.

#include "engine/engine.h"
#include "platform/headless/scripted_app_store.h"
#include "platform/headless/scripted_http.h"
#include "platform/headless/scripted_notifications.h"
#include "platform/headless/scripted_video_ads.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::headless {

struct PlayedSound {
    std::string name;
    float volume;
    int64_t frame;
};

/// What is heard: every one-shot, and the music loop with its volume. Names are without
/// their folder ("gem", "home").
class RecordedAudio final : public engine::AudioDevice {
public:
    RecordedAudio();
    void playOneShot(const engine::AudioClip& clip, float volume) override;
    void playMusic(const engine::AudioClip& loop, float volume) override;
    void setMusicVolume(float volume) override;
    void stopMusic() override;
    void pauseAll(bool paused) override;

    std::vector<PlayedSound> played;
    /// Every loop started, with its volume then; a loop asked for while it plays goes on.
    std::vector<PlayedSound> musicStarted;
    /// The loop playing ("" when none) and its volume now.
    std::string music;
    float musicVolume = 0.f;
    bool paused = false;
};

struct RecordedEvent {
    enum class Service { Engine, Services, App } service;
    std::string name;
    engine::EventParameters parameters;
};

/// Records what reaches each analytics service. The app SDK's dependency check answers
/// `dependencyAnswer` one frame after it was asked.
class RecordedAnalytics final : public engine::EngineAnalytics,
                                public engine::ServicesAnalytics,
                                public engine::AppAnalytics {
public:
    RecordedAnalytics();
    void customEvent(std::string_view name, const engine::EventParameters& parameters) override;
    void customData(std::string_view name, const engine::EventParameters& parameters) override;
    void checkAndFixDependencies(std::function<void(engine::DependencyStatus)> done) override;
    void setCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
    void logEvent(std::string_view name) override;

    /// Names that reached `service`, in order.
    std::vector<std::string> names(RecordedEvent::Service service) const;

    engine::DependencyStatus dependencyAnswer = engine::DependencyStatus::Available;
    bool collectionEnabled = false;
    std::vector<RecordedEvent> events;
};

class RecordedHaptics final : public engine::Haptics {
public:
    RecordedHaptics();
    void pulse(engine::HapticPulse kind) override { pulses.push_back(kind); }
    std::vector<engine::HapticPulse> pulses;
};

/// Records every link the game asks to open.
class RecordedLinks final : public engine::LinkOpener {
public:
    void openURL(std::string_view url) override { opened.emplace_back(url); }
    std::vector<std::string> opened;
};

/// Input that a test or the bot writes frame by frame.
class ScriptedInput final : public engine::InputSource {
public:
    /// Called at the start of every frame with the state to fill (press and release edges
    /// are derived from the held flag).
    std::function<void(int64_t frame, engine::InputState& state)> script;
    void poll(engine::InputState& state) override;

    // Direct control for simple tests: applied from the next frame on.
    void hold(engine::Vec2 position);
    void release();
    void holdKey(engine::Key key, bool held);
    void tapKey(engine::Key key);
    /// A keyboard key that goes down in the next frame, by its name (what a key choice takes).
    void pressKeyNamed(std::string name) { namedKey_ = std::move(name); }

private:
    bool wantHeld_ = false;
    engine::Vec2 wantPosition_{0.f};
    std::array<bool, size_t(engine::Key::Count)> keys_{};
    std::array<bool, size_t(engine::Key::Count)> taps_{};
    std::string namedKey_;
    int64_t frame_ = 0;
};

class HeadlessPlatform {
public:
    HeadlessPlatform();
    /// Services for an engine; the store may be replaced before the engine is made.
    engine::Services services();

    void setStore(engine::KeyValueStore* store) { store_ = store; }
    /// Real HTTP instead of the scripted one (tests against a local server).
    void setHttp(engine::HttpClient* client) { httpOverride_ = client; }

    RecordedAudio audio;
    RecordedAnalytics analytics;
    RecordedHaptics haptics;
    RecordedLinks links;
    ScriptedInput input;
    ScriptedNotifications notifications;
    /// The date and time at start-up; the wall clock then runs with the engine's real time.
    engine::WallClock::time_point clockStart = kDefaultClockStart;
    static constexpr engine::WallClock::time_point kDefaultClockStart{
        std::chrono::seconds(1796083200)};  // 2026-12-01 00:00 UTC
    ScriptedHttp http;
    ScriptedVideoAds videoAds;
    ScriptedAppStore appStore;

private:
    engine::KeyValueStore* store_ = nullptr;
    engine::HttpClient* httpOverride_ = nullptr;
};

}  // namespace platform::headless
