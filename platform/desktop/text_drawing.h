#pragma once
// Lines of text centred on a point as a block, each line aligned on its own.

#include "platform/desktop/font.h"
#include "platform/desktop/quad_batch.h"

#include <string_view>

namespace platform::desktop {

struct TextStyle {
    float size = 40.f;          // height of a line, in the batch's units
    engine::Color color = engine::Color::white();
    float outline = 0.f;        // rim width as a fraction of the size
    float wrapWidth = 0.f;      // 0: no wrapping
    /// Where each line sits in a box `wrapWidth` wide around the centre: -1 left, 0 centred,
    /// 1 right.
    float align = 0.f;
};

void drawText(QuadBatch& batch, const Font& font, std::string_view text, engine::Vec2 centre,
              const TextStyle& style);

}  // namespace platform::desktop
