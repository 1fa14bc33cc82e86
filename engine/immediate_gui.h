#pragma once
// The immediate-mode debug overlay: components that draw on it are asked, once a drawn
// frame, to lay out their labels and buttons anew, and a button answers true in the pass in
// which it was clicked. Rectangles are in pixels from the top left of the screen, y down.
// Only a backend that shows the overlay runs the pass.

#include "engine/math.h"

#include <string_view>

namespace engine {

class World;

struct GuiRect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;
};

class ImmediateGui {
public:
    virtual ~ImmediateGui() = default;
    /// The screen in pixels.
    virtual Vec2 screenSize() const = 0;
    /// Text in a font whose line is `fontSize` pixels high.
    virtual void label(const GuiRect& rect, std::string_view text, int fontSize,
                       const Color& color) = 0;
    /// True in the pass in which the player clicked it.
    virtual bool button(const GuiRect& rect, std::string_view text, int fontSize) = 0;
};

/// Implemented by components that draw on the overlay.
class GuiClient {
public:
    virtual void onGui(ImmediateGui& gui) = 0;

protected:
    ~GuiClient() = default;
};

/// One pass: every active and enabled component of the live scenes that draws on the
/// overlay, in the order of the scenes and their objects. Survives clients that load scenes
/// or destroy objects.
void runGuiPass(World& world, ImmediateGui& gui);

}  // namespace engine
