/*
 * Simulates video ads with an overlay and a timer. An ad becomes ready some time after
 * `initialize`, `show` builds the overlay and tells the listeners, and the ad ends by countdown,
 * by the Skip button or by the overlay being destroyed. These endings meet in `close`, which acts
 * only while `showing_` is set, so a shown ad reports at most one finish. The countdown and the
 * simulator point at each other, so whichever ends the ad first clears the countdown's pointer.
 */
#include "platform/desktop/ad_simulator.h"

#include "engine/log.h"
#include "engine/ui/button.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace platform::desktop {

namespace {

/// Counts the advertisement down on real time and closes it when the time is up.
class AdCountdown final : public engine::Component {
public:
    // Not owned. Null means that the end of the ad is already being handled and this component
    // must not report it.
    AdSimulator* simulator = nullptr;
    engine::Ref<engine::ui::Text> label;
    double endsAt = 0.0;
    bool rewarded = false;

    void onFrame() override {
        double left = endsAt - engine::time().realtimeSinceStartup();
        if (left <= 0.0) {
            // The pointer is cleared before the call because `close` destroys this component's own
            // object; `onDestroy` then finds null and does not report Failed after Finished.
            if (AdSimulator* s = std::exchange(simulator, nullptr))
                s->close(engine::AdResult::Finished);
            return;
        }
        // Rounding up keeps the number at 1 or more while the ad is on screen: 2.1 s left shows 3,
        // and 0.4 s shows 1.
        if (label)
            label->text = fmt::format("{} in {} s", rewarded ? "Reward" : "Closes",
                                      static_cast<int>(std::ceil(left)));
    }

protected:
    void onDestroy() override {
        // Torn down while still on screen (the app is closing): the ad did not finish.
        if (AdSimulator* s = std::exchange(simulator, nullptr)) s->close(engine::AdResult::Failed);
    }
};

engine::ui::UIRect* placeRect(engine::GameObject* o, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                              engine::Vec2 position, engine::Vec2 size) {
    auto* r = o->addComponent<engine::ui::UIRect>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

engine::ui::Text* addText(engine::GameObject* parent, const char* name, std::string text,
                          engine::Vec2 position, float fontSize) {
    engine::GameObject* o = engine::world().createObject(name, &parent->transform());
    // The box is centred on its parent and twice as high as the font size, so a size of 96 gives
    // 1000 by 192.
    placeRect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {1000.f, fontSize * 2.f});
    auto* t = o->addComponent<engine::ui::Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    return t;
}

}  // namespace

AdSimulator::AdSimulator() : AdSimulator(Options{}) {}

AdSimulator::AdSimulator(Options options) : options_(options) {}

AdSimulator::~AdSimulator() {
    // The simulator may outlive the engine, and then there is no world left to destroy the overlay
    // in.
    if (overlay_ && engine::Engine::exists()) {
        // Without this the overlay's `onDestroy` would call back into a simulator that is being
        // destroyed. Listeners hear nothing of an ad that ends this way.
        if (auto* countdown = overlay_->getComponent<AdCountdown>()) countdown->simulator = nullptr;
        engine::world().destroy(overlay_.get());
    }
}

double AdSimulator::now() const {
    // Without an engine the time reads as 0, so `initialize` then sets `readyAt_` to just the load
    // time.
    return engine::Engine::exists() ? engine::time().realtimeSinceStartup() : 0.0;
}

void AdSimulator::addListener(engine::VideoAdListener* listener) {
    // A listener added twice is kept once, so it gets each event once and one removal is enough.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void AdSimulator::removeListener(engine::VideoAdListener* listener) {
    std::erase(listeners_, listener);
}

void AdSimulator::initialize(const std::string& gameId) {
    engine::log::info("Ad simulator: initialised for game {}", gameId);
    initialized_ = true;
    readyAt_ = now() + options_.loadSeconds;
}

bool AdSimulator::isReady(std::string_view) {
    // One ad at a time: nothing is ready while one is showing, and `close` starts a new load time
    // afterwards.
    return initialized_ && !showing_ && now() >= readyAt_;
}

