// The desktop's input mapping, fed with SDL events made by hand.

#include "platform/desktop/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using engine::Key;

// The event starts zeroed, so fields not set here stay 0. `x` and `y` are window coordinates
// counted from the top left, as SDL reports them. `which` is the mouse's id, where
// SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// `repeat` stays 0, so the event counts as a fresh press and not as the keyboard's auto-repeat.
SDL_Event key(bool down, SDL_Keycode code) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    return e;
}

SDL_Event pad(bool down, Uint8 button) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}

// `x` covers the signed 16-bit range, negative to the left: -30000 is about 92% of a full push.
SDL_Event stick(Sint16 x) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = x;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override { input.setSizes({400.f, 300.f}, {800.f, 600.f}, 96.f); }
    // Plays one engine frame: events given to `handle` beforehand show up in the state that `poll`
    // fills. `state` lives on between calls, so held keys and touches carry over, while the
    // returned copy keeps an earlier frame's values for checking.
    engine::InputState frame() {
        // What the engine clears at the start of every frame.
        state.pointerPressed = state.pointerReleased = false;
        state.keyDown.fill(false);
        input.poll(state);
        return state;
    }
    platform::desktop::SdlInput input;
    engine::InputState state;
};

TEST_F(SdlInputTest, TheMouseIsThePointerInPicturePixelsFromTheBottomLeft) {
    // The picture is 800 / 400 = 2 times the window, so x becomes 100 * 2 = 200 and y becomes (300
    // - 50) * 2 = 500.
    input.handle(mouseButton(true, 100, 50));
    engine::InputState s = frame();
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_TRUE(s.pointerPressed);
    // A high-DPI picture twice the window's size, y turned to count from the bottom.
    EXPECT_EQ(s.pointerPosition, engine::Vec2(200.f, 500.f));
    EXPECT_EQ(s.screenSize, engine::Vec2(800.f, 600.f));
    // With no new event the button stays held, but the press is reported for one frame only.
    s = frame();
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_FALSE(s.pointerPressed);
    input.handle(mouseButton(false, 100, 50));
    s = frame();
    EXPECT_FALSE(s.pointerHeld);
    EXPECT_TRUE(s.pointerReleased);
}

TEST_F(SdlInputTest, AClickWithinOneFrameIsHeldForThatFrameAndReleasedInTheNext) {
    // Both events arrive before a single poll. The release is put off to the next poll, so a frame
    // that looks only at the held flag still sees the click.
    input.handle(mouseButton(true, 10, 10));
    input.handle(mouseButton(false, 10, 10));
    engine::InputState s = frame();
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_TRUE(s.pointerPressed);
    EXPECT_FALSE(s.pointerReleased);
    s = frame();
    EXPECT_FALSE(s.pointerHeld);
    EXPECT_TRUE(s.pointerReleased);
}

TEST_F(SdlInputTest, MouseCopiesOfTouchesAreIgnored) {
    // The finger events already move the pointer, so the mouse event SDL makes from the same touch
    // must not press it as well.
    input.handle(mouseButton(true, 10, 10, SDL_TOUCH_MOUSEID));
    EXPECT_FALSE(frame().pointerHeld);
}

TEST_F(SdlInputTest, AFingerIsATouchAndThePointer) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window from the top left: 0.25 * 800 = 200
    // and (1 - 0.5) * 600 = 300.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.5f;
    input.handle(e);
    engine::InputState s = frame();
    ASSERT_EQ(s.touchCount, 1);
    EXPECT_EQ(s.touches[0].phase, engine::Touch::Phase::Began);
    EXPECT_EQ(s.touches[0].position, engine::Vec2(200.f, 300.f));
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_EQ(s.pointerPosition, engine::Vec2(200.f, 300.f));
    EXPECT_EQ(frame().touches[0].phase, engine::Touch::Phase::Stationary);
    e.type = SDL_FINGERUP;
    input.handle(e);
    // A lifted finger stays in the list for one frame as Ended, then drops out.
    s = frame();
    EXPECT_EQ(s.touches[0].phase, engine::Touch::Phase::Ended);
    EXPECT_FALSE(s.pointerHeld);
    EXPECT_EQ(frame().touchCount, 0);
}

TEST_F(SdlInputTest, ArrowKeysAreHeldAndATapIsSeenOnce) {
    input.handle(key(true, SDLK_LEFT));
    engine::InputState s = frame();
    EXPECT_TRUE(s.keyHeld[size_t(Key::Left)]);
    EXPECT_TRUE(s.keyDown[size_t(Key::Left)]);
    s = frame();
    EXPECT_TRUE(s.keyHeld[size_t(Key::Left)]);
    EXPECT_FALSE(s.keyDown[size_t(Key::Left)]);
    input.handle(key(false, SDLK_LEFT));
    // Space goes down and up before the poll, and the press must still appear in `keyDown`.
    input.handle(key(true, SDLK_SPACE));
    input.handle(key(false, SDLK_SPACE));
    s = frame();
    EXPECT_FALSE(s.keyHeld[size_t(Key::Left)]);
    EXPECT_TRUE(s.keyDown[size_t(Key::Space)]);
    EXPECT_FALSE(frame().keyHeld[size_t(Key::Space)]);
}

