/*
 * Supplies an ad SDK that does nothing and reports itself switched off, as one stateless object
 * shared by its callers.
 */
#include "engine/video_ads.h"

namespace engine {

namespace {

class NoVideoAds final : public VideoAdSdk {
public:
    void addListener(VideoAdListener*) override {}
    void removeListener(VideoAdListener*) override {}
    void initialize(const std::string&) override {}
    bool isReady() override { return false; }
    bool isReady(std::string_view) override { return false; }
    // No onAdFinish ever follows, so callers must check isReady() before waiting for one.
    void show() override {}
    void show(std::string_view) override {}
    bool switchedOff() override { return true; }
};

}  // namespace

VideoAdSdk& noVideoAds() {
    static NoVideoAds sdk;
    return sdk;
}

}  // namespace engine
