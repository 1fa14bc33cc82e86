// Pointer input through the real dispatch: presses, clicks, draw order, bound handlers.

#include "engine/ui/button.h"
#include "support/ui_fixture.h"

namespace {

using engine::Vec2;
using engine::ui::Button;
using testing_support::UITest;
using testing_support::widgetJson;
using Calls = std::vector<std::string>;

// A 400 x 200 button in the middle of the canvas: x 340 to 740, y 860 to 1060.
const Vec2 kInside{540, 960};
// On the canvas but off that button; a widget that fills the canvas still lies under this point.
const Vec2 kOutside{100, 100};

// Gives the JSON of a widget with an image and a button whose click calls the named handler on
// Listener. The handler name is pasted between quotes as it is, so it must need no escaping.
std::string button(const std::string& name, const std::string& handler, Vec2 centre = {540, 960},
                   const std::string& extra = "") {
    return widgetJson(
        name, centre, {400, 200},
        R"({"type": "Image"}, {"type": "Button", "onClick": [{"target": "Listener", "handler": ")" +
            handler + R"("}]})" + extra);
}

class Pointer : public UITest {
protected:
    Button& buttonAt(const std::string& path) { return *find(path)->getComponent<Button>(); }
    // Holds the pointer at the point and steps the engine. Called again before release(), it moves
    // the held pointer, which is how the tests drag.
    void press(Vec2 at) {
        platform.input.hold(at);
        step();
    }
    void release() {
        platform.input.release();
        step();
    }
};

TEST_F(Pointer, PressAndReleaseOnTheSameButtonClicksItOnce) {
    loadScreen("Screen", button("Play", "Hit"));
    press(kInside);
    step(10);
    EXPECT_TRUE(listener().calls.empty()) << "a click waits for the release";
    release();
    EXPECT_EQ(listener().calls, Calls{"Hit"});
    step(5);
    EXPECT_EQ(listener().calls, Calls{"Hit"});
    EXPECT_TRUE(tap("Canvas/Play"));
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(listener().calls, (Calls{"Hit", "Hit"}));
}

// Pressing inside and releasing outside does nothing, nor does the reverse. The calls are still
// empty before the last drag, so the single Hit comes from the one that both started and ended on
// the button.
TEST_F(Pointer, APressAndReleaseThatDoNotBothLandOnTheButtonClickNothing) {
    loadScreen("Screen", button("Play", "Hit"));
    press(kInside);
    press(kOutside);
    release();
    press(kOutside);
    press(kInside);
    release();
    EXPECT_TRUE(listener().calls.empty());
    // Leaving and coming back before the release still clicks.
    press(kInside);
    press(kOutside);
    press(kInside);
    release();
    EXPECT_EQ(listener().calls, Calls{"Hit"});
}

// The pressed state follows the held pointer: off when it leaves, on again when it returns.
// Clearing interactable has to change the colour at once, without another frame.
TEST_F(Pointer, AButtonShowsItsPressedStateWhileThePointerHoldsItOverIt) {
    loadScreen("Screen", button("Play", "Hit"));
    Button& b = buttonAt("Canvas/Play");
    EXPECT_EQ(b.currentColor(), b.normalColor);
    press(kInside);
    EXPECT_TRUE(b.pressed());
    EXPECT_EQ(b.currentColor(), b.pressedColor);
    press(kOutside);
    EXPECT_FALSE(b.pressed());
    press(kInside);
    EXPECT_TRUE(b.pressed());
    release();
    EXPECT_FALSE(b.pressed());
    b.interactable = false;
    EXPECT_EQ(b.currentColor(), b.disabledColor);
    // Passing false gives the disabled colour though the button's own flag was not touched.
    EXPECT_EQ(Button().currentColor(false), Button().disabledColor);
}

struct LockCase {
    const char* name;
    std::string lockedWidgets;
};

