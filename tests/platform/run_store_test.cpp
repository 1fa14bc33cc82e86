/*
 * Opens runs with and without a database path and checks which values outlive them. The first run
 * of each test sits in a block, so it is destroyed before the next one looks for its value. TMPDIR
 * points at an empty folder meanwhile, where a stray file would show.
 */
#include "platform/headless/run_store.h"

#include "platform/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(RunStore, AThrowawayStoreTouchesNoFileAndForgetsEverything) {
    testing_support::TempDir dir;
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied at once, since setenv() may invalidate the pointer from getenv().
    const std::string saved = oldTmp ? oldTmp : "";
    setenv("TMPDIR", dir.path().c_str(), 1);
    {
        platform::headless::RunStore run;
        EXPECT_TRUE(run.folder().empty());
        run.store().setInt("CCPA", 1);
        EXPECT_EQ(run.store().getInt("CCPA", 0), 1);
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
    platform::headless::RunStore next;
    EXPECT_FALSE(next.store().hasKey("CCPA"));
    if (oldTmp)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST(RunStore, GivenDatabaseStays) {
    testing_support::TempDir dir;
    const auto file = dir / "saves" / "run.db";
    {
        platform::headless::RunStore run(file);
        EXPECT_EQ(run.folder(), file.parent_path());
        run.store().setInt("CCPA", 1);
    }
    platform::headless::RunStore again(file);
    EXPECT_EQ(again.store().getInt("CCPA", 0), 1);
}
