#pragma once
// The debug overlay for headless runs: every label and button of a pass is recorded, and a
// test clicks a button by its text for the next pass.

#include "engine/immediate_gui.h"

#include <string>
#include <vector>

namespace platform::headless {

class RecordedGui final : public engine::ImmediateGui {
public:
    struct Item {
        bool isButton;
        engine::GuiRect rect;
        std::string text;
        int fontSize;
        engine::Color color;
    };

    explicit RecordedGui(engine::Vec2 screen) : screen_(screen) {}

    engine::Vec2 screenSize() const override { return screen_; }
    void label(const engine::GuiRect& rect, std::string_view text, int fontSize,
               const engine::Color& color) override;
    bool button(const engine::GuiRect& rect, std::string_view text, int fontSize) override;

    /// Runs one pass over `world`, the items of the previous pass forgotten.
    void pass(engine::World& world);
    /// The button with this text answers true in the next pass.
    void click(std::string text) { click_ = std::move(text); }
    /// An item of the last pass by its text; null when none.
    const Item* find(std::string_view text) const;

    std::vector<Item> items;

private:
    engine::Vec2 screen_;
    std::string click_;
};

}  // namespace platform::headless
