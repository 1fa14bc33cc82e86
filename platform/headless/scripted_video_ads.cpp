/*
 * Plays the part of a video ad SDK with at most one ad open at a time. show records the placement,
 * tells the listeners of the start and, when an answer is scripted, ends the ad straight away
 * through finish. Results, failures included, go through notifyFinish, which puts the callback off
 * to a later frame.
 */
#include "platform/headless/scripted_video_ads.h"

#include "engine/engine.h"

#include <algorithm>

namespace platform::headless {

void ScriptedVideoAds::addListener(engine::VideoAdListener* listener) {
    // A listener added twice is kept once, so it hears each event once.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void ScriptedVideoAds::removeListener(engine::VideoAdListener* listener) {
    std::erase(listeners_, listener);
}

void ScriptedVideoAds::initialize(const std::string& gameId) {
    initializedWith.push_back(gameId);
}

bool ScriptedVideoAds::isReady(std::string_view placementId) {
    // Nothing is ready before initialize or while another ad is open, whatever setReady said.
    return !initializedWith.empty() && !showing_ && ready_.count(placementId) > 0;
}

void ScriptedVideoAds::setReady(std::string_view placementId, bool ready) {
    if (ready)
        ready_.emplace(placementId);
    else if (auto it = ready_.find(placementId); it != ready_.end())
        ready_.erase(it);
}

void ScriptedVideoAds::show(std::string_view placementId) {
    std::string id(placementId);
    shown.push_back(id);
    if (!isReady(placementId)) {
        notifyFinish(id, engine::AdResult::Failed);
        return;
    }
    // Set before the listeners are called, so that they already see the ad as showing.
    showing_ = id;
    // Walks a copy, because a listener may add or remove listeners during the call.
    for (auto* l : std::vector(listeners_)) l->onAdStart(id);
    if (answer) finish(*answer);
}

void ScriptedVideoAds::finish(engine::AdResult result) {
    if (!showing_) return;
    // The id is taken out before the reset, and showing() turns false now, before the listeners
    // hear of the end.
    std::string id = std::move(*showing_);
    showing_.reset();
    notifyFinish(id, result);
}

void ScriptedVideoAds::notifyFinish(const std::string& placementId, engine::AdResult result) {
    // The end is told in the next frame, as a device tells it after the ad closed.
    engine::Engine::current().delayedCall(0.f, true, [this, placementId, result] {
        // The copy keeps the loop valid when the list changes, and the check against the live list
        // skips a listener that an earlier callback removed.
        for (auto* l : std::vector(listeners_))
            if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
                l->onAdFinish(placementId, result);
    });
}

}  // namespace platform::headless