TEST_F(SdlInputTest, TheGamepadSteersWithStickAndPadAndJumpsAndConfirmsWithTheSouthButton) {
    input.handle(stick(-30000));
    engine::InputState s = frame();
    EXPECT_TRUE(s.keyHeld[size_t(Key::Left)]);
    // 3000 is about 9% of a full push, so the stick counts as centred and lets go of Left.
    input.handle(stick(3000));  // inside the dead zone
    EXPECT_FALSE(frame().keyHeld[size_t(Key::Left)]);
    input.handle(pad(true, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    EXPECT_TRUE(frame().keyHeld[size_t(Key::Right)]);
    input.handle(pad(true, SDL_CONTROLLER_BUTTON_A));
    s = frame();
    EXPECT_TRUE(s.keyDown[size_t(Key::Space)]);
    EXPECT_TRUE(s.keyDown[size_t(Key::Enter)]);
}

TEST_F(SdlInputTest, TheStartButtonPausesAndTheEastButtonIsEscape) {
    input.handle(pad(true, SDL_CONTROLLER_BUTTON_START));
    EXPECT_TRUE(frame().keyDown[size_t(Key::Pause)]);
    input.handle(pad(true, SDL_CONTROLLER_BUTTON_B));
    EXPECT_TRUE(frame().keyDown[size_t(Key::Escape)]);
}

TEST_F(SdlInputTest, TheDefaultKeysArePForPauseAndEscapeBesideIt) {
    input.handle(key(true, SDLK_p));
    EXPECT_TRUE(frame().keyDown[size_t(Key::Pause)]);
    input.handle(key(true, SDLK_ESCAPE));
    EXPECT_TRUE(frame().keyDown[size_t(Key::Escape)]);
}

TEST_F(SdlInputTest, ChosenKeysTakeOverAndTheKeysTheyReplaceNoLongerWork) {
    // The names stand in the order left, right, jump, pause, as the table below pairs them.
    state.keyBindings.names = {"J", "L", "Up", "Q"};
    // The bindings travel in the state, so a poll has to read them before the new keys are
    // pressed.
    frame();
    const std::pair<SDL_Keycode, Key> works[] = {
        {SDLK_j, Key::Left}, {SDLK_l, Key::Right}, {SDLK_UP, Key::Space}, {SDLK_q, Key::Pause}};
    for (auto [code, k] : works) {
        input.handle(key(true, code));
        EXPECT_TRUE(frame().keyHeld[size_t(k)]) << SDL_GetKeyName(code);
        input.handle(key(false, code));
        EXPECT_FALSE(frame().keyHeld[size_t(k)]) << SDL_GetKeyName(code);
    }
    // The old default keys are pressed together, and none may reach an action now.
    for (SDL_Keycode code : {SDLK_LEFT, SDLK_RIGHT, SDLK_SPACE, SDLK_p})
        input.handle(key(true, code));
    engine::InputState s = frame();
    for (Key k : {Key::Left, Key::Right, Key::Space, Key::Pause, Key::Up})
        EXPECT_FALSE(s.keyHeld[size_t(k)]) << int(k);
}

TEST_F(SdlInputTest, ANameThatIsNoKeyKeepsThatKeysDefault) {
    // Only the first name is unknown, so Left falls back to its default key while the other three
    // keep their usual ones.
    state.keyBindings.names = {"NoSuchKey", "Right", "Space", "P"};
    frame();
    input.handle(key(true, SDLK_LEFT));
    EXPECT_TRUE(frame().keyHeld[size_t(Key::Left)]);
}

TEST_F(SdlInputTest, AKeyHeldWhileTheKeysChangeDoesNotStayDown) {
    input.handle(key(true, SDLK_LEFT));
    EXPECT_TRUE(frame().keyHeld[size_t(Key::Left)]);
    // The left arrow now stands for Right while it is still down. Its release arrives under the
    // new bindings, so neither the old action nor the new one may be left held.
    state.keyBindings.names = {"J", "Left", "Space", "P"};
    frame();
    input.handle(key(false, SDLK_LEFT));
    engine::InputState s = frame();
    EXPECT_FALSE(s.keyHeld[size_t(Key::Left)]);
    EXPECT_FALSE(s.keyHeld[size_t(Key::Right)]);
}

TEST_F(SdlInputTest, TheNameOfAKeyThatGoesDownIsThereForOneFrame) {
    input.handle(key(true, SDLK_k));
    EXPECT_EQ(frame().keyNameDown, "K");
    // `frame` does not clear the name itself, so `poll` has to empty it.
    EXPECT_EQ(frame().keyNameDown, "");
    SDL_Event repeat = key(true, SDLK_k);
    // A held key's auto-repeat is not a new press and gives no name.
    repeat.key.repeat = 1;
    input.handle(repeat);
    EXPECT_EQ(frame().keyNameDown, "");
    input.handle(key(true, SDLK_SPACE));
    EXPECT_EQ(frame().keyNameDown, "Space");
}

TEST_F(SdlInputTest, LosingFocusReleasesEverything) {
    input.handle(mouseButton(true, 10, 10));
    input.handle(key(true, SDLK_RIGHT));
    frame();
    // No release events follow here, so the next poll alone must report the pointer's release and
    // drop the held key.
    input.releaseAll();
    engine::InputState s = frame();
    EXPECT_FALSE(s.pointerHeld);
    EXPECT_TRUE(s.pointerReleased);
    EXPECT_FALSE(s.keyHeld[size_t(Key::Right)]);
}

}  // namespace