class LockedPointer : public Pointer, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockedPointer, AButtonThatCannotBeUsedTakesThePressButDoesNotClick) {
    loadScreen("Screen", GetParam().lockedWidgets);
    press(kInside);
    EXPECT_TRUE(engine->input().pointerTakenByUI());
    release();
    EXPECT_TRUE(listener().calls.empty());
}

// In the first two cases the button's own image is under the pointer, in the third the panel's, so
// the press is taken though no click follows. The locked group fills the canvas and holds the
// button as its child.
INSTANTIATE_TEST_SUITE_P(
    Cases, LockedPointer,
    ::testing::Values(
        LockCase{"NotInteractable",
                 widgetJson("Play", {540, 960}, {400, 200},
                            R"({"type": "Image"}, {"type": "Button", "interactable": false,
                                "onClick": [{"target": "Listener", "handler": "Hit"}]})")},
        LockCase{"InALockedGroup", widgetJson("Group", {540, 960}, {1080, 1920},
                                              R"({"type": "CanvasGroup", "interactable": false})",
                                              button("Play", "Hit", {540, 960}))},
        // A panel drawn over the button catches the press.
        LockCase{"UnderAPanel",
                 button("Play", "Hit") + "," +
                     widgetJson("Panel", {540, 960}, {1080, 1920}, R"({"type": "Image"})")}),
    [](const auto& info) { return std::string(info.param.name); });

// Being usable at the press is not enough: the flag changes while the pointer is down, so it has
// to be looked at again for the release.
TEST_F(Pointer, AButtonMadeUnusableBetweenPressAndReleaseDoesNotClick) {
    loadScreen("Screen", button("Play", "Hit"));
    press(kInside);
    buttonAt("Canvas/Play").interactable = false;
    release();
    EXPECT_TRUE(listener().calls.empty());
}

TEST_F(Pointer, TheTopMostWidgetInDrawOrderTakesThePress) {
    // "Over" is drawn after "Play" and overlaps its right half; a decoration that takes no
    // hits lies over both.
    loadScreen("Screen", button("Play", "Hit") + "," + button("Over", "Other", {740, 960}) + "," +
                             widgetJson("Glow", {540, 960}, {1080, 400},
                                        R"({"type": "Image", "raycastTarget": false})"));
    // Over spans x 540 to 940 and Play 340 to 740: 700 lies on both and goes to Over, 400 lies on
    // Play alone. Glow covers both points.
    press({700, 960});
    release();
    press({400, 960});
    release();
    EXPECT_EQ(listener().calls, (Calls{"Other", "Hit"}));
}

// Passing true keeps the first screen loaded beneath. Both buttons cover the middle and each
// screen has its own Listener, so the two lists show which button got the tap.
TEST_F(Pointer, AScreenLoadedOnTopTakesThePressFromTheOneBelow) {
    loadScreen("Screen", button("Play", "Hit"));
    loadScreen("Top", button("Close", "Other"), true);
    EXPECT_TRUE(tap("Canvas/Close"));
    EXPECT_TRUE(listener("Screen").calls.empty());
    EXPECT_EQ(listener("Top").calls, Calls{"Other"});
}

TEST_F(Pointer, AButtonWithoutAPictureStillTakesPresses) {
    loadScreen("Screen", widgetJson("Area", {540, 960}, {1080, 1920},
                                    R"({"type": "Button", "onClick": [{"target": "Listener",
                                        "handler": "Hit"}]})"));
    // This point lies on Area, which fills the canvas; with no image there, the Button itself must
    // take the hit.
    press(kOutside);
    release();
    EXPECT_EQ(listener().calls, Calls{"Hit"});
}

