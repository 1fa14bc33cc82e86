#pragma once
// Component-wise closeness of vectors, with the values printed on failure.

#include "engine/math.h"

#include <gtest/gtest.h>

namespace testing_support {

inline void expectNear(const engine::Vec3& a, const engine::Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << engine::toString(a) << " vs " << engine::toString(b);
    EXPECT_NEAR(a.y, b.y, eps) << engine::toString(a) << " vs " << engine::toString(b);
    EXPECT_NEAR(a.z, b.z, eps) << engine::toString(a) << " vs " << engine::toString(b);
}

}  // namespace testing_support