void AdSimulator::show(std::string_view placementId) {
    std::string id(placementId);
    // Listeners get a Failed finish with no start before it, so code waiting for the result is
    // still answered.
    if (!isReady(placementId)) {
        notifyFinish(id, engine::AdResult::Failed);
        return;
    }
    // Set before the listeners run, so a `show` called from `onAdStart` is refused as not ready.
    showing_ = id;
    // Any placement other than the default one is presented as rewarded, which changes only the
    // texts.
    buildOverlay(placementId != kDefaultPlacement);
    for (auto* l : std::vector(listeners_)) l->onAdStart(id);
}

void AdSimulator::close(engine::AdResult result) {
    if (!showing_) return;
    // The id is moved out and `showing_` emptied before anything else, so a nested call to `close`
    // returns at once.
    std::string id = std::move(*showing_);
    showing_.reset();
    if (engine::GameObject* o = overlay_.get()) {
        // After Skip the countdown still holds its pointer; left in place, it would call `close`
        // again when the object is destroyed.
        if (auto* countdown = o->getComponent<AdCountdown>()) countdown->simulator = nullptr;
        engine::world().destroy(o);
    }
    overlay_.reset();
    readyAt_ = now() + options_.loadSeconds;
    // Comes last, when all state is settled: with a load time of 0 a listener can show the next ad
    // from inside `onAdFinish`.
    notifyFinish(id, result);
}

void AdSimulator::notifyFinish(const std::string& placementId, engine::AdResult result) {
    engine::log::info("Ad simulator: {} {}", placementId, engine::enumName(result));
    // A callback may change the list, so the loop runs over a copy. Each entry is looked up again,
    // so a listener removed by an earlier one is not called.
    for (auto* l : std::vector(listeners_))
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
            l->onAdFinish(placementId, result);
}

void AdSimulator::buildOverlay(bool rewarded) {
    using engine::Vec2;
    engine::World& world = engine::world();
    engine::GameObject* root = world.createObject("Advertisement");
    world.surviveLoads(root);
    placeRect(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {1080.f, 1920.f});

    // The backdrop takes every pointer hit, so nothing under the ad is touched.
    engine::GameObject* backdrop = world.createObject("Backdrop", &root->transform());
    placeRect(backdrop, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
    backdrop->addComponent<engine::ui::Image>()->color = {0.07f, 0.07f, 0.1f, 1.f};

    addText(root, "Title", "Advertisement", {0.f, 220.f}, 96.f);
    addText(root, "Message",
            rewarded ? "Watch to the end to earn your reward" : "A video advertisement plays here",
            {0.f, 60.f}, 44.f);
    engine::ui::Text* countdownText = addText(root, "Countdown", "", {0.f, -120.f}, 52.f);

    engine::GameObject* skip = world.createObject("Skip", &root->transform());
    auto* skipRect = placeRect(skip, {1.f, 1.f}, {1.f, 1.f}, {-40.f, -40.f}, {260.f, 110.f});
    skipRect->pivot = {1.f, 1.f};
    skip->addComponent<engine::ui::Image>()->color = {0.35f, 0.35f, 0.4f, 1.f};
    // The handler holds a bare `this`, so the button must not outlive the simulator; the
    // destructor destroys the overlay for that reason.
    skip->addComponent<engine::ui::Button>()->addClickHandler(
        [this] { close(engine::AdResult::Skipped); });
    engine::GameObject* label = world.createObject("Label", &skip->transform());
    label->addComponent<engine::ui::Text>()->text = "Skip";

    auto* countdown = root->addComponent<AdCountdown>();
    countdown->simulator = this;
    countdown->label = countdownText;
    countdown->rewarded = rewarded;
    countdown->endsAt = now() + options_.adSeconds;
    // Called once by hand so that the label has its text before the first frame.
    countdown->onFrame();
    overlay_ = root;
}

}  // namespace platform::desktop
