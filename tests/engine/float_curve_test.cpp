/*
 * Checks how a FloatCurve turns keys into values. A table of curves, times and expected results
 * runs through one parameterised test, and two further tests cover a steep tangent and loading
 * from JSON. Each key lists time, value, incoming tangent and outgoing tangent, in that order.
 */
#include "engine/float_curve.h"
#include "engine/json_fields.h"
#include "engine/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::FloatCurve;
using engine::Keyframe;

struct CurveCase {
    const char* name;
    FloatCurve curve;
    float time;
    float expected;
};

const FloatCurve kRamp{{{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}}};
// Both tangents equal the slope of the chord, (2 - 0) / (1 - 0) = 2, so time 0.3 gives 0.6.
const FloatCurve kLine{{{0.f, 0.f, 2.f, 2.f}, {1.f, 2.f, 2.f, 2.f}}};
// Time 0.75 is halfway through the falling span, where flat tangents give the mean of 1 and 0,
// which is 0.5.
const FloatCurve kHill{{{0.f, 0.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}};

class FloatCurveValue : public ::testing::TestWithParam<CurveCase> {};

TEST_P(FloatCurveValue, HoldsTheEndKeysAndEasesBetweenKeysAlongTheirTangents) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FloatCurveValue,
    ::testing::Values(
        CurveCase{"NoKeys", {}, 0.3f, 0.f},
        CurveCase{"OneKeyBefore", {{{2.f, 7.f, 1.f, 1.f}}}, -5.f, 7.f},
        CurveCase{"OneKeyAfter", {{{2.f, 7.f, 1.f, 1.f}}}, 9.f, 7.f},
        CurveCase{"BeforeFirstKeyHoldsItsValue", kRamp, -1.f, 0.f},
        CurveCase{"AfterLastKeyHoldsItsValue", kRamp, 3.f, 1.f},
        CurveCase{"AtFirstKey", kRamp, 0.f, 0.f}, CurveCase{"AtLastKey", kRamp, 1.f, 1.f},
        // Flat tangents ease in and out: 3s^2 - 2s^3.
        CurveCase{"FlatTangentsQuarter", kRamp, 0.25f, 0.15625f},
        CurveCase{"FlatTangentsHalf", kRamp, 0.5f, 0.5f},
        // Tangents matching the chord give a straight line.
        CurveCase{"ChordTangentsAreLinear", kLine, 0.3f, 0.6f},
        CurveCase{"MiddleKeyExact", kHill, 0.5f, 1.f}, CurveCase{"SecondSpan", kHill, 0.75f, 0.5f},
        CurveCase{"NotANumberGivesFirstValue", kHill, std::numeric_limits<float>::quiet_NaN(), 0.f},
        CurveCase{"ConstantInside", FloatCurve::Constant(0.f, 1.f, 1.f), 0.4f, 1.f},
        CurveCase{"ConstantOutside", FloatCurve::Constant(0.f, 1.f, 1.f), 5.f, 1.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FloatCurve, TangentsShapeTheSpan) {
    // A steep leaving tangent overshoots the straight line early in the span.
    FloatCurve steep{{{0.f, 0.f, 0.f, 4.f}, {1.f, 1.f, 0.f, 0.f}}};
    // At 0.25 the leaving tangent adds 4 * (s - 2s^2 + s^3) = 0.5625 to the 0.15625 of kRamp, so
    // the margin of 0.3 is met with room to spare.
    EXPECT_GT(steep.Evaluate(0.25f), kRamp.Evaluate(0.25f) + 0.3f);
}

TEST(FloatCurve, LoadsFromJsonAndKeepsDefaultsOfBadKeys) {
    engine::log::Capture logs;
    auto j = nlohmann::json::parse(R"({"keys": [
        {"time": 0, "value": 1, "inTangent": 0, "outTangent": 0.5},
        {"time": 2, "value": "high", "outTangent": 1}]})");
    FloatCurve curve;
    engine::JsonFieldReader reader(j, nullptr, "curve");
    curve.visitFields(reader);
    // A failed size check has to end the test here, because the lines below index both keys.
    ASSERT_EQ(curve.keys.size(), 2u);
    EXPECT_EQ(curve.keys[0], (Keyframe{0.f, 1.f, 0.f, 0.5f}));
    // The text in "value" and the absent inTangent leave both fields at 0, while time 2 and
    // outTangent 1 are still read: one bad field does not cost the key its others.
    EXPECT_EQ(curve.keys[1], (Keyframe{2.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "value"), 1);
}

}  // namespace
