#pragma once
// Player input from the page: touch is the primary pointer (the first finger down drags and
// taps, every finger is a touch), the mouse stands in for it on a computer, and the keys are
// the desktop's: the player's choices for left, right, jump and pause (the arrow keys, space
// and P unless rebound), the up and down arrows, escape and enter. Each key pressed is also
// named for a key choice. Positions arrive in CSS pixels of the canvas and become picture
// pixels with the origin at the bottom left. Presses shorter than a frame are still seen for
// one frame.

#include "engine/input.h"
#include "engine/pointer_events.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

class WebInput final : public engine::InputSource {
public:
    /// Listens on the canvas (pointer) and the window (keys).
    explicit WebInput(const char* canvasSelector);
    ~WebInput() override;
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    /// Sizes for turning CSS positions into picture pixels, and the safe area in pixels.
    void setSizes(engine::Vec2 css, engine::Vec2 drawable, float dpi, engine::Vec4 safeArea);
    /// Releases everything held (the page went away or lost focus).
    void releaseAll();
    /// While held, key presses are taken from the page but do not reach the game.
    void holdKeys(bool held) { keysHeld_ = held; }

    void poll(engine::InputState& state) override;

    // From the page's events.
    void fingerDown(int id, engine::Vec2 css);
    void fingerMoved(int id, engine::Vec2 css);
    void fingerUp(int id, engine::Vec2 css);
    void mouseDown(engine::Vec2 css);
    void mouseMoved(engine::Vec2 css);
    void mouseUp(engine::Vec2 css);
    /// A keyboard event's `key` and `code`; true when the key is one of the game's.
    bool key(std::string_view key, std::string_view code, bool down, bool repeat);

private:
    using Keys = std::array<bool, size_t(engine::Key::Count)>;
    engine::Vec2 toPixels(engine::Vec2 css) const;
    bool keyOf(const std::string& name, engine::Key& out) const;

    const char* canvas_;
    engine::Vec2 css_{1.f};
    engine::Vec2 drawable_{1.f};
    float dpi_ = 96.f;
    engine::Vec4 safeArea_{0.f};

    engine::PointerEvents pointers_;

    bool keysHeld_ = false;
    engine::KeyBindings bindings_;
    std::string nameDown_;
    Keys keys_{};
    Keys pressed_{};
};

}  // namespace platform::web
