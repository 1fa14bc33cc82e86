// The failure rule: a failing piece is reported in its place's way and the caller goes on.

#include "engine/guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using engine::log::Level;

TEST(FailureRule, GuardedLogsThePlaceAndTheFailureAsAnErrorAndGoesOn) {
    // Has to exist before the guarded calls, so that what they log is captured.
    engine::log::Capture logs;
    // Returns to its caller instead of throwing on.
    EXPECT_FALSE(engine::guarded("Delayed call", [] { throw std::runtime_error("no target"); }));
    EXPECT_EQ(logs.count(Level::Error, "Delayed call failed: no target"), 1);
    EXPECT_TRUE(engine::guarded("Delayed call", [] {}));
    // Still the one entry of the failing call above, so the second call added none.
    EXPECT_EQ(logs.entries().size(), 1u) << "a call that works says nothing";
}

TEST(FailureRule, AFailureThatIsNoExceptionIsStillReported) {
    engine::log::Capture logs;
    // An int has no what() to quote, so the entry carries a fixed text in its place.
    EXPECT_FALSE(engine::guarded("Handler", [] { throw 42; }));
    EXPECT_EQ(logs.count(Level::Error, "Handler failed: an unknown failure"), 1);
}

TEST(FailureRule, AttemptHandsTheDescriptionToThePlacesOwnReport) {
    std::string reported;
    // The assignment copies the characters into a string, so the view need not outlive the
    // callback.
    EXPECT_FALSE(engine::attempt([] { throw std::logic_error("network 2 is missing"); },
                                 [&](std::string_view what) { reported = what; }));
    EXPECT_EQ(reported, "network 2 is missing");
    // A marker shows whether the callback ran at all, even if it were handed an empty description.
    reported = "untouched";
    EXPECT_TRUE(engine::attempt([] {}, [&](std::string_view what) { reported = what; }));
    EXPECT_EQ(reported, "untouched");
}

TEST(FailureRule, QuietlyDropsTheFailureWithoutAWord) {
    engine::log::Capture logs;
    // The caller still learns of the failure from the false result; only the log stays empty.
    EXPECT_FALSE(engine::quietly([] { throw std::runtime_error("service down"); }));
    EXPECT_TRUE(logs.entries().empty());
}

}  // namespace
