/*
 * Runs the frame loop and holds together the world, clock, scheduler, input and platform services
 * of the one engine that may exist at a time. A step reads the clock and input, runs the fixed
 * steps that are due, then the frame update, the scheduler, the late update and the closing
 * stages, with hooks called at set points. Services are optional, and each accessor falls back to
 * a default when none was supplied. A quit asked for during a step waits until that step has
 * ended.
 */
#include "engine/engine.h"

#include "engine/guard.h"
#include "engine/log.h"
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

// Does not own the engine: the constructor sets it and the destructor clears it as its last act.
Engine* gCurrentEngine = nullptr;

class SilentAudio final : public AudioDevice {
public:
    void playOneShot(const AudioClip&, float) override {}
    void playMusic(const AudioClip&, float) override {}
    void setMusicVolume(float) override {}
    void stopMusic() override {}
    void pauseAll(bool) override {}
};

// Keeps nothing: writes are dropped and reads hand back the caller's default, so setInt with 5
// followed by getInt with default 0 gives 0.
class MemoryStore final : public KeyValueStore {
public:
    bool hasKey(std::string_view) override { return false; }
    int getInt(std::string_view, int d) override { return d; }
    float getFloat(std::string_view, float d) override { return d; }
    std::string getString(std::string_view, std::string_view d) override { return std::string(d); }
    void setInt(std::string_view, int) override {}
    void setFloat(std::string_view, float) override {}
    void setString(std::string_view, std::string_view) override {}
    bool copyKey(std::string_view, std::string_view) override { return false; }
    bool sameValue(std::string_view, std::string_view) override { return false; }
    void deleteKey(std::string_view) override {}
    void deleteAll() override {}
};

// One object implements all three analytics interfaces, so the three accessors can share it as
// their fallback.
class SilentAnalytics final : public EngineAnalytics,
                              public ServicesAnalytics,
                              public AppAnalytics {
public:
    void customEvent(std::string_view, const EventParameters&) override {}
    void customData(std::string_view, const EventParameters&) override {}
    void checkAndFixDependencies(std::function<void(DependencyStatus)> done) override {
        // The callback runs before this call returns, so callers must be ready for the answer at
        // once.
        done(DependencyStatus::UnavailableOther);
    }
    void setCollectionEnabled(bool) override {}
    void logEvent(std::string_view) override {}
};

class SilentHaptics final : public Haptics {
public:
    void pulse(HapticPulse) override {}
};

class NoNotifications final : public LocalNotifications {
public:
    void registerChannel(const NotificationChannel&) override {}
    void sendNotification(const LocalNotification&, std::string_view, int) override {}
    void cancelNotification(int) override {}
    void cancelAllDisplayedNotifications() override {}
    std::optional<NotificationIntent> lastNotificationIntent() override { return std::nullopt; }
};

class LoggedLinks final : public LinkOpener {
public:
    void openURL(std::string_view url) override { log::info("Open link: {}", url); }
};

SilentAudio gSilentAudio;
MemoryStore gNullStore;
SilentAnalytics gSilentAnalytics;
SilentHaptics gSilentHaptics;
NoNotifications gNoNotifications;
LoggedLinks gLoggedLinks;

}  // namespace

namespace detail {
int64_t currentFrame() {
    return Engine::current().time().frameCount();
}
double currentGameTime() {
    return Engine::current().time().time();
}
double currentRealTime() {
    return Engine::current().time().realtimeSinceStartup();
}
}  // namespace detail

const char* toString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets
    // compilers warn when a new status is not handled.
    return "UnavailableOther";
}

// Members are initialised in the order the class declares them, not the order written here, so
// time_, scheduler_ and resources_ must be declared before world_, which is built from them.
Engine::Engine(Services services, EngineOptions options)
    : services_(std::move(services)),
      scheduler_(time_),
      resources_(options.contentRoot),
      world_(time_, scheduler_, resources_),
      random_(options.seed) {
    assert(!gCurrentEngine && "one engine at a time");
    // Set before the rest of the body runs, so that anything called from there can already reach
    // this engine through current().
    gCurrentEngine = this;
    framesDrawn_ = static_cast<bool>(services_.present);
    // Through the resource locator, which refuses a link that leads out of the content.
    if (auto text = resources_.readText("Settings", ".json"))
        app_.loadText(*text, (options.contentRoot / "Settings.json").string());
    // Made now rather than by the first tween, which may come in the middle of play.
    tween::detail::TweenSystem::current();
}

Engine::~Engine() {
    if (!quit_) quit();
    // The hooks are run from a local list, in the order they were added, so one that registers
    // another cannot upset the loop. A hook added this late is not run.
    auto teardown = std::move(teardown_);
    for (auto& fn : teardown) fn();
    // Cleared only after the hooks, which may still call current().
    gCurrentEngine = nullptr;
}

Engine& Engine::current() {
    assert(gCurrentEngine && "no engine is running");
    return *gCurrentEngine;
}

bool Engine::exists() {
    return gCurrentEngine != nullptr;
}

