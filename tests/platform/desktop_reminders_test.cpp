/*
 * Runs the engine headless with DesktopReminders in the notification slot of its services. The
 * reminders object comes first, because its service has to be in the Services before the engine is
 * built; it is attached to that engine before the scene loads. One test passes state between two
 * launches through a folder, the other gives no folder and looks for stray files.
 */
#include "platform/desktop/desktop_reminders.h"

#include "engine/engine.h"
#include "platform/headless/headless_platform.h"
#include "platform/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using platform::desktop::DesktopReminders;

TEST(DesktopReminders, ALaunchLeavesThePlanInTheDataFolderAndTheNextOneReadsItsOpening) {
    testing_support::TempDir folder;
    platform::headless::HeadlessPlatform headless;
    // Each call builds and destroys its own reminders and engine, so what one launch leaves for
    // the next is in the folder. The check runs while both are still alive.
    auto launch = [&](std::optional<int> openedFrom, auto&& check) {
        DesktopReminders reminders(folder.path(), openedFrom, "Wealth Run", std::nullopt);
        engine::Services services = headless.services();
        services.notifications = reminders.service();
        engine::Engine e(services);
        reminders.attach(e);
        e.world().loadScene("Main");
        e.run(90);
        check(*reminders.service());
    };
    launch(std::nullopt, [&](engine::LocalNotifications& n) {
        EXPECT_FALSE(n.lastNotificationIntent());
        // Written while the game runs, not only when it ends.
        std::ifstream in(folder / DesktopReminders::kFileName);
        // With exceptions off, a missing or broken file gives a discarded value, and the assertion
        // below reports it.
        auto j = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(j.is_object());
        EXPECT_EQ(j["pending"].size(), 3u);
    });
    launch(2, [&](engine::LocalNotifications& n) {
        auto intent = n.lastNotificationIntent();
        ASSERT_TRUE(intent);
        EXPECT_EQ(intent->notification.intentData, "WakeUp_3");
    });
}

TEST(DesktopReminders, WithoutADataFolderTheyAreKeptInMemoryAndWrittenNowhere) {
    // Not even beside the program: it runs in a folder of the test's own.
    testing_support::TempDir here;
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(here.path());
    platform::headless::HeadlessPlatform headless;
    {
        DesktopReminders reminders({}, std::nullopt, "Wealth Run", std::nullopt);
        engine::Services services = headless.services();
        services.notifications = reminders.service();
        engine::Engine e(services);
        reminders.attach(e);
        e.world().loadScene("Main");
        e.run(90);
        EXPECT_EQ(static_cast<platform::desktop::FileNotifications*>(reminders.service())
                      ->pending()
                      .size(),
                  3u);
    }
    // The reminders and the engine are gone by here, so a write made on the way out would be found
    // too. The working directory belongs to the whole process and has to be put back.
    std::filesystem::current_path(was);
    EXPECT_TRUE(std::filesystem::is_empty(here.path()));
}
