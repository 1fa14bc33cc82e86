/*
 * Gathers SDL events between frames and hands them to the engine as one input state. handle takes
 * the events one by one: mouse and touch go to the pointer tracker, while keyboard, controller
 * buttons and stick keep separate sets of held keys, so that letting go of one does not release
 * another. New presses are also latched in a shared set until poll merges everything into the
 * state and clears the latches. Events of a frame therefore belong before its poll, and setSizes
 * before any pointer event that is to be scaled correctly.
 */
#include "platform/desktop/sdl_input.h"

#include "engine/log.h"

#include <SDL.h>

#include <algorithm>

namespace platform::desktop {

using engine::Key;

namespace {

// A share of full deflection: 0.35 * 32767 is about 11468.5, so a raw axis value of 11469 counts
// as a direction and 11468 does not.
constexpr float kStickDeadZone = 0.35f;

// Indexed by the enum's value, so the order here must match BoundKey. The names appear in the
// rebinding warning.
const char* boundKeyName(engine::BoundKey b) {
    constexpr const char* names[] = {"left", "right", "jump", "pause"};
    return names[size_t(b)];
}

}  // namespace

SdlInput::SdlInput() {
    // Fills the key codes from the initial bindings, so that keyOf works before the first poll.
    rebind(bindings_);
    // Game controllers, whichever way the video was started; the devices already there
    // arrive as added devices with the first events.
    controllerSubsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Not fatal: keyboard, mouse and touch work without it, and the flag keeps the destructor from
    // quitting a subsystem that was not started here.
    if (!controllerSubsystem_) engine::log::warn("No game controllers: {}", SDL_GetError());
}

void SdlInput::rebind(const engine::KeyBindings& bindings) {
    const engine::KeyBindings defaults;
    // Stored as asked for, even when a name below turns out unknown. poll compares against this
    // copy, so a bad name is warned about once and not on each frame.
    bindings_ = bindings;
    for (size_t b = 0; b < boundCodes_.size(); ++b) {
        auto key = engine::BoundKey(b);
        SDL_Keycode code = SDL_GetKeyFromName(bindings[key].c_str());
        // An unknown name puts just this action back on its default key; the others keep the
        // player's choice.
        if (code == SDLK_UNKNOWN) {
            engine::log::warn("'{}' is no key of this keyboard: {} stays on {}", bindings[key],
                              boundKeyName(key), defaults[key]);
            code = SDL_GetKeyFromName(defaults[key].c_str());
        }
        boundCodes_[b] = code;
    }
    // A key held across the change would come up as another key and stay down.
    keyboard_ = {};
}

// Returns false and leaves `out` alone for a key without a meaning. If two actions share a code,
// the one with the lower BoundKey value wins.
bool SdlInput::keyOf(int32_t code, Key& out) const {
    // The player's choices come first: a key chosen for the jump is the jump, whatever else
    // it stood for.
    for (size_t b = 0; b < boundCodes_.size(); ++b)
        if (boundCodes_[b] == code) {
            out = engine::KeyBindings::keyOf(engine::BoundKey(b));
            return true;
        }
    // Fixed meanings for keys the player has not claimed. With the jump bound to the up arrow, the
    // loop above has already returned and the arrow no longer gives Key::Up.
    switch (code) {
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        case SDLK_ESCAPE:
            out = Key::Escape;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = Key::Enter;
            return true;
        default:
            return false;
    }
}

// The controllers have to be closed while their subsystem is still running.
SdlInput::~SdlInput() {
    for (auto* c : controllers_) SDL_GameControllerClose(c);
    if (controllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::setSizes(engine::Vec2 window, engine::Vec2 drawable, float dpi) {
    // At least 1 on both axes, because toPixels divides by the window size.
    window_ = glm::max(window, engine::Vec2(1.f));
    drawable_ = glm::max(drawable, engine::Vec2(1.f));
    dpi_ = dpi;
}

// Goes from window units with y down to drawable pixels with y up. With a window of 800x600 and a
// drawable of 1600x1200, the point (100, 50) becomes (200, 1100).
engine::Vec2 SdlInput::toPixels(float x, float y) const {
    engine::Vec2 scale = drawable_ / window_;
    return {x * scale.x, drawable_.y - y * scale.y};
}

// `held` is the set of one source, so a press is new when that source did not hold the key yet.
// The release leaves the latch in pressed_ alone, so a tap that starts and ends between two polls
// is still seen.
void SdlInput::setKey(Key key, bool down, Keys& held) {
    if (down && !held[size_t(key)]) pressed_[size_t(key)] = true;
    held[size_t(key)] = down;
}

// Takes a device index, as the added event carries it. Joysticks that SDL has no controller
// mapping for are passed over.
void SdlInput::openController(int index) {
    if (!SDL_IsGameController(index)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(index)) controllers_.push_back(c);
}

// Sets all four directions from both axis values and leaves new presses to the caller. SDL's y
// axis grows downwards, so a negative value is Up.
void SdlInput::stickKeys() {
    stick_[size_t(Key::Left)] = stickX_ < -kStickDeadZone;
    stick_[size_t(Key::Right)] = stickX_ > kStickDeadZone;
    stick_[size_t(Key::Up)] = stickY_ < -kStickDeadZone;
    stick_[size_t(Key::Down)] = stickY_ > kStickDeadZone;
}

void SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as touches; SDL's copies of them as mouse clicks are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                pointers_.mouseDown(toPixels(float(e.button.x), float(e.button.y)));
            else
                pointers_.mouseUp(toPixels(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            pointers_.mouseMoved(toPixels(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touches as shares of the window from 0 to 1, so they scale by the drawable
            // directly. (0.25, 0.1) on 1600x1200 becomes (400, 1080).
            engine::Vec2 p = {e.tfinger.x * drawable_.x, (1.f - e.tfinger.y) * drawable_.y};
            int id = int(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                pointers_.fingerDown(id, p);
            else if (e.type == SDL_FINGERUP)
                pointers_.fingerUp(id, p);
            else
                pointers_.fingerMoved(id, p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            // Keeps the first key pressed since the last poll, including keys that mean nothing to
            // the game.
            if (e.type == SDL_KEYDOWN && nameDown_.empty())
                nameDown_ = SDL_GetKeyName(e.key.keysym.sym);
            Key k;
            if (keyOf(e.key.keysym.sym, k)) setKey(k, e.type == SDL_KEYDOWN, keyboard_);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            openController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(controllers_, [&](SDL_GameController* c) {
                // The removed event carries an instance id, unlike the added event with its device
                // index, so the open controllers are searched for it.
                bool gone = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which;
                if (gone) SDL_GameControllerClose(c);
                return gone;
            });
            // The controllers share one set of buttons and one stick, so everything is let go; a
            // button held on the unplugged one would otherwise stay down.
            pad_ = {};
            stickX_ = stickY_ = 0.f;
            stickKeys();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: setKey(Key::Left, down, pad_); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: setKey(Key::Right, down, pad_); break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: setKey(Key::Up, down, pad_); break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: setKey(Key::Down, down, pad_); break;
                case SDL_CONTROLLER_BUTTON_A:
                    setKey(Key::Space, down, pad_);
                    setKey(Key::Enter, down, pad_);
                    break;
                case SDL_CONTROLLER_BUTTON_START: setKey(Key::Pause, down, pad_); break;
                // B and Back share one entry, so letting go of either releases Escape.
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_BACK: setKey(Key::Escape, down, pad_); break;
                default: break;
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            float v = float(e.caxis.value) / 32767.f;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = v;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = v;
            // The copy shows which directions are new: moving from 0.2 to 0.5 is one press, and
            // going on to 0.9 adds none.
            Keys before = stick_;
            stickKeys();
            for (size_t k = 0; k < stick_.size(); ++k)
                if (stick_[k] && !before[k]) pressed_[k] = true;
            break;
        }
        default:
            break;
    }
}

void SdlInput::releaseAll() {
    pointers_.releaseAll();
    keyboard_ = pad_ = stick_ = {};
    // The axis values have to go too: the next movement of one axis recomputes both, and a stale x
    // would bring Left or Right back.
    stickX_ = stickY_ = 0.f;
}

void SdlInput::poll(engine::InputState& state) {
    // Comes before the held keys are written, because a rebind lets go of the keyboard.
    if (state.keyBindings != bindings_) rebind(state.keyBindings);
    state.keyNameDown = nameDown_;
    // A key name is reported to one poll and then forgotten.
    nameDown_.clear();
    state.screenSize = drawable_;
    state.dpi = dpi_;
    pointers_.writeTo(state);

    for (size_t k = 0; k < size_t(Key::Count); ++k) {
        // A latched press counts as held, so a key tapped and released between two polls is held
        // for one frame.
        state.keyHeld[k] = keyboard_[k] || pad_[k] || stick_[k] || pressed_[k];
        state.keyDown[k] = pressed_[k];
    }
    // Ends the press after this poll, so keyDown lasts one frame while keyHeld follows the
    // sources.
    pressed_ = {};
}

}  // namespace platform::desktop
