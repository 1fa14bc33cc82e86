// The flight of an air line and of the bonus flight: along the straight line between its ends,
// raised by its height profile; the ground track stops at the ends, the height does not.

#include "track/flight_arc.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

// A hill: 0 at both ends, 1 at the middle.
const engine::FloatCurve kArcHill{{{0.f, 0.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}};

struct ArcCase {
    const char* name;
    Vec3 from, to;
    float t;
    float height;
    Vec3 expected;
};

class FlightArc : public ::testing::TestWithParam<ArcCase> {};

TEST_P(FlightArc, FollowsTheLineRaisedByItsProfile) {
    const ArcCase& c = GetParam();
    const Vec3 p = FlightArcPoint(c.from, c.to, c.t, c.height, kArcHill);
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Points, FlightArc,
    ::testing::Values(
        ArcCase{"TakeOff", {0, 0, 0}, {0, 0, 100}, 0.f, 3.f, {0, 0, 0}},
        ArcCase{"TopOfTheHill", {0, 0, 0}, {0, 0, 100}, 0.5f, 3.f, {0, 3, 50}},
        ArcCase{"Landing", {0, 0, 0}, {0, 0, 100}, 1.f, 3.f, {0, 0, 100}},
        // Landing lower: half the drop at the middle, under the hill's top.
        ArcCase{"DescendingMiddle", {0, 20, 0}, {40, 10, 0}, 0.5f, 3.f, {20, 18, 0}},
        // Beyond the ends the ground track holds while the height runs on along the line (the
        // hill's end keys hold their value, 0).
        ArcCase{"Overshoot", {0, 20, 0}, {0, 10, 100}, 1.5f, 3.f, {0, 5, 100}},
        ArcCase{"BeforeTakeOff", {0, 20, 0}, {0, 10, 100}, -0.5f, 3.f, {0, 25, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
