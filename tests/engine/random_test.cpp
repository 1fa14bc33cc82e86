/*
 * Checks that the random source repeats itself for equal seeds and keeps its draws within their
 * limits.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomSource, TheSameSeedGivesTheSameDraws) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        // Two seeds may agree on single draws, so one difference in a hundred is enough.
        differs |= x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomSource, DrawsStayInTheirRanges) {
    engine::Random r(7);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        // The upper end is excluded for whole numbers, so only 0, 1 and 2 can come out.
        int k = r.range(0, 3);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3);
        ++seen[k];
        float f = r.range(-0.5f, 0.5f);
        ASSERT_GE(f, -0.5f);
        ASSERT_LE(f, 0.5f);
        ASSERT_LE(glm::length(r.insideUnitCircle()), 1.f);
        ASSERT_LE(glm::length(r.insideUnitSphere()), 1.f);
        ASSERT_NEAR(glm::length(r.rotationUniform()), 1.f, 1e-5f);
    }
    // An even spread gives 1000 each, and the fixed seed makes the outcome repeatable.
    for (int k : seen) EXPECT_GT(k, 900);  // roughly uniform
    EXPECT_EQ(r.range(5, 5), 5);           // an empty range gives its start
    EXPECT_EQ(r.range(5, 2), 5);
}

}  // namespace
