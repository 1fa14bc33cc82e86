#pragma once
// Player input from SDL events: the mouse is the primary pointer (a held button drags), touch
// fingers are touches and the first one also drives the pointer, the keys the player chose
// (the arrow keys, space and P unless rebound) steer, jump and pause, Escape pauses too, and
// a game controller (through SDL's controller mappings) steers with its stick or d-pad,
// jumps and confirms with its south button and pauses with its start button. Presses
// shorter than a frame are still seen for one frame.

#include "engine/input.h"
#include "engine/pointer_events.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace platform::desktop {

class SdlInput final : public engine::InputSource {
public:
    SdlInput();
    ~SdlInput() override;
    /// Takes one input event; other events are ignored.
    void handle(const SDL_Event& event);
    /// Sizes for turning window positions into picture pixels (origin bottom left).
    void setSizes(engine::Vec2 window, engine::Vec2 drawable, float dpi);
    /// Releases everything held (the window lost focus).
    void releaseAll();

    void poll(engine::InputState& state) override;

private:
    using Keys = std::array<bool, size_t(engine::Key::Count)>;
    /// Takes the player's key choices; a name that is no key here keeps that key's default.
    void rebind(const engine::KeyBindings& bindings);
    bool keyOf(int32_t code, engine::Key& out) const;
    engine::Vec2 toPixels(float x, float y) const;
    void setKey(engine::Key key, bool down, Keys& held);
    void openController(int index);
    void stickKeys();

    engine::Vec2 window_{1.f};
    engine::Vec2 drawable_{1.f};
    float dpi_ = 96.f;

    engine::PointerEvents pointers_;

    engine::KeyBindings bindings_;
    std::array<int32_t, size_t(engine::BoundKey::Count)> boundCodes_{};
    std::string nameDown_;
    Keys keyboard_{};
    Keys pad_{};
    Keys stick_{};
    Keys pressed_{};
    std::vector<_SDL_GameController*> controllers_;
    bool controllerSubsystem_ = false;
    float stickX_ = 0.f;
    float stickY_ = 0.f;
};

}  // namespace platform::desktop
