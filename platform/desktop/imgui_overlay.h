#pragma once
// The debug overlay on the desktop, drawn with Dear ImGui over the finished picture. Labels
// go straight onto the screen; each button is a small window of its own, so the overlay
// takes the pointer only over its buttons.

#include "engine/immediate_gui.h"

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;
struct ImFont;

namespace engine {
class World;
}

namespace platform::desktop {

class ImguiOverlay final : public engine::ImmediateGui {
public:
    /// Sets Dear ImGui up on the window's current OpenGL context; null (with `error`) when it
    /// cannot.
    static std::unique_ptr<ImguiOverlay> open(SDL_Window* window, std::string& error);
    ~ImguiOverlay() override;
    ImguiOverlay(const ImguiOverlay&) = delete;
    ImguiOverlay& operator=(const ImguiOverlay&) = delete;

    /// Hands an input event to the overlay; true when the overlay takes it (a press over one
    /// of its buttons, and that press's release), so the game must not.
    bool handle(const SDL_Event& event);
    /// Runs one pass of the world's overlay clients and draws it on a picture of `size`.
    void draw(engine::World& world, engine::Vec2 size);

    engine::Vec2 screenSize() const override { return size_; }
    void label(const engine::GuiRect& rect, std::string_view text, int fontSize,
               const engine::Color& color) override;
    bool button(const engine::GuiRect& rect, std::string_view text, int fontSize) override;

private:
    ImguiOverlay() = default;

    ImFont* font_ = nullptr;
    engine::Vec2 size_{0.f};
    engine::Vec2 pixelsPerPoint_{1.f};
    int buttons_ = 0;
    bool pressTaken_ = false;
};

}  // namespace platform::desktop
