/*
 * Runs an engine on headless services for three frames and checks the count.
 */
#include "engine/engine.h"
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

TEST(EngineSmoke, RunsFrames) {
    platform::headless::HeadlessPlatform p;
    engine::Engine e(p.services());
    e.run(3);
    EXPECT_EQ(e.time().frameCount(), 3);
}
