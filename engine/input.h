#pragma once
// Player input for one frame: the primary pointer, touches and the keys the game reads.
// Screen positions are pixels with the origin at the bottom left.

#include "engine/math.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace engine {

/// The keys the game reads. Space is the jump; Pause is the key the player chose for it.
enum class Key : uint8_t { Left, Right, Up, Down, Space, Escape, Enter, Pause, Count };

/// The keys a player may move to another key of the keyboard.
enum class BoundKey : uint8_t { Left, Right, Jump, Pause, Count };

/// The keyboard key of each key that can be rebound, by the name the backend gives it
/// ("Left", "Space", "P").
struct KeyBindings {
    std::array<std::string, size_t(BoundKey::Count)> names{"Left", "Right", "Space", "P"};

    const std::string& operator[](BoundKey b) const { return names[size_t(b)]; }
    std::string& operator[](BoundKey b) { return names[size_t(b)]; }
    /// The game's key that a bound key works.
    static constexpr Key keyOf(BoundKey b) {
        constexpr std::array<Key, size_t(BoundKey::Count)> keys{Key::Left, Key::Right, Key::Space,
                                                                Key::Pause};
        return keys[size_t(b)];
    }
    friend bool operator==(const KeyBindings&, const KeyBindings&) = default;
};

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
    /// The name of a keyboard key that went down this frame, empty when none: what a key
    /// choice takes. Sources without a keyboard leave it empty.
    std::string keyNameDown;
    /// The player's key choices, set by the game; sources with a keyboard map its keys by
    /// them.
    KeyBindings keyBindings;
    Vec2 screenSize{1080.f, 1920.f};
    /// The part of the screen clear of notches and rounded corners, in pixels: x and y of
    /// its bottom-left corner, width and height. A zero size stands for the whole screen.
    Vec4 safeArea{0.f};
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
    /// Answers whether a screen position lies over a UI control.
    using OverUITest = bool (*)(void* context, Vec2 screenPosition);

    const InputState& state() const { return state_; }
    InputState& mutableState() { return state_; }

    bool pointerHeld() const { return state_.pointerHeld; }
    bool pointerPressed() const { return state_.pointerPressed; }
    bool pointerReleased() const { return state_.pointerReleased; }
    Vec2 pointerPosition() const { return state_.pointerPosition; }
    /// Touches under way, at most InputState::kMaxTouches whatever a source wrote.
    int touchCount() const { return std::clamp(state_.touchCount, 0, InputState::kMaxTouches); }
    /// The touch at `i`; a touch that is not under way reads as a default touch.
    const Touch& touch(int i) const {
        static const Touch none{};
        return i >= 0 && i < touchCount() ? state_.touches[size_t(i)] : none;
    }
    bool keyHeld(Key k) const { return k < Key::Count && state_.keyHeld[size_t(k)]; }
    bool keyDown(Key k) const { return k < Key::Count && state_.keyDown[size_t(k)]; }
    const std::string& keyNameDown() const { return state_.keyNameDown; }
    const KeyBindings& keyBindings() const { return state_.keyBindings; }
    void setKeyBindings(const KeyBindings& bindings) { state_.keyBindings = bindings; }
    Vec2 screenSize() const { return state_.screenSize; }
    /// The safe area (x, y, width, height) in pixels; the whole screen when none is known.
    Vec4 safeArea() const {
        const Vec4& a = state_.safeArea;
        return a.z > 0.f && a.w > 0.f ? a
                                      : Vec4{0.f, 0.f, state_.screenSize.x, state_.screenSize.y};
    }
    float dpi() const { return state_.dpi; }

    /// Whether the system's own pointer is drawn over the window (a game may draw its own).
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }

    /// Whether the pointer's press went to a UI widget: true from that press until the frame
    /// after its release. A pointer the UI took does not steer.
    bool pointerTakenByUI() const { return takenByUI_; }
    void setPointerTakenByUI(bool taken) { takenByUI_ = taken; }

    /// Whether a screen position lies over a UI control; answered by the UI layer.
    bool isOverUI(Vec2 screenPosition) const {
        return overUI_ ? overUI_(overUIContext_, screenPosition) : false;
    }
    void setOverUITest(OverUITest fn, void* context) {
        overUI_ = fn;
        overUIContext_ = context;
    }
    /// The test every new Input starts with (the UI layer sets it when it is linked in), so
    /// that no backend has to wire it.
    static void setDefaultOverUITest(OverUITest fn) { defaultOverUITest_ = fn; }

private:
    inline static OverUITest defaultOverUITest_ = nullptr;

    InputState state_;
    bool takenByUI_ = false;
    bool cursorVisible_ = true;
    OverUITest overUI_ = defaultOverUITest_;
    void* overUIContext_ = nullptr;
};

}  // namespace engine
