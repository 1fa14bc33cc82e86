/*
 * Builds a simulated ad from UI widgets, runs its countdown and reports one result to a callback.
 * Opening the card stores its settings, lays out the widgets and runs one frame update at once;
 * later updates move the bar and the words until the time is up. Timeout, close button and
 * teardown all go through the same ending step, which empties the stored callback, so the first of
 * them wins. Reporting a result leaves the card on screen: whoever opened it takes it down with
 * dismiss, which reports nothing.
 */
#include "platform/desktop/ad_card.h"

#include "engine/ui/button.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace platform::desktop {

namespace {

using engine::Vec2;

// Splits a 0xRRGGBB value into channels from 0 to 1: 0xFFC83D gives 255, 200 and 61, so about 1.0,
// 0.784 and 0.239. Alpha comes separately and is opaque unless given.
constexpr engine::Color rgb(uint32_t hex, float alpha = 1.f) {
    return {float((hex >> 16) & 0xFF) / 255.f, float((hex >> 8) & 0xFF) / 255.f,
            float(hex & 0xFF) / 255.f, alpha};
}

// The game's own night blue and gold, so the card reads as part of the same window.
constexpr engine::Color kBackdrop = rgb(0x0A0E1F);
constexpr engine::Color kPanel = rgb(0x1A2150);
constexpr engine::Color kGold = rgb(0xFFC83D);
constexpr engine::Color kSoft = rgb(0xA9B4E8);
constexpr engine::Color kCloseFace = rgb(0x39437A);
constexpr engine::Color kTrack = rgb(0xFFFFFF, 0.16f);

// The defaults centre a widget on its parent, so callers name only the fields that differ.
struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0.f, 0.f};
    Vec2 size{100.f, 100.f};
};

// Both anchors get the same point, so sizeDelta is the widget's own size rather than a margin
// around a stretched area.
engine::GameObject* widget(engine::GameObject* parent, const char* name, const Place& at) {
    engine::GameObject* o = engine::world().createObject(name, &parent->transform());
    auto* r = o->addComponent<engine::ui::UIRect>();
    r->anchorMin = at.anchor;
    r->anchorMax = at.anchor;
    r->pivot = at.pivot;
    r->anchoredPosition = at.position;
    r->sizeDelta = at.size;
    return o;
}

engine::ui::Image* face(engine::GameObject* o, engine::Color color, float cornerRadius) {
    auto* image = o->addComponent<engine::ui::Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

engine::ui::Text* words(engine::GameObject* o, std::string text, float fontSize,
                        engine::Color color, bool bold = false) {
    auto* t = o->addComponent<engine::ui::Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->color = color;
    if (bold) t->fontStyle = engine::ui::FontStyle::Bold;
    return t;
}

// The line is centred across its parent with y counted from the parent's middle, negative being
// lower. The box is one and a half times the font size high: 54 gives 81.
engine::ui::Text* line(engine::GameObject* parent, const char* name, std::string text, float y,
                       float fontSize, engine::Color color, bool bold = false) {
    return words(widget(parent, name, {.position = {0.f, y}, .size = {1000.f, fontSize * 1.5f}}),
                 std::move(text), fontSize, color, bold);
}

}  // namespace

AdCard& AdCard::open(bool rewarded, float seconds, Ended ended) {
    engine::World& world = engine::world();
    engine::GameObject* root = world.createObject("Advertisement");
    world.surviveLoads(root);
    auto* rect = root->addComponent<engine::ui::UIRect>();
    rect->sizeDelta = {1080.f, 1920.f};
    auto* card = root->addComponent<AdCard>();
    // The fields must be set before the two calls below: build picks its texts by rewarded_, and
    // onFrame reads the start time and length.
    card->rewarded_ = rewarded;
    card->startsAt_ = engine::time().realtimeSinceStartup();
    card->seconds_ = seconds;
    card->ended_ = std::move(ended);
    card->build();
    // Fills in the countdown before the card is first drawn. With a length of zero or less, this
    // call already reports Finished, before the caller has the returned reference.
    card->onFrame();
    return *card;
}

