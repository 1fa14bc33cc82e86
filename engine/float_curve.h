#pragma once
// A keyframed float curve as artists draw them: cubic Hermite between keys, held flat at the
// first and last key's value outside them. Loads from resources as
// {"keys": [{"time": .., "value": .., "inTangent": .., "outTangent": ..}, ...]}.

#include "engine/fields.h"

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    /// Slope arriving at the key (used by the span that ends here).
    float inTangent = 0.f;
    /// Slope leaving the key (used by the span that starts here).
    float outTangent = 0.f;

    void visitFields(FieldVisitor& v) {
        v.field("time", time);
        v.field("value", value);
        v.field("inTangent", inTangent);
        v.field("outTangent", outTangent);
    }
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

struct FloatCurve {
    /// In time order.
    std::vector<Keyframe> keys;

    /// 0 without keys; the value of the only key with one; clamped outside the keys.
    float Evaluate(float time) const;

    /// A flat curve at `value` from `timeStart` to `timeEnd`.
    static FloatCurve Constant(float timeStart, float timeEnd, float value);

    void visitFields(FieldVisitor& v) { v.field("keys", keys); }
    friend bool operator==(const FloatCurve&, const FloatCurve&) = default;
};

}  // namespace engine
