/*
 * Checks the static helpers of Utils: the toast and layer helpers by the engine state they leave
 * behind, the random ones by statistics over 10,000 draws. The tolerances are about five standard
 * deviations or wider, so a correct generator hardly ever fails by chance.
 */
#include "services/utils.h"

#include "support/engine_fixture.h"

using kestrum::Utils;
using testing_support::EngineTest;

using UtilsTest = EngineTest;

TEST_F(UtilsTest, AToastGoesOnScreenForTheShortTime) {
    Utils::Toast("Thank for rating!");
    ASSERT_NE(engine->toasts().current(), nullptr);
    EXPECT_EQ(*engine->toasts().current(), "Thank for rating!");
    // No frame has run since the call, so the full 2 seconds are still left.
    EXPECT_FLOAT_EQ(engine->toasts().remaining(), 2.f);
}

TEST_F(UtilsTest, TheLayerIsSetOnTheWholeTreeInactivePartsIncluded) {
    engine::GameObject* root = make("preview");
    engine::GameObject* body = make("body", root);
    engine::GameObject* hat = make("hat", body);
    engine::GameObject* other = make("other");
    hat->setActive(false);
    Utils::SetLayerRecursively(root, 5);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(body->layer(), 5);
    EXPECT_EQ(hat->layer(), 5);
    EXPECT_EQ(other->layer(), 0);
    // A null root must be accepted without a crash.
    Utils::SetLayerRecursively(nullptr, 5);
}

TEST_F(UtilsTest, RandomSignIsMinusOrPlusOneInEqualShares) {
    int plus = 0;
    const int draws = 10000;
    for (int i = 0; i < draws; ++i) {
        int s = Utils::RandomSign();
        ASSERT_TRUE(s == -1 || s == 1) << s;
        plus += s == 1;
    }
    // Five standard deviations of a fair coin over 10,000 draws is 250.
    EXPECT_NEAR(plus, draws / 2, 250);
}

TEST_F(UtilsTest, PointsWithinATriangleStayInsideAndSpreadEvenly) {
    const std::array<engine::Vec2, 3> t{engine::Vec2{-2.f, 1.f}, engine::Vec2{4.f, 0.f},
                                        engine::Vec2{1.f, 5.f}};
    auto cross = [](engine::Vec2 a, engine::Vec2 b, engine::Vec2 p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    // Twice the signed area, here 6 * 4 + 1 * 3 = 27. Multiplying the edge tests by it makes them
    // hold for either winding of the corners.
    const float area2 = cross(t[0], t[1], t[2]);
    const int draws = 10000;
    engine::Vec2 sum{0.f};
    int nearFirstCorner = 0;
    for (int i = 0; i < draws; ++i) {
        engine::Vec2 p = Utils::RandomWithinTriangle(t);
        // Inside: on the same side of every edge as the triangle itself (with rounding).
        ASSERT_GE(cross(t[0], t[1], p) * area2, -1e-3f) << p.x << ", " << p.y;
        ASSERT_GE(cross(t[1], t[2], p) * area2, -1e-3f) << p.x << ", " << p.y;
        ASSERT_GE(cross(t[2], t[0], p) * area2, -1e-3f) << p.x << ", " << p.y;
        sum += p;
        // The part of the triangle nearer T0 than the midpoints of its two edges holds a
        // quarter of its area.
        float w0 = cross(t[1], t[2], p) / area2;
        nearFirstCorner += w0 > 0.5f;
    }
    engine::Vec2 centroid = (t[0] + t[1] + t[2]) / 3.f;
    // The centroid is (1, 2). A right mean does not prove an even spread: three random weights
    // scaled to sum to 1 also average there, but would put about 1,667 points near T0 instead of
    // 2,500. The count below catches that.
    EXPECT_NEAR(sum.x / draws, centroid.x, 0.05f);
    EXPECT_NEAR(sum.y / draws, centroid.y, 0.05f);
    EXPECT_NEAR(nearFirstCorner, draws / 4, 220);
}
