// The console gets errors in every mode: quiet keeps only information and warnings off it.

#include "engine/log.h"

#include <gtest/gtest.h>

TEST(LogConsole, QuietKeepsErrorsOnTheConsole) {
    engine::log::setQuiet(true);
    testing::internal::CaptureStderr();
    engine::log::info("an info line");
    engine::log::warn("a warning line");
    engine::log::error("an error line");
    std::string err = testing::internal::GetCapturedStderr();
    engine::log::setQuiet(false);
    EXPECT_EQ(err.find("an info line"), std::string::npos);
    EXPECT_EQ(err.find("a warning line"), std::string::npos);
    EXPECT_NE(err.find("an error line"), std::string::npos);
}
