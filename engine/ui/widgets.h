#pragma once
// UI widgets as data the game writes and a UI renderer draws: rectangles, text, images and
// canvas groups. Positions are in UI units of a 1080-wide reference canvas (layout.h). The
// interactive widgets are in button.h, slider.h and scroll_rect.h.

#include "engine/engine.h"

#include <string>

namespace engine::ui {

/// Rectangle of a widget relative to its parent's rectangle. The transform's local x and y
/// are added to `anchoredPosition` (so position tweens move widgets) and its local scale
/// scales the widget about its pivot.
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

enum class TextAlignment { Left, Center, Right };
ENGINE_ENUM_NAMES(TextAlignment, "Left", "Center", "Right")

enum class FontStyle { Normal, Bold };
ENGINE_ENUM_NAMES(FontStyle, "Normal", "Bold")

/// UTF-8 text in the widget's rectangle: "\n" starts a new line, each line is aligned
/// across the rectangle and the block is centred on its height. Under no canvas it is a
/// 3D text at its object's place. Text never takes pointer hits.
class Text : public Component {
public:
    std::string text;
    Color color = Color::white();
    /// Height of a line in UI units.
    float fontSize = 40.f;
    TextAlignment alignment = TextAlignment::Center;
    FontStyle fontStyle = FontStyle::Normal;

    void visitFields(FieldVisitor& v) override {
        v.field("text", text);
        v.field("color", color);
        v.field("fontSize", fontSize);
        v.field("alignment", alignment);
        v.field("fontStyle", fontStyle);
    }
};

enum class ImageType { Simple, Filled };
ENGINE_ENUM_NAMES(ImageType, "Simple", "Filled")

/// How a filled image is cut: along x from its origin edge, or as a pie from its origin
/// direction.
enum class FillMethod { Horizontal, Radial360 };
ENGINE_ENUM_NAMES(FillMethod, "Horizontal", "Radial360")

/// Where the fill starts: Horizontal uses Left or Right; Radial360 the direction from the
/// centre (Bottom, Right, Top or Left).
enum class FillOrigin { Left, Right, Bottom, Top };
ENGINE_ENUM_NAMES(FillOrigin, "Left", "Right", "Bottom", "Top")

class Image : public Component {
public:
    /// Resource path of a PNG picture ("Skins/Preview/Bulldog" is
    /// content/Skins/Preview/Bulldog.png), stretched over the rectangle and tinted by
    /// `color`; empty draws a plain rectangle of `color`.
    std::string sprite;
    Color color = Color::white();
    ImageType imageType = ImageType::Simple;
    /// Filled images: the part drawn, 0 to 1.
    float fillAmount = 1.f;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    /// Radial fills: clockwise from the origin (else counter-clockwise).
    bool fillClockwise = true;
    /// Rounded corners, in UI units; half the shorter side draws a pill or a circle.
    float cornerRadius = 0.f;
    /// Whether the image takes pointer hits (and so counts as "over UI").
    bool raycastTarget = true;

    void visitFields(FieldVisitor& v) override {
        v.field("sprite", sprite);
        v.field("color", color);
        v.field("imageType", imageType);
        v.field("fillAmount", fillAmount);
        v.field("fillMethod", fillMethod);
        v.field("fillOrigin", fillOrigin);
        v.field("fillClockwise", fillClockwise);
        v.field("cornerRadius", cornerRadius);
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

}  // namespace engine::ui
