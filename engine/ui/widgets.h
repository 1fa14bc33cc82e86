#pragma once
// UI widgets as data the game writes and a UI renderer draws: rectangles, text, images,
// canvas groups and buttons. Positions are in UI units of a 1080-wide reference canvas.

#include "engine/engine.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {

/// Rectangle of a widget relative to its parent's rectangle.
class UIRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f};
    Vec2 sizeDelta{100.f, 100.f};

    void visitFields(FieldVisitor& v) override {
        v.field("anchorMin", anchorMin);
        v.field("anchorMax", anchorMax);
        v.field("pivot", pivot);
        v.field("anchoredPosition", anchoredPosition);
        v.field("sizeDelta", sizeDelta);
    }
};

class Text : public Component {
public:
    std::string text;
    Color color = Color::white();
    float fontSize = 40.f;

    void visitFields(FieldVisitor& v) override {
        v.field("text", text);
        v.field("color", color);
        v.field("fontSize", fontSize);
    }
};

enum class ImageType { Simple, Filled };
ENGINE_ENUM_NAMES(ImageType, "Simple", "Filled")

class Image : public Component {
public:
    /// Resource path of the picture ("Skins/Preview/Bulldog"); empty draws a plain rectangle.
    std::string sprite;
    Color color = Color::white();
    ImageType imageType = ImageType::Simple;
    float fillAmount = 1.f;
    /// Whether the image takes pointer hits (and so counts as "over UI").
    bool raycastTarget = true;

    void visitFields(FieldVisitor& v) override {
        v.field("sprite", sprite);
        v.field("color", color);
        v.field("imageType", imageType);
        v.field("fillAmount", fillAmount);
        v.field("raycastTarget", raycastTarget);
    }
};

/// Fades and blocks a whole subtree of widgets.
class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    void visitFields(FieldVisitor& v) override {
        v.field("alpha", alpha);
        v.field("interactable", interactable);
        v.field("blocksRaycasts", blocksRaycasts);
    }
};

/// A clickable widget. Its click handlers are bound by the screen controllers in code.
class Button : public Component {
public:
    bool interactable = true;

    void addClickHandler(std::function<void()> fn) { onClick_.push_back(std::move(fn)); }
    void clearClickHandlers() { onClick_.clear(); }
    /// Runs the handlers when the button is interactable, active and enabled.
    bool click();

    void visitFields(FieldVisitor& v) override { v.field("interactable", interactable); }

private:
    std::vector<std::function<void()>> onClick_;
};

}  // namespace engine::ui
