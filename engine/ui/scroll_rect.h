#pragma once
// A horizontal scroll view: its own rectangle is the viewport, `content` the wider rectangle
// that slides inside it. The pointer drags the content (pointer_dispatch.h); released, it
// glides on with its velocity, slowing by `decelerationRate` per second, and it never leaves
// the viewport's edges.

#include "engine/handlers.h"
#include "engine/ui/widgets.h"

namespace engine::ui {

class ScrollRect : public Component {
public:
    Ref<UIRect> content;
    bool inertia = true;
    /// Fraction of the velocity kept after one second of gliding.
    float decelerationRate = 0.135f;
    /// Called with the horizontal normalised position whenever it changes.
    HandlerList onValueChanged;
    /// How fast the content moves, in UI units of the content's parent per second.
    Vec2 velocity{0.f};

    /// 0 with the content's left edge at the viewport's left edge, 1 with the right edges
    /// together; 0 when the content is not wider than the viewport.
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float position);
    /// Width of the content, in UI units.
    float contentWidth() const;

    bool dragging() const { return dragging_; }
    void beginDrag();
    /// Moves the content with the pointer, `pixels` to the right.
    void dragBy(float pixels);
    void endDrag();

    void visitFields(FieldVisitor& v) override {
        v.field("content", content);
        v.field("inertia", inertia);
        v.field("decelerationRate", decelerationRate);
        v.field("onValueChanged", onValueChanged.bindings);
    }

    void onLateFrame() override;

protected:
    void onDisable() override;

private:
    struct Span {
        float viewMin, viewWidth, contentMin, contentWidth, pixelsPerUnit;
    };
    bool span(Span& out) const;
    /// Moves the content by `units`, held inside the viewport; false when an edge stopped it.
    bool moveContent(float units);
    void notifyIfMoved();

    bool dragging_ = false;
    float lastContentX_ = 0.f;
    float notifiedPosition_ = -1.f;
};

}  // namespace engine::ui
