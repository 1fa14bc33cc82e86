#pragma once
// The video ad SDK of the desktop build: a simulator that stands for an ad network, with no
// network of its own. After initialisation every placement becomes ready after a short load;
// showing one puts the ad card (ad_card.h) over the game for a few seconds of real time. The
// card reports finished when its time runs out and skipped when the player closes it (a
// rewarded video closed early pays nothing, as with a real network); then the next ad loads.
//
// The "simulatedAds" setting "off" switches it off: nothing is ever ready, and the game's
// video buttons say so. The simulator must outlive the engine it serves.

#include "engine/engine.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

class AdCard;

class AdSimulator final : public engine::VideoAdSdk {
public:
    static constexpr std::string_view kDefaultPlacement = "video";
    static constexpr std::string_view kSetting = "simulatedAds";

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
    /// Reads the "simulatedAds" setting ("on", the default, or "off") of the engine's app.
    void initialize(const std::string& gameId) override;
    bool isReady() override { return isReady(kDefaultPlacement); }
    bool isReady(std::string_view placementId) override;
    void show() override { show(kDefaultPlacement); }
    void show(std::string_view placementId) override;
    bool switchedOff() override { return off_; }

    /// The ad card on screen; null when none is shown.
    engine::GameObject* overlay() const;

    /// Ends the ad on screen (its time ran out, the close button, or the card went).
    void close(engine::AdResult result);

private:
    double now() const;
    void notifyFinish(const std::string& placementId, engine::AdResult result);

    Options options_;
    bool initialized_ = false;
    bool off_ = false;
    double readyAt_ = 0.0;
    std::optional<std::string> showing_;
    engine::Ref<AdCard> card_;
    std::vector<engine::VideoAdListener*> listeners_;
};

}  // namespace platform::desktop
