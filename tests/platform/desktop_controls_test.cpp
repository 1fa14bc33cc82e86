// The desktop controls in the real window, as a player uses them: a held arrow key, the
// pause (by key, by the HUD's button, by the window going to the background), F11, a key
// chosen in the settings, and a gamepad (SDL's virtual joystick, no device needed).

#include "core/level.h"
#include "meta/profile.h"
#include "support/window_session.h"

#include <algorithm>
#include <cmath>

namespace {

using testing_support::WindowSession;

constexpr float kRoadEdge = 2.8f;

class DesktopControls : public WindowSession {
protected:
    /// Starts the run with a key that steers (or jumps) and keeps it held.
    void startWith(SDL_Keycode sym) {
        key(sym, true);
        ASSERT_TRUE(waitFor([&] { return running(); }, 2.f)) << "the key does not start the run";
    }
    bool paused() { return engine->world().findScene("Pause") != nullptr; }
    float travelled() { return game()->level->GlobalTravelDistance(); }
    /// The run is held: neither game time nor the runner move over half a second.
    void expectHeld(const char* how) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(paused());
        double time = engine->time().time();
        float at = travelled();
        frames(30);
        EXPECT_EQ(engine->time().time(), time);
        EXPECT_EQ(travelled(), at);
        EXPECT_TRUE(desktop->audio().paused());
        EXPECT_TRUE(running()) << "the run keeps its state";
    }
    void expectGoingOn(const char* how) {
        SCOPED_TRACE(how);
        frames(2);
        EXPECT_FALSE(paused());
        float at = travelled();
        frames(30);
        EXPECT_GT(travelled(), at);
        EXPECT_FALSE(desktop->audio().paused());
    }
};

TEST_F(DesktopControls, AnArrowKeyHeldDownKeepsHerOnTheRoadAndTheResultPanelIsTheOutcome) {
    launchToHome();
    startWith(SDLK_RIGHT);
    float widest = 0.f;
    for (int i = 0; i < 5 * 60; ++i) {
        frame();
        widest = std::max(widest, std::abs(offset()));
    }
    EXPECT_LE(widest, kRoadEdge + 1e-4f) << "she left the road";
    EXPECT_NEAR(offset(), kRoadEdge, 1e-4f) << "at the edge, as a drag far past it";
    // Held to the end of the run: level 1 has nothing that ends a run, so she wins.
    ASSERT_TRUE(waitForScene("Result", 90.f)) << "the run did not end";
    key(SDLK_RIGHT, false);
    frames(3);
    bool won = game()->stateManager.CurrentStateKey() == StateKey(Gameplay::GameState::Win);
    EXPECT_TRUE(won);
    EXPECT_EQ(shown("ResultCanvas/Win"), won);
    EXPECT_EQ(shown("ResultCanvas/Lose"), !won);
    EXPECT_EQ(Profile::Instance()->Level(), 2);
}

TEST_F(DesktopControls, PausesByKeyByTheHudButtonAndWhenTheWindowGoesAwayThenResumes) {
    launchToHome();
    startWith(SDLK_SPACE);
    key(SDLK_SPACE, false);
    frames(30);

    press(SDLK_ESCAPE);
    expectHeld("Escape");
    press(SDLK_ESCAPE);
    expectGoingOn("Escape again");

    press(SDLK_p);
    expectHeld("P");
    ASSERT_TRUE(click("PauseCanvas/Card/Resume"));
    expectGoingOn("Resume");

    ASSERT_TRUE(click("Canvas/Hud/Pause"));
    expectHeld("the HUD's button");
    press(SDLK_p);
    expectGoingOn("P again");

    // The overlay is on the screen while the window is away, and the game waits for the
    // player when it comes back.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(desktop->pumpEvents(*engine));
    EXPECT_TRUE(desktop->paused());
    EXPECT_TRUE(shown("PauseCanvas/Card/Resume"));
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(desktop->pumpEvents(*engine));
    EXPECT_FALSE(desktop->paused());
    expectHeld("focus lost and back");
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    frames(2);
    expectHeld("minimised and back");
    ASSERT_TRUE(click("PauseCanvas/Card/Resume"));
    expectGoingOn("Resume after the window was away");
}