AudioDevice& Engine::audio() {
    return services_.audio ? *services_.audio : gSilentAudio;
}
KeyValueStore& Engine::store() {
    return services_.store ? *services_.store : gNullStore;
}
EngineAnalytics& Engine::engineAnalytics() {
    return services_.engineAnalytics ? *services_.engineAnalytics : gSilentAnalytics;
}
ServicesAnalytics& Engine::servicesAnalytics() {
    return services_.servicesAnalytics ? *services_.servicesAnalytics : gSilentAnalytics;
}
AppAnalytics& Engine::appAnalytics() {
    return services_.appAnalytics ? *services_.appAnalytics : gSilentAnalytics;
}
Haptics& Engine::haptics() {
    return services_.haptics ? *services_.haptics : gSilentHaptics;
}
LocalNotifications& Engine::notifications() {
    return services_.notifications ? *services_.notifications : gNoNotifications;
}
WallClock::time_point Engine::now() const {
    return services_.wallClock ? services_.wallClock() : WallClock::now();
}
LinkOpener& Engine::links() {
    return services_.links ? *services_.links : gLoggedLinks;
}
HttpClient& Engine::http() {
    return services_.http ? *services_.http : offlineHttp();
}
VideoAdSdk& Engine::videoAds() {
    return services_.videoAds ? *services_.videoAds : noVideoAds();
}
AppStore& Engine::appStore() {
    return services_.appStore ? *services_.appStore : noAppStore();
}

void Engine::step() {
    if (quit_) return;
    stepping_ = true;
    // Without a frame clock every step lasts the same fixed time, whatever the real time spent.
    float real = services_.frameClock ? services_.frameClock() : Time::kHeadlessFrame;
    int fixedSteps = time_.beginFrame(real);
    world_.beginFrame();
    toasts_.advance(time_.unscaledDeltaTime());

    InputState& in = input_.mutableState();
    // These flags mark changes within a single frame, so they are cleared before polling;
    // otherwise a press would be seen again in later frames. State that lasts while something is
    // held is not reset here.
    in.pointerPressed = in.pointerReleased = false;
    in.keyDown.fill(false);
    if (services_.input) services_.input->poll(in);
    pointer_.update(world_, input_);

    for (int i = 0; i < fixedSteps; ++i) {
        // Starts run before each fixed step and once more before the frame update: two fixed steps
        // make three calls, and none still makes one.
        world_.runStarts();
        world_.runFixedStep();
        runStage(Stage::FixedStep);
    }
    world_.runStarts();
    world_.runFrame();
    scheduler_.update();
    world_.runLateFrame();
    runStage(Stage::Tweens);
    world_.endOfFrame(time_.frameCount());
    runStage(Stage::EndOfFrame);
    if (services_.present) services_.present();
    // Must be cleared before the quit below, which would otherwise only be put off again.
    stepping_ = false;
    if (quitAsked_) quit();
}

void Engine::run(int frames) {
    for (int i = 0; i < frames && !quit_; ++i) step();
}

int Engine::addStageHook(Stage stage, std::function<void()> fn) {
    int id = nextHookId_++;
    // Each hook has its own allocation, so the pointer runStage holds stays valid when a running
    // hook adds another and the list grows.
    hooks_.push_back(std::make_unique<Hook>(Hook{id, stage, std::move(fn), false}));
    return id;
}

// An unknown id is ignored. A hook removed during a walk that has not reached it yet is skipped in
// that same walk.
void Engine::removeStageHook(int id) {
    for (auto& h : hooks_)
        if (h->id == id) {
            h->removed = true;
            hooksDirty_ = true;
        }
}

// Hooks of a stage run in the order they were added. The size is read anew on each turn, so a hook
// added for the stage now running is called in the same walk.
void Engine::runStage(Stage stage) {
    // Hooks may add or remove hooks while they run: the list is walked by index and removed
    // hooks are only marked until the walk is over.
    for (size_t i = 0; i < hooks_.size(); ++i) {
        Hook* h = hooks_[i].get();
        if (h->stage == stage && !h->removed) guarded("Frame system", h->fn);
    }
    if (hooksDirty_) {
        std::erase_if(hooks_, [](const auto& h) { return h->removed; });
        hooksDirty_ = false;
    }
}

void Engine::addTeardownHook(std::function<void()> fn) {
    teardown_.push_back(std::move(fn));
}

void Engine::pause(bool paused) {
    world_.notifyPause(paused);
}

void Engine::quit() {
    if (quit_) return;
    if (stepping_) {
        // Asked by a callback: its own object must outlive the call, so the frame ends first.
        quitAsked_ = true;
        return;
    }
    // Set before the shutdown, so a quit asked for by code that runs during it returns at once
    // instead of shutting down twice.
    quit_ = true;
    world_.shutdown();
}

// The scheduler that takes the call is updated once per step, after the frame update and before
// the late one, and no longer once the engine has quit.
void Engine::delayedCall(float seconds, bool realtime, std::function<void()> fn) {
    scheduler_.invoke(nullptr, {}, seconds, realtime, std::move(fn));
}

}  // namespace engine
