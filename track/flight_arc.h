#pragma once
// The flight of an air line and of the bonus flight after the finish line: from `from` to
// `to` at fraction t of the way, `height` times `curve` above the straight line between them.
// The ground track stops at the two ends; the height goes on with t beyond them, so a flight
// that overshoots keeps falling along its line.

#include "engine/float_curve.h"
#include "engine/math.h"

#include <algorithm>

inline engine::Vec3 FlightArcPoint(const engine::Vec3& from, const engine::Vec3& to, float t,
                                   float height, const engine::FloatCurve& curve) {
    const float c = std::clamp(t, 0.f, 1.f);
    return {from.x + (to.x - from.x) * c, from.y + (to.y - from.y) * t + height * curve.Evaluate(t),
            from.z + (to.z - from.z) * c};
}
