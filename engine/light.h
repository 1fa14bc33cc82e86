#pragma once
// A directional light: it shines along its object's forward axis. The ambient light that
// fills the shadows lives in the global render settings.

#include "engine/engine.h"

namespace engine {

class Light : public Component {
public:
    Color color{1.f, 0.96f, 0.9f, 1.f};
    float intensity = 1.f;

    /// The first active light of the loaded scenes, or null.
    static Light* main();
    Vec3 direction() const { return transform().forward(); }

    void visitFields(FieldVisitor& v) override {
        v.field("color", color);
        v.field("intensity", intensity);
    }
};

}  // namespace engine