void AdCard::build() {
    engine::GameObject* root = &gameObject();

    // An opaque backdrop over the whole window takes every pointer hit, so nothing under the
    // ad is touched, as with a real video.
    engine::GameObject* backdrop = widget(root, "Backdrop", {});
    // Spreads the anchors to the parent's opposite corners in place of the single point set by
    // widget; a zero sizeDelta then makes it exactly as large as the parent.
    auto* fill = backdrop->getComponent<engine::ui::UIRect>();
    fill->anchorMin = {0.f, 0.f};
    fill->anchorMax = {1.f, 1.f};
    fill->sizeDelta = {0.f, 0.f};
    face(backdrop, kBackdrop, 0.f);

    const Vec2 topLeft{0.f, 1.f};
    engine::GameObject* badge =
        widget(root, "Badge", {topLeft, topLeft, {48.f, -60.f}, {112.f, 68.f}});
    face(badge, kCloseFace, 18.f);
    words(widget(badge, "Label", {.size = {112.f, 68.f}}), "AD", 42.f, kGold, true);
    // The badge spans 48 to 160 from the left edge, so starting at 184 leaves a gap of 24.
    engine::GameObject* sponsor =
        widget(root, "Sponsor", {topLeft, topLeft, {184.f, -60.f}, {560.f, 68.f}});
    words(sponsor, "Sponsored video", 40.f, kSoft)->alignment = engine::ui::TextAlignment::Left;

    // Always there, from the first frame: a player can leave any ad.
    const Vec2 topRight{1.f, 1.f};
    engine::GameObject* close =
        widget(root, "Close", {topRight, topRight, {-40.f, -40.f}, {150.f, 150.f}});
    face(close, kCloseFace, 75.f);
    // The handler holds a Ref and tests it, so a click that arrives after the card is gone does
    // nothing.
    close->addComponent<engine::ui::Button>()->addClickHandler([self = engine::Ref<AdCard>(this)] {
        if (self) self->end(engine::AdResult::Skipped);
    });
    // Two thin bars turned opposite ways form the cross. They take no pointer hits, which leaves
    // the click to the button's face beneath them.
    for (float angle : {45.f, -45.f}) {
        engine::GameObject* bar = widget(close, "Cross", {.size = {76.f, 14.f}});
        bar->transform().setLocalEulerAngles({0.f, 0.f, angle});
        face(bar, engine::Color::white(), 7.f)->raycastTarget = false;
    }

    // Where a real network plays its video.
    engine::GameObject* screen =
        widget(root, "Screen", {.position = {0.f, 210.f}, .size = {940.f, 620.f}});
    face(screen, kPanel, 44.f)->raycastTarget = false;
    engine::GameObject* play =
        widget(screen, "Play", {.position = {0.f, 80.f}, .size = {230.f, 230.f}});
    face(play, kGold, 115.f)->raycastTarget = false;
    words(widget(play, "Mark", {.position = {10.f, 0.f}, .size = {230.f, 230.f}}), "\u25B6", 120.f,
          kPanel);
    line(screen, "Caption", "A video ad plays here", -130.f, 54.f, engine::Color::white(), true);
    line(screen, "Note", "Simulated by the game", -205.f, 36.f, kSoft);

    line(root, "Message",
         rewarded_ ? "Watch to the end to earn your reward" : "The game goes on after the ad",
         -210.f, 46.f, engine::Color::white());
    countdown_ = line(root, "Countdown", "", -320.f, 64.f, kGold, true);

    engine::GameObject* track =
        widget(root, "Progress", {.position = {0.f, -420.f}, .size = {780.f, 30.f}});
    face(track, kTrack, 15.f)->raycastTarget = false;
    engine::GameObject* done = widget(track, "Fill", {.size = {780.f, 30.f}});
    // The fill is as large as its track, and onFrame shows a share of it through fillAmount
    // instead of resizing it.
    bar_ = face(done, kGold, 15.f);
    bar_->raycastTarget = false;
    bar_->imageType = engine::ui::ImageType::Filled;
    bar_->fillMethod = engine::ui::FillMethod::Horizontal;
    bar_->fillAmount = 0.f;

    if (rewarded_) line(root, "Hint", "Closing it early gives no reward", -500.f, 36.f, kSoft);
}

void AdCard::onFrame() {
    double elapsed = engine::time().realtimeSinceStartup() - startsAt_;
    double left = seconds_ - elapsed;
    if (left <= 0.0) {
        end(engine::AdResult::Finished);
        return;
    }
    if (bar_)
        bar_->fillAmount = seconds_ > 0.0 ? float(std::clamp(elapsed / seconds_, 0.0, 1.0)) : 1.f;
    // The words change once a second, in the text's own storage.
    int whole = static_cast<int>(std::ceil(left));
    if (whole != shownSeconds_ && countdown_) {
        shownSeconds_ = whole;
        std::string& text = countdown_->text;
        text.clear();
        fmt::format_to(std::back_inserter(text), "{} in {} s", rewarded_ ? "Reward" : "Closes",
                       whole);
    }
}

void AdCard::end(engine::AdResult result) {
    // The callback is moved out before it is called, so if it dismisses the card or causes another
    // ending, that finds nothing left to tell.
    if (Ended told = std::exchange(ended_, nullptr)) told(result);
}

void AdCard::dismiss() {
    // Must be cleared before the destroy, or onDestroy would report Failed.
    ended_ = nullptr;
    engine::world().destroy(&gameObject());
}

void AdCard::onDestroy() {
    // Torn down while still on screen: the ad did not finish.
    end(engine::AdResult::Failed);
}

}  // namespace platform::desktop
