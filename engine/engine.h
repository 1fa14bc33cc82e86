#pragma once
// The engine: clocks, scheduler, resources, the object world, input, randomness and the
// platform services, driven one frame at a time by a backend (headless or desktop).
//
// One frame: input (the UI takes its pointer presses first), fixed steps (contacts fire here),
// per-frame callbacks, routines and delayed calls, late callbacks, tweens, end of frame
// (destruction, scene loads), render.

#include "engine/analytics.h"
#include "engine/app_info.h"
#include "engine/app_store.h"
#include "engine/audio.h"
#include "engine/handlers.h"
#include "engine/haptics.h"
#include "engine/http.h"
#include "engine/input.h"
#include "engine/key_value_store.h"
#include "engine/links.h"
#include "engine/local_notifications.h"
#include "engine/random.h"
#include "engine/render_settings.h"
#include "engine/resources.h"
#include "engine/scheduler.h"
#include "engine/time.h"
#include "engine/toasts.h"
#include "engine/type_registry.h"
#include "engine/ui/pointer_dispatch.h"
#include "engine/video_ads.h"
#include "engine/world.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// What a backend plugs into the engine. Any service left null gets a silent stand-in.
struct Services {
    InputSource* input = nullptr;
    AudioDevice* audio = nullptr;
    KeyValueStore* store = nullptr;
    EngineAnalytics* engineAnalytics = nullptr;
    ServicesAnalytics* servicesAnalytics = nullptr;
    AppAnalytics* appAnalytics = nullptr;
    Haptics* haptics = nullptr;
    LocalNotifications* notifications = nullptr;
    /// The date and time now; the system clock when not given.
    std::function<WallClock::time_point()> wallClock;
    LinkOpener* links = nullptr;
    HttpClient* http = nullptr;
    VideoAdSdk* videoAds = nullptr;
    AppStore* appStore = nullptr;
    /// Real seconds the coming frame takes; headless answers exactly 1/60.
    std::function<float()> frameClock;
    /// Draws the finished frame.
    std::function<void()> present;
};

struct EngineOptions {
    std::filesystem::path contentRoot = RUNNER_CONTENT_DIR;
    uint64_t seed = 0x5eed;
};

enum class Stage { FixedStep, Tweens, EndOfFrame };

class Engine {
public:
    Engine(Services services, EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    Time& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    Resources& resources() { return resources_; }
    World& world() { return world_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    ui::PointerDispatch& pointerDispatch() { return pointer_; }
    RenderSettings& renderSettings() { return renderSettings_; }
    AppInfo& app() { return app_; }
    Toasts& toasts() { return toasts_; }

    AudioDevice& audio();
    KeyValueStore& store();
    EngineAnalytics& engineAnalytics();
    ServicesAnalytics& servicesAnalytics();
    AppAnalytics& appAnalytics();
    Haptics& haptics();
    LocalNotifications& notifications();
    WallClock::time_point now() const;
    LinkOpener& links();
    HttpClient& http();
    VideoAdSdk& videoAds();
    AppStore& appStore();

    /// Runs one frame.
    void step();
    void run(int frames);

    /// A system stepped at a fixed point of every frame (tweens, contacts, saving).
    int addStageHook(Stage stage, std::function<void()> fn);
    void removeStageHook(int id);
    /// Runs when the engine is torn down, after every object is gone (resets of static state).
    void addTeardownHook(std::function<void()> fn);

    /// Pause notice (the app going to the background or coming back).
    void pause(bool paused);
    /// Quit notices and the destruction of every object; the engine then stops stepping.
    /// Asked for during a frame, it happens when that frame is over.
    void quit();
    bool hasQuit() const { return quit_ || quitAsked_; }

    /// Delayed call that nobody owns, on game or real time.
    void delayedCall(float seconds, bool realtime, std::function<void()> fn);

    /// Whether the frames are drawn: in a window or a page (a backend that presents them),
    /// or while pictures are taken. What only shows in a drawn frame, such as the poses of
    /// body parts, is not worked out otherwise.
    bool framesDrawn() const { return framesDrawn_; }
    void setFramesDrawn(bool drawn) { framesDrawn_ = drawn; }

private:
    struct Hook {
        int id;
        Stage stage;
        std::function<void()> fn;
        bool removed;
    };
    void runStage(Stage stage);

    Services services_;
    Time time_;
    Scheduler scheduler_;
    Resources resources_;
    World world_;
    Random random_;
    Input input_;
    ui::PointerDispatch pointer_;
    RenderSettings renderSettings_;
    AppInfo app_;
    Toasts toasts_;
    std::vector<std::unique_ptr<Hook>> hooks_;
    bool hooksDirty_ = false;
    std::vector<std::function<void()>> teardown_;
    int nextHookId_ = 1;
    bool stepping_ = false;
    bool quitAsked_ = false;
    bool quit_ = false;
    bool framesDrawn_ = false;
};

/// Short forms for game code.
inline Time& time() {
    return Engine::current().time();
}
inline World& world() {
    return Engine::current().world();
}
inline Random& random() {
    return Engine::current().random();
}
inline Input& input() {
    return Engine::current().input();
}
inline Resources& resources() {
    return Engine::current().resources();
}

}  // namespace engine
