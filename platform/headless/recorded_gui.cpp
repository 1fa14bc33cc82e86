/*
 * Records the labels and buttons of one GUI pass in drawing order and plays back a click chosen by
 * button text. A click set before pass is answered while that pass runs and dropped at its end.
 */
#include "platform/headless/recorded_gui.h"

namespace platform::headless {

void RecordedGui::label(const engine::GuiRect& rect, std::string_view text, int fontSize,
                        const engine::Color& color) {
    items.push_back({false, rect, std::string(text), fontSize, color});
}

bool RecordedGui::button(const engine::GuiRect& rect, std::string_view text, int fontSize) {
    items.push_back({true, rect, std::string(text), fontSize, engine::Color::white()});
    bool clicked = !click_.empty() && click_ == text;
    // Used up by the first match, so a second button with the same text stays unpressed.
    if (clicked) click_.clear();
    return clicked;
}

void RecordedGui::pass(engine::World& world) {
    items.clear();
    engine::runGuiPass(world, *this);
    click_.clear();
}

// The pointer leads into `items` and is good only until the next pass.
const RecordedGui::Item* RecordedGui::find(std::string_view text) const {
    for (const Item& i : items)
        if (i.text == text) return &i;
    return nullptr;
}

}  // namespace platform::headless
