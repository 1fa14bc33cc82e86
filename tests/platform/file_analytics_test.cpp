/*
 * Sends events through FileAnalytics and reads back the JSON lines it appends, one object to a
 * line. The first test puts a single instance in all three analytics slots of the engine and goes
 * through the game's own Analytics, so the service field tells the lines apart. The others cover a
 * path that cannot be opened, a pipe, and no path at all.
 */
#include "platform/desktop/file_analytics.h"
#include "services/analytics.h"
#include "support/engine_fixture.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace {

// Parsing throws on a line that is not whole JSON, which fails the test.
std::vector<nlohmann::json> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> out;
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(FileAnalytics, EveryServiceAppendsOneJsonLinePerEvent) {
    testing_support::TempContent folder;
    auto file = folder.root() / "data" / "analytics.jsonl";
    platform::desktop::FileAnalytics analytics(file);
    platform::headless::HeadlessPlatform p;
    engine::Services services = p.services();
    services.engineAnalytics = &analytics;
    services.servicesAnalytics = &analytics;
    services.appAnalytics = &analytics;
    engine::Engine e(services);
    e.world().createObject("signIn")->addComponent<AnalyticsSignInHandler>();
    Analytics::Instance()->LogEvent(" before ");  // the app SDK is not ready yet
    e.run(3);
    Analytics::Instance()->LogEvent("win_4", "stars", "3");
    Analytics::Instance()->LogEvent(" after ");
    analytics.customData("Ad_Miss_False", {});

    // The writer is still alive here, so the lines must already have reached the file.
    auto got = lines(file);
    // " before " gives one line, as does win_4 with its parameter. " after " gives two: the
    // engine's keeps the spaces, the app's has them trimmed. The direct customData() call is the
    // fifth.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0]["service"], "engine");
    EXPECT_EQ(got[0]["name"], " before ");
    EXPECT_EQ(got[1]["parameters"]["stars"], "3");
    EXPECT_EQ(got[2]["name"], " after ");
    EXPECT_EQ(got[3]["service"], "app");
    EXPECT_EQ(got[3]["name"], "after");
    EXPECT_EQ(got[4]["service"], "services");
    EXPECT_TRUE(got[4]["time"].is_number());
}

TEST(FileAnalytics, AFileThatCannotBeOpenedDropsEventsAndSaysSo) {
    engine::log::Capture logs;
    // Nothing can be created under /proc, not even by root.
    platform::desktop::FileAnalytics analytics("/proc/no-such-place/analytics.jsonl");
    analytics.customEvent("x", {});
    EXPECT_EQ(logs.count(engine::log::Level::Error, "cannot be opened"), 1);
}

TEST(FileAnalytics, APipeInPlaceOfTheFileIsRefusedWithoutAWait) {
    // Opening a pipe to write waits for a reader that never comes.
    testing_support::TempContent folder;
    auto file = folder.root() / "analytics.jsonl";
    mkfifo(file.c_str(), 0644);
    engine::log::Capture logs;
    platform::desktop::FileAnalytics analytics(file);
    analytics.customEvent("x", {});
    EXPECT_EQ(logs.count(engine::log::Level::Error, "cannot be opened"), 1);
}

TEST(FileAnalytics, WithoutAFileTheEventsAreKeptNowhere) {
    testing_support::TempContent here;
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(here.root());
    engine::log::Capture logs;
    {
        platform::desktop::FileAnalytics analytics({});
        analytics.customEvent("x", {});
    }
    std::filesystem::current_path(was);
    EXPECT_TRUE(std::filesystem::is_empty(here.root()));
    // Having no file is a valid choice, so unlike a file that fails to open it logs no error.
    EXPECT_TRUE(logs.entries().empty());
}

}  // namespace
