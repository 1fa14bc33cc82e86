#include "platform/headless/run_store.h"

#include "platform/temp_dir.h"

#include <gtest/gtest.h>

TEST(RunStore, FreshTemporaryDatabaseGoesAwayAfterTheRun) {
    std::filesystem::path folder;
    {
        platform::headless::RunStore run;
        folder = run.folder();
        EXPECT_FALSE(run.store().hasKey("user.dat"));
        run.store().setInt("CCPA", 1);
        EXPECT_TRUE(std::filesystem::exists(folder / platform::kStoreFileName));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    platform::headless::RunStore next;
    EXPECT_NE(next.folder(), folder);
    EXPECT_FALSE(next.store().hasKey("CCPA"));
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
