/*
 * Checks the easing curves against known sample points and against rules that hold across the
 * whole family. A parameterised table gives one or two values per curve; loops over the enumerator
 * values then test the end points, clamping and symmetry. The last test reads curves by name
 * through the JSON field reader, which ties content files to the enumerator names. The loops rely
 * on the order in which the enumerators are declared.
 */
#include "engine/tween/ease.h"
#include "engine/json_fields.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using engine::tween::Ease;
using engine::tween::evaluate;

// Holds only while InOutBounce is the last enumerator and the values run from 0 without gaps.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

class EaseSample : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EaseSample, MatchesTheCurve) {
    const EasePoint& s = GetParam();
    // The curve's name is added to the message, since a failed number alone would not tell which
    // curve it was.
    EXPECT_NEAR(evaluate(s.ease, s.t), s.expected, 1e-5f) << engine::enumName(s.ease);
}

// Most InOut values at 0.25 are half the In value at 0.5: InCubic gives 0.125, InOutCubic 0.0625.
// InOutBack and InOutElastic do not follow this, so their numbers cannot be derived that way.
// InOutBack dips to -0.0997, not -0.0438.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseSample,
    ::testing::Values(
        EasePoint{Ease::Linear, 0.3f, 0.3f}, EasePoint{Ease::InSine, 0.5f, 0.2928932f},
        EasePoint{Ease::OutSine, 0.5f, 0.7071068f}, EasePoint{Ease::InOutSine, 0.25f, 0.1464466f},
        EasePoint{Ease::InQuad, 0.5f, 0.25f}, EasePoint{Ease::OutQuad, 0.5f, 0.75f},
        EasePoint{Ease::InOutQuad, 0.25f, 0.125f}, EasePoint{Ease::InOutQuad, 0.75f, 0.875f},
        EasePoint{Ease::InCubic, 0.5f, 0.125f}, EasePoint{Ease::OutCubic, 0.5f, 0.875f},
        EasePoint{Ease::InOutCubic, 0.25f, 0.0625f}, EasePoint{Ease::InQuart, 0.5f, 0.0625f},
        EasePoint{Ease::OutQuart, 0.5f, 0.9375f}, EasePoint{Ease::InOutQuart, 0.25f, 0.03125f},
        EasePoint{Ease::InQuint, 0.5f, 0.03125f}, EasePoint{Ease::OutQuint, 0.5f, 0.96875f},
        EasePoint{Ease::InOutQuint, 0.25f, 0.015625f}, EasePoint{Ease::InExpo, 0.5f, 0.03125f},
        EasePoint{Ease::OutExpo, 0.5f, 0.96875f}, EasePoint{Ease::InOutExpo, 0.25f, 0.015625f},
        EasePoint{Ease::InCirc, 0.5f, 0.1339746f}, EasePoint{Ease::OutCirc, 0.5f, 0.8660254f},
        EasePoint{Ease::InOutCirc, 0.25f, 0.0669873f},
        // Back overshoots by the classic 1.70158.
        EasePoint{Ease::InBack, 0.5f, -0.0876975f}, EasePoint{Ease::OutBack, 0.5f, 1.0876975f},
        EasePoint{Ease::InOutBack, 0.25f, -0.0996818f}, EasePoint{Ease::InElastic, 0.5f, -0.015625f},
        EasePoint{Ease::OutElastic, 0.5f, 1.015625f}, EasePoint{Ease::InOutElastic, 0.25f, 0.0119694f},
        EasePoint{Ease::InBounce, 0.5f, 0.234375f}, EasePoint{Ease::OutBounce, 0.5f, 0.765625f},
        EasePoint{Ease::InOutBounce, 0.25f, 0.1171875f}));

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (int i = 0; i < kEaseCount; ++i) {
        auto e = static_cast<Ease>(i);
        SCOPED_TRACE(engine::enumName(e));
        // Exact equality matters at the ends: a bare 2^(10(t-1)) would leave about 0.001 at t = 0,
        // and a tween would then not start or finish on its values.
        EXPECT_EQ(evaluate(e, 0.f), 0.f);
        EXPECT_EQ(evaluate(e, 1.f), 1.f);
        EXPECT_EQ(evaluate(e, -0.5f), 0.f);
        EXPECT_EQ(evaluate(e, 1.5f), 1.f);
    }
}

TEST(Ease, OutCurvesMirrorInCurvesAndInOutCurvesAreSymmetric) {
    // Linear, then (In, Out, InOut) triples in declaration order.
    for (int i = 1; i + 2 < kEaseCount + 1; i += 3) {
        auto in = static_cast<Ease>(i), out = static_cast<Ease>(i + 1),
             inOut = static_cast<Ease>(i + 2);
        SCOPED_TRACE(engine::enumName(in));
        for (float t : {0.1f, 0.35f, 0.6f, 0.9f}) {
            // For the quadratic pair at t = 0.1, In(0.9) = 0.81, so Out(0.1) must be 0.19.
            EXPECT_NEAR(evaluate(out, t), 1.f - evaluate(in, 1.f - t), 1e-5f);
            // Half-turn symmetry about (0.5, 0.5): InOutQuad gives 0.02 at 0.1 and 0.98 at 0.9.
            EXPECT_NEAR(evaluate(inOut, t), 1.f - evaluate(inOut, 1.f - t), 1e-5f);
        }
    }
}

// The smallest record with an ease field; the reader fills it through visitFields as it visits the
// key "ease".
struct EaseRecord {
    Ease ease = engine::tween::kDefaultEase;
    void visitFields(engine::FieldVisitor& v) { v.field("ease", ease); }
};

TEST(Ease, ContentNamesCurvesByTheirEnumeratorNames) {
    EXPECT_EQ(enumNames(Ease{}).size(), size_t(kEaseCount));
    const std::pair<const char*, Ease> cases[] = {
        {"Linear", Ease::Linear},       {"InOutSine", Ease::InOutSine},
        {"OutQuad", Ease::OutQuad},     {"InCubic", Ease::InCubic},
        {"OutQuart", Ease::OutQuart},   {"InOutQuint", Ease::InOutQuint},
        {"InExpo", Ease::InExpo},       {"OutCirc", Ease::OutCirc},
        {"OutBack", Ease::OutBack},     {"InOutBack", Ease::InOutBack},
        {"InElastic", Ease::InElastic}, {"InOutBounce", Ease::InOutBounce},
    };
    for (const auto& [name, ease] : cases) {
        nlohmann::json json = {{"ease", name}};
        // A new record per case, so a value read earlier cannot pass for this one.
        EaseRecord r;
        engine::JsonFieldReader reader(json, nullptr, "test");
        r.visitFields(reader);
        EXPECT_EQ(r.ease, ease) << name;
    }
}

}  // namespace
