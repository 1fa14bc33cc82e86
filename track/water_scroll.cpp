/*
 * Scrolls two textures of the object's material by the running time and, while Tiling is set, lets
 * their vertical scale swing. Textures the material lacks are skipped.
 */
#include "track/water_scroll.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(WaterScroll, "WaterScroll");

void WaterScroll::visitFields(engine::FieldVisitor& v) {
    v.field("scrollSpeed", scrollSpeed);
    v.field("scrollSpeedY", scrollSpeedY);
    v.field("scrollSpeed2", scrollSpeed2);
    v.field("scrollSpeedY2", scrollSpeedY2);
    v.field("Tiling", Tiling);
    v.field("amplitudeY", amplitudeY);
    v.field("amplitudeY2", amplitudeY2);
    v.field("max", max);
}

void WaterScroll::onCreate() {
    rend = gameObject().getComponent<engine::MeshRenderer>();
    // Its own material is made with the level, not in the first frame it scrolls.
    if (rend) rend->material();
}

// Swings between max + 0.47 where the sine is 0 and 0.94 where it is 1 or -1; with max = 1 that is
// 1.47 to 0.94.
float WaterScroll::TilingAt(float amplitude) const {
    return max + 0.47f + (0.47f - max) * std::fabs(std::sin(index * amplitude));
}

void WaterScroll::onFrame() {
    if (!rend) return;
    engine::Material* m = rend->material();
    if (!m) return;
    float T = static_cast<float>(engine::time().time());
    auto main = m->textures.find("_MainTex");
    auto second = m->textures.find("_MainTex2");
    if (main != m->textures.end()) main->second.offset = {T * scrollSpeed, T * scrollSpeedY};
    if (second != m->textures.end()) second->second.offset = {T * scrollSpeed2, T * scrollSpeedY2};
    if (!Tiling) return;
    // Time adds up only while Tiling is on, so the swing resumes where it stopped.
    index += engine::time().deltaTime();
    if (main != m->textures.end()) main->second.scale = {2.f, TilingAt(amplitudeY)};
    if (second != m->textures.end()) second->second.scale = {2.f, TilingAt(amplitudeY2)};
}
