#pragma once
// Player input for one frame: the primary pointer, touches and the keys the game reads.
// Screen positions are pixels with the origin at the bottom left.

#include "engine/math.h"

#include <array>
#include <cstdint>

namespace engine {

enum class Key : uint8_t { Left, Right, Up, Down, Space, Escape, Enter, Count };

struct Touch {
    enum class Phase : uint8_t { Began, Moved, Stationary, Ended, Canceled };
    int fingerId = 0;
    Vec2 position{0.f};
    Phase phase = Phase::Began;
};

struct InputState {
    static constexpr int kMaxTouches = 5;

    bool pointerHeld = false;
    bool pointerPressed = false;   // went down this frame
    bool pointerReleased = false;  // went up this frame
    Vec2 pointerPosition{0.f};
    std::array<Touch, kMaxTouches> touches{};
    int touchCount = 0;
    std::array<bool, size_t(Key::Count)> keyHeld{};
    std::array<bool, size_t(Key::Count)> keyDown{};  // went down this frame
    Vec2 screenSize{1080.f, 1920.f};
    float dpi = 480.f;
};

/// Fills the input state at the start of every frame (scripted headless, SDL on desktop).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void poll(InputState& state) = 0;
};

class Input {
public:
    const InputState& state() const { return state_; }
    InputState& mutableState() { return state_; }

    bool pointerHeld() const { return state_.pointerHeld; }
    bool pointerPressed() const { return state_.pointerPressed; }
    bool pointerReleased() const { return state_.pointerReleased; }
    Vec2 pointerPosition() const { return state_.pointerPosition; }
    int touchCount() const { return state_.touchCount; }
    const Touch& touch(int i) const { return state_.touches[size_t(i)]; }
    bool keyHeld(Key k) const { return state_.keyHeld[size_t(k)]; }
    bool keyDown(Key k) const { return state_.keyDown[size_t(k)]; }
    Vec2 screenSize() const { return state_.screenSize; }
    float dpi() const { return state_.dpi; }

    /// Whether a screen position lies over a UI control; answered by the UI layer.
    bool isOverUI(Vec2 screenPosition) const { return overUI_ ? overUI_(overUIContext_, screenPosition) : false; }
    void setOverUITest(bool (*fn)(void*, Vec2), void* context) {
        overUI_ = fn;
        overUIContext_ = context;
    }

private:
    InputState state_;
    bool (*overUI_)(void*, Vec2) = nullptr;
    void* overUIContext_ = nullptr;
};

}  // namespace engine