TEST_F(DesktopControls, F11TwiceGivesTheSameWindowSize) {
    launchToHome();
    engine::Vec2 window = desktop->window().windowSize();
    SDL_Rect screen;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    press(SDLK_F11);
    EXPECT_TRUE(desktop->window().fullscreen());
    EXPECT_EQ(desktop->window().windowSize(), engine::Vec2(float(screen.w), float(screen.h)));
    EXPECT_EQ(engine->input().screenSize(), desktop->window().drawableSize())
        << "the picture is the window's";
    press(SDLK_F11);
    EXPECT_FALSE(desktop->window().fullscreen());
    EXPECT_EQ(desktop->window().windowSize(), window);
    EXPECT_EQ(engine->input().screenSize(), desktop->window().drawableSize());
    // And once more: the same again.
    press(SDLK_F11);
    press(SDLK_F11);
    EXPECT_EQ(desktop->window().windowSize(), window);
}

TEST_F(DesktopControls, AKeyChosenInTheSettingsSteersAndTheOldOneNoLonger) {
    launchToHome();
    ASSERT_TRUE(click("HomeCanvas/Settings", 15.f));
    ASSERT_TRUE(waitForScene("SettingsScene", 3.f));
    ASSERT_TRUE(click("SettingsCanvas/SafeArea/Panel/Controls/Open", 3.f));
    const std::string card = "SettingsCanvas/SafeArea/ControlsCard/Card/";
    ASSERT_TRUE(click(card + "Left/Key"));
    press(SDLK_j);
    EXPECT_EQ(store->getString("keyLeft", ""), "J");
    ASSERT_TRUE(click(card + "Done"));
    ASSERT_TRUE(click("SettingsCanvas/SafeArea/Close"));
    ASSERT_TRUE(waitForScene("Home", 3.f));
    frames(2);

    startWith(SDLK_j);
    frames(30);
    key(SDLK_j, false);
    frame();
    EXPECT_LT(offset(), -1.f) << "J steers to the left";
    float at = offset();
    key(SDLK_LEFT, true);
    frames(20);
    key(SDLK_LEFT, false);
    EXPECT_FLOAT_EQ(offset(), at) << "the left arrow key is no longer the left";
}

class Gamepad : public DesktopControls {
protected:
    /// Plugs a controller in: the window sees it arrive.
    void plugIn() {
        // The offscreen window never has the keyboard's focus, which SDL asks of a window
        // before it passes on a controller's events.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(index);
        ASSERT_NE(stick, nullptr);
        frame();
    }
    void TearDown() override {
        if (stick) SDL_JoystickClose(stick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        DesktopControls::TearDown();
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
        frame();
    }
    void tapButton(SDL_GameControllerButton b) {
        button(b, true);
        button(b, false);
    }
    void leftStick(Sint16 x) {
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, x);
        frame();
    }
    int index = -1;
    SDL_Joystick* stick = nullptr;
};

TEST_F(Gamepad, TheStickSteersTheSouthButtonJumpsAndStartPauses) {
    launchToHome();
    plugIn();
    tapButton(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(waitFor([&] { return running(); }, 2.f)) << "the south button does not start";
    frames(60);

    leftStick(-32767);
    frames(30);
    leftStick(0);
    EXPECT_LT(offset(), -1.f) << "the stick steers to the left";
    float at = offset();
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    frames(10);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    EXPECT_GT(offset(), at) << "the d-pad steers to the right";

    EXPECT_FALSE(game()->character->Jumping());
    tapButton(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(game()->character->Jumping());
    frames(10);
    EXPECT_GT(game()->character->Head()->transform().localPosition().y, 0.5f) << "in the air";

    tapButton(SDL_CONTROLLER_BUTTON_START);
    expectHeld("start");
    tapButton(SDL_CONTROLLER_BUTTON_START);
    expectGoingOn("start again");
}

}  // namespace
