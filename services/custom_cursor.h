#pragma once
// A pointer of the game's own: the system's pointer is hidden while this lives and the
// `customCursor` picture follows the pointer, so that it shows in recordings and pictures of
// the screen too.

#include "engine/engine.h"

class CustomCursor : public engine::Component {
public:
    /// The picture (a widget on a canvas) whose pivot follows the pointer.
    engine::Ref<engine::GameObject> customCursor;

    void visitFields(engine::FieldVisitor& v) override { v.field("customCursor", customCursor); }

    // Late, so that it follows the pointer of this frame after everything else moved.
    void onLateFrame() override;

protected:
    void onCreate() override;
    void onDestroy() override;
};
