#pragma once
// The toast on the desktop: the engine's current message in a dark rounded box low on the
// screen, fading out over its last moments.

#include "engine/toasts.h"
#include "platform/desktop/font.h"
#include "platform/desktop/quad_batch.h"

#include <vector>

namespace platform::desktop {

class ToastDrawing {
public:
    explicit ToastDrawing(const Font& font) : font_(font) {}
    /// Draws the current toast, if any, over a picture of `size` pixels.
    void draw(QuadBatch& batch, const engine::Toasts& toasts, engine::Vec2 size);

private:
    const Font& font_;
    std::vector<Font::Line> lines_;
};

}  // namespace platform::desktop
