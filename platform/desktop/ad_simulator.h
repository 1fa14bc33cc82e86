#pragma once
// The video ad SDK of the desktop build: a simulator that stands for an ad network. After
// initialisation every placement becomes ready after a short load delay; showing one puts
// a full-screen "advertisement" over the game for a few seconds (real time, so it runs while
// the game is frozen) with a skip control. It reports finished when the time runs out and
// skipped when the player skips, then loads the next ad.
//
// The picture is made of the engine's UI widgets on a canvas object that survives scene
// loads, so the desktop renderer draws it like any screen. The simulator must outlive the
// engine it serves.

#include "engine/engine.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

class AdSimulator final : public engine::VideoAdSdk {
public:
    static constexpr std::string_view kDefaultPlacement = "video";

    struct Options {
        float loadSeconds = 2.f;
        float adSeconds = 5.f;
    };

    AdSimulator();
    explicit AdSimulator(Options options);
    ~AdSimulator() override;
    AdSimulator(const AdSimulator&) = delete;
    AdSimulator& operator=(const AdSimulator&) = delete;

    void addListener(engine::VideoAdListener* listener) override;
    void removeListener(engine::VideoAdListener* listener) override;
    void initialize(const std::string& gameId) override;
    bool isReady() override { return isReady(kDefaultPlacement); }
    bool isReady(std::string_view placementId) override;
    void show() override { show(kDefaultPlacement); }
    void show(std::string_view placementId) override;

    /// The advertisement on screen; null when none is shown.
    engine::GameObject* overlay() const { return overlay_.get(); }

    /// Ends the ad on screen (the countdown ran out, the skip control, or the overlay went).
    void close(engine::AdResult result);

private:
    double now() const;
    void buildOverlay(bool rewarded);
    void notifyFinish(const std::string& placementId, engine::AdResult result);

    Options options_;
    bool initialized_ = false;
    double readyAt_ = 0.0;
    std::optional<std::string> showing_;
    engine::Ref<engine::GameObject> overlay_;
    std::vector<engine::VideoAdListener*> listeners_;
};

}  // namespace platform::desktop
