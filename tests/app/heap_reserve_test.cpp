// The heap grown at start-up: a level's worth of blocks, large ones included, comes from
// its reserve rather than from more heap or mappings of their own, and freeing them gives
// nothing back to the system, so that no page of it faults in twice. Shown in a process of
// its own, whose heap is fresh as the game program's is.

#include "support/process.h"

#include <gtest/gtest.h>

namespace {

TEST(HeapReserve, ALevelsWorthOfBlocksComesFromTheReserveAndStays) {
#if defined(RUNNER_LEAK_CHECK)
    GTEST_SKIP() << "the sanitizers bring their own allocator";
#else
    testing_support::CommandRun run = testing_support::runCommand(HEAP_PROBE_BINARY);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("mapped-apart 0 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("grew 0 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("gave-back 0"), std::string::npos) << run.out;
#endif
}

}  // namespace
