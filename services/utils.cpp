/*
 * Stateless helpers over the engine's toasts, object tree and random source.
 */
#include "services/utils.h"

#include <cmath>

namespace kestrum {

void Utils::Toast(const std::string& message) {
    engine::Engine::current().toasts().show(message);
}

void Utils::SetLayerRecursively(engine::GameObject* obj, int newLayer) {
    if (!obj) return;
    obj->walk([newLayer](engine::GameObject& o) {
        o.setLayer(newLayer);
        return true;
    });
}

int Utils::RandomSign() {
    // The draw is 0 or 1, the upper bound being left out.
    return engine::random().range(0, 2) == 0 ? -1 : 1;
}

engine::Vec2 Utils::RandomWithinTriangle(const std::array<engine::Vec2, 3>& triangle) {
    engine::Random& r = engine::random();
    float u = r.value();
    float v = r.value();
    // The square root keeps points from crowding at corner 0. With u = 0.25 and v = 0.5 the corner
    // weights are 0.5, 0.25 and 0.25, which add up to 1.
    float s = std::sqrt(u);
    return (1.f - s) * triangle[0] + s * (1.f - v) * triangle[1] + s * v * triangle[2];
}

}  // namespace kestrum