// What counts is where the pointer went down: a press begun on the button stays taken when moved
// off, and one begun outside stays free when moved onto it. The extra step after release() lets
// the taken state end before it is checked.
TEST_F(Pointer, APointerTheUITookStaysTakenUntilAfterItsRelease) {
    loadScreen("Screen", button("Play", "Hit"));
    const engine::Input& in = engine->input();
    press(kInside);
    EXPECT_TRUE(in.pointerTakenByUI());
    press(kOutside);
    EXPECT_TRUE(in.pointerTakenByUI()) << "moving off the widget keeps it taken";
    release();
    step();
    EXPECT_FALSE(in.pointerTakenByUI());
    press(kOutside);
    EXPECT_FALSE(in.pointerTakenByUI());
    press(kInside);
    EXPECT_FALSE(in.pointerTakenByUI()) << "a drag that began on the play area is not taken";
}

// Throw fails and Missing does not exist, yet Value and Other after them still run, as does the
// handler added in code. Each of the two leaves one log entry, an error for the first and a
// warning for the second.
TEST_F(Pointer, HandlersBoundByNameRunInOrderAndAFailingOneDoesNotStopTheOthers) {
    loadScreen("Screen", widgetJson("Play", {540, 960}, {400, 200}, R"({"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Listener", "handler": "Hit"},
                                       {"target": "Listener", "handler": "Throw"},
                                       {"target": "Listener", "handler": "Missing"},
                                       {"target": "Listener", "handler": "Value"},
                                       {"target": "Listener", "handler": "Other"}]})"));
    int calledInCode = 0;
    buttonAt("Canvas/Play").addClickHandler([&] { ++calledInCode; });
    EXPECT_TRUE(tap("Canvas/Play"));
    EXPECT_EQ(listener().calls, (Calls{"Hit", "Other"}));
    EXPECT_EQ(listener().values, std::vector<float>{0.f}) << "a click carries no value";
    EXPECT_EQ(calledInCode, 1);
    EXPECT_EQ(logs.count(engine::log::Level::Error, "handler failed on purpose"), 1);
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "'Listener' has no handler 'Missing'"), 1);
}

// The first code handler clears the list it is called from, destroys its own button and reloads
// the screen, yet the second must still run in the same click. Afterwards b must not be used. The
// reloaded screen has a fresh Listener, so it shows one Hit after two taps.
TEST_F(Pointer, AClickThatTearsDownItsOwnScreenIsSafe) {
    loadScreen("Screen", button("Play", "Hit"));
    Button& b = buttonAt("Canvas/Play");
    int after = 0;
    b.addClickHandler([&] {
        b.clearClickHandlers();
        world().destroy(&b.gameObject());
        world().loadScene("Screen");
    });
    b.addClickHandler([&] { ++after; });
    EXPECT_TRUE(tap("Canvas/Play"));
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(find("Canvas/Play"));  // the reloaded screen's own button
    EXPECT_TRUE(tap("Canvas/Play"));
    EXPECT_EQ(listener().calls, Calls{"Hit"}) << "the reloaded screen's first click";
}

// The button is bound to panel, the root of the tree being copied, so the copy's binding has to
// point to the copy. Its click must reach the copy's listener and leave the original's list empty.
TEST_F(Pointer, ACopiedScreenBindsItsHandlersToTheCopy) {
    loadScreen("Screen", "");
    engine::GameObject* panel = make("Panel");
    panel->addComponent<engine::ui::UIRect>()->sizeDelta = {1080, 1920};
    auto* own = panel->addComponent<testing_support::TestListener>();
    engine::GameObject* b = make("Close", panel);
    b->addComponent<engine::ui::Image>();
    b->addComponent<Button>()->onClick.bindings.push_back({panel, "Hit"});
    engine::GameObject* copy = world().instantiate(*panel);
    panel->setActive(false);
    step();
    // Close is the panel's only child, so child(0) finds its copy; click() is called directly,
    // with no pointer involved.
    copy->transform().child(0)->gameObject().getComponent<Button>()->click();
    EXPECT_TRUE(own->calls.empty());
    EXPECT_EQ(copy->getComponent<testing_support::TestListener>()->calls, Calls{"Hit"});
}

}  // namespace
