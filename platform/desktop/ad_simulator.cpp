/*
 * Plays one simulated ad at a time: initialize() starts a load timer, isReady() checks it against
 * the engine's clock, show() opens the card, and close() ends the ad, tells the listeners and
 * starts the next load. A filled showing_ marks the ad in progress. A show() while nothing is
 * ready is answered at once with Failed.
 */
#include "platform/desktop/ad_simulator.h"

#include "engine/log.h"
#include "platform/desktop/ad_card.h"

#include <algorithm>

namespace platform::desktop {

namespace {

/// Whether the app's settings switch the simulated ads off; a value that is neither "on"
/// nor "off" is logged and leaves them on.
bool switchedOffBySettings() {
    if (!engine::Engine::exists()) return false;
    const std::string value = engine::Engine::current().app().setting(AdSimulator::kSetting);
    if (value == "off") return true;
    if (!value.empty() && value != "on")
        engine::log::warn("Setting '{}' is '{}', neither \"on\" nor \"off\": the ads stay on",
                          AdSimulator::kSetting, value);
    return false;
}

}  // namespace

AdSimulator::AdSimulator() : AdSimulator(Options{}) {}

AdSimulator::AdSimulator(Options options) : options_(options) {}

AdSimulator::~AdSimulator() {
    if (card_ && engine::Engine::exists()) card_->dismiss();
}

double AdSimulator::now() const {
    return engine::Engine::exists() ? engine::time().realtimeSinceStartup() : 0.0;
}

engine::GameObject* AdSimulator::overlay() const {
    AdCard* card = card_.get();
    return card ? &card->gameObject() : nullptr;
}

void AdSimulator::addListener(engine::VideoAdListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void AdSimulator::removeListener(engine::VideoAdListener* listener) {
    std::erase(listeners_, listener);
}

void AdSimulator::initialize(const std::string& gameId) {
    // The setting is read only here, so a later change takes effect at the next initialize().
    off_ = switchedOffBySettings();
    initialized_ = !off_;
    if (off_) {
        engine::log::info("Ad simulator: switched off by the setting '{}'", kSetting);
        return;
    }
    engine::log::info("Ad simulator: initialised for game {}", gameId);
    readyAt_ = now() + options_.loadSeconds;
}

bool AdSimulator::isReady(std::string_view) {
    return initialized_ && !showing_ && now() >= readyAt_;
}

void AdSimulator::show(std::string_view placementId) {
    std::string id(placementId);
    if (!isReady(placementId)) {
        notifyFinish(id, engine::AdResult::Failed);
        return;
    }
    // Set before the card opens, because close() ignores a result that arrives while showing_ is
    // empty.
    showing_ = id;
    card_ = &AdCard::open(placementId != kDefaultPlacement, options_.adSeconds,
                          [this](engine::AdResult result) { close(result); });
    for (auto* l : std::vector(listeners_)) l->onAdStart(id);
}

void AdSimulator::close(engine::AdResult result) {
    if (!showing_) return;
    std::string id = std::move(*showing_);
    // Cleared before dismiss(), so that a result sent back through close() by the dismissal would
    // stop at the check above.
    showing_.reset();
    if (AdCard* card = card_.get()) card->dismiss();
    card_.reset();
    // With the default load of 2 s, an ad closed at 30 s makes the next one ready at 32 s.
    readyAt_ = now() + options_.loadSeconds;
    notifyFinish(id, result);
}

void AdSimulator::notifyFinish(const std::string& placementId, engine::AdResult result) {
    engine::log::info("Ad simulator: {} {}", placementId, engine::enumName(result));
    // Goes over a copy, so a callback may add or remove listeners; the lookup in the live list
    // skips one that an earlier callback removed.
    for (auto* l : std::vector(listeners_))
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
            l->onAdFinish(placementId, result);
}

}  // namespace platform::desktop
