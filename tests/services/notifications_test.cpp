/*
 * Plays several launches of the game on one simulated device to check its reminder notifications.
 * A launch clears what an earlier one left behind, waits a second of game time and schedules three
 * reminders counted from that moment; if it was opened from a reminder, that is reported to the
 * app SDK. The store and the notification service live in the fixture while engines come and go,
 * and the clock is set for each launch. The last two tests use the desktop service, which keeps
 * its schedule in a file.
 */
#include "meta/profile.h"
#include "meta/settings.h"
#include "platform/common/sqlite_store.h"
#include "platform/desktop/file_notifications.h"
#include "platform/headless/headless_platform.h"
#include "platform/temp_dir.h"
#include "services/analytics.h"
#include "services/notification_recive_checking.h"
#include "services/reminder_plan.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::WallClock;
using platform::headless::RecordedEvent;
using std::chrono::hours;
using std::chrono::seconds;

namespace {

constexpr const char* kReminderText =
    "\xF0\x9F\x8F\xAC Rich lady wants shopping, Need more money. Open App";

/// Launches of the game on one device: the store and the notification service outlive
/// each launch, and the device's clock can be moved on between them.
class Launches : public ::testing::Test {
protected:
    void SetUp() override { platform.setStore(&store); }
    // The engine uses the services of the platform and the store, so it ends while they are still
    // there.
    void TearDown() override { engine.reset(); }

    /// A fresh start of the app at `at`, its boot scene loaded; `notifications` replaces
    /// the scripted service.
    void launch(WallClock::time_point at, engine::LocalNotifications* notifications = nullptr) {
        // The old engine ends before the clock is moved, so no two launches ever overlap.
        engine.reset();
        platform.clockStart = at;
        engine::Services services = platform.services();
        // The replacement has to be in the service table before the engine is built from it.
        if (notifications) services.notifications = notifications;
        engine = std::make_unique<engine::Engine>(services);
        engine->world().loadScene("Main");
        engine->step();  // the scene is there from the next frame on
    }
    /// Runs the frames of `s` seconds.
    void run(float s) { engine->run(int(s * 60.f + 0.5f)); }
    WallClock::time_point now() const { return engine->now(); }
    std::vector<std::string> appEvents() const {
        return platform.analytics.names(RecordedEvent::Service::App);
    }

    // The launch times below are given as offsets from this moment.
    static constexpr WallClock::time_point kDay1 =
        platform::headless::HeadlessPlatform::kDefaultClockStart;

    engine::log::Capture logs;
    platform::SqliteStore store;
    platform::headless::HeadlessPlatform platform;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace

TEST_F(Launches, ALaunchClearsTheAreaAndTheOldRemindersAndSchedulesThePlanASecondLater) {
    auto& n = platform.notifications;
    // Traces of an earlier launch: reminder 1 is still waiting and reminder 0 is already on
    // display.
    n.pending[1] = {1, "channel_id", {}};
    n.displayed.push_back({0, "channel_id", {}});

    launch(kDay1);
    engine->step();
    EXPECT_EQ(n.displayedClears, 1);
    EXPECT_TRUE(n.displayed.empty());
    // All three identifiers are cancelled, although only 1 was pending; the launch does not look
    // at what is waiting first.
    EXPECT_EQ(n.cancelled, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(n.pending.empty());

    run(0.9f);
    EXPECT_TRUE(n.pending.empty()) << "the plan waits a second of game time";
    // Two frames of the launch, 54 and these 12 make 68, just past the 60 of one second.
    run(0.2f);
    ASSERT_EQ(n.pending.size(), 3u);

    struct Expected {
        int id;
        int hours;
        const char* data;
    };
    // The hours count from the moment of scheduling, not from the reminder before.
    const Expected plan[] = {{0, 24, "WakeUp_1"}, {1, 72, "WakeUp_2"}, {2, 108, "WakeUp_3"}};
    for (const Expected& e : plan) {
        SCOPED_TRACE(e.data);
        const auto& sent = n.pending.at(e.id);
        EXPECT_EQ(sent.channel, "channel_id");
        EXPECT_EQ(sent.notification.title, "Wealth Run");
        EXPECT_EQ(sent.notification.text, kReminderText);
        EXPECT_EQ(sent.notification.number, 1);
        EXPECT_EQ(sent.notification.intentData, e.data);
        // Scheduled about one second after the launch.
        auto after = sent.notification.fireTime - (kDay1 + hours(e.hours));
        // The lower bound is the second the plan waits; the upper one leaves room for the few
        // frames around it.
        EXPECT_GE(after, seconds(1));
        EXPECT_LE(after, std::chrono::milliseconds(1100));
        EXPECT_EQ(
            logs.count(engine::log::Level::Info, std::string("Notification schedule Wealth Run") +
                                                     kReminderText + std::to_string(e.id)),
            1);
    }
    // These hold to the tick, 72 - 24 = 48 here and 108 - 24 = 84 below, because the three times
    // are counted from the same moment.
    EXPECT_EQ(n.sent[0].notification.fireTime + hours(48), n.sent[1].notification.fireTime);
    EXPECT_EQ(n.sent[0].notification.fireTime + hours(84), n.sent[2].notification.fireTime);

    const engine::NotificationChannel& c = n.channels.at("channel_id");
    EXPECT_EQ(c.name, "Default Channel");
    EXPECT_EQ(c.description, "Generic notifications");
    EXPECT_EQ(c.importance, 4);
    EXPECT_TRUE(c.canShowBadge);
    EXPECT_TRUE(c.enableLights);
    EXPECT_TRUE(c.enableVibration);
    EXPECT_EQ(c.lockScreenVisibility, engine::LockScreenVisibility::Public);
    EXPECT_EQ(n.channelRegistrations, 3) << "every scheduling registers the channel";
    EXPECT_TRUE(appEvents().empty()) << "a normal launch reports no opening";
}

TEST_F(Launches, TwoLaunchesWithinADayKeepThreeRemindersCountedFromTheLatest) {
    launch(kDay1);
    run(2.f);
    // The second launch uses the same three identifiers, so its plan takes the place of the first
    // instead of adding to it.
    launch(kDay1 + hours(5));
    run(2.f);
    auto& pending = platform.notifications.pending;
    ASSERT_EQ(pending.size(), 3u);
    // Measured from the second launch, five hours in, plus the 24 hours of the first reminder;
    // what remains is the short wait before scheduling.
    auto first = pending.at(0).notification.fireTime - (kDay1 + hours(5) + hours(24));
    EXPECT_GE(first, seconds(1));
    EXPECT_LE(first, seconds(2));
}

TEST_F(Launches, ALaunchEndingWithinTheFirstSecondLeavesNoReminders) {
    launch(kDay1);
    run(2.f);
    launch(kDay1 + hours(1));
    // The old reminders are cancelled at once but the new ones come only after a full second.
    // Ending at half a second leaves the player with none until the next launch.
    run(0.5f);
    engine.reset();
    EXPECT_TRUE(platform.notifications.pending.empty());
}

TEST_F(Launches, TheNotificationSwitchOfTheSettingsDoesNotStopTheReminders) {
    launch(kDay1);
    // Switched off before the second is over, so the plan would still have time to take notice of
    // it.
    Settings::isNotifications(false);
    run(1.5f);
    EXPECT_EQ(platform.notifications.pending.size(), 3u);
}

TEST_F(Launches, OpeningFromAReminderIsReportedToTheAppSdkOnceItIsReady) {
    struct Case {
        const char* name;
        engine::DependencyStatus sdk;
        int openedId;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"the 72-hour reminder",
         engine::DependencyStatus::Available,
         1,
         {"Notification_OPen_WakeUp_2"}},
        {"the 24-hour reminder",
         engine::DependencyStatus::Available,
         0,
         {"Notification_OPen_WakeUp_1"}},
        {"an SDK that never gets ready", engine::DependencyStatus::UnavailableMissing, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Events and the SDK's answer are set anew for each case, because the platform outlives
        // every launch in this loop.
        platform.analytics.events.clear();
        platform.analytics.dependencyAnswer = c.sdk;
        launch(kDay1);
        run(2.f);
        // Four days later the reminders of the first day have been delivered.
        WallClock::time_point later = kDay1 + hours(96);
        platform.notifications.deliverDue(later);
        // After 96 hours the reminders of 24 and 72 hours are due, while the one of 108 hours is
        // still waiting.
        ASSERT_EQ(platform.notifications.displayed.size(), 2u);
        ASSERT_TRUE(platform.notifications.openFrom(c.openedId));

        launch(later);
        run(2.f);
        // The identifier leads to the data text: reminder 1 carries WakeUp_2, so that ends the
        // event's name. When the SDK never gets ready, the opening is not reported at all.
        EXPECT_EQ(appEvents(), c.reported);
        for (const auto& e : platform.analytics.names(RecordedEvent::Service::Engine))
            EXPECT_EQ(e.find("Notification_OPen_"), std::string::npos) << "app SDK only";
        EXPECT_TRUE(platform.notifications.displayed.empty());
        // The reminder that was still waiting has been replaced as well, so there are three again
        // and not four.
        ASSERT_EQ(platform.notifications.pending.size(), 3u);
        EXPECT_GT(platform.notifications.pending.at(0).notification.fireTime, later + hours(24));
        // The service remembers what the app was opened from. Left set, it would make the first
        // launch of the next case count as opened from a reminder.
        platform.notifications.openedFrom.reset();
    }
}

TEST_F(Launches, TheReportedDataTextLosesItsSurroundingBlanks) {
    launch(kDay1);
    // Set by hand instead of signing in, so the event reaches the app SDK. It is static and
    // outlives the objects of this test, so it is switched back at the end.
    AnalyticsSignInHandler::isInitialize = true;
    engine::GameObject* holder = engine->world().createObject("Reminders");
    Demo* demo = holder->addComponent<Demo>();
    demo->OnNotificationOpened("  WakeUp_3 \t");
    EXPECT_EQ(appEvents(), std::vector<std::string>{"Notification_OPen_WakeUp_3"});
    AnalyticsSignInHandler::isInitialize = false;
}

TEST_F(Launches, ScheduledDelaysCountInTheirOwnUnit) {
    struct Case {
        TimeFrame unit;
        WallClock::duration five;
    };
    const Case cases[] = {{TimeFrame::Sec, seconds(5)},
                          {TimeFrame::Min, std::chrono::minutes(5)},
                          {TimeFrame::Hours, hours(5)}};
    launch(kDay1);
    auto* schedule = engine->world().createObject("s")->addComponent<NotificationSchedule>();
    for (const Case& c : cases) {
        // The 5 is the delay, counted in the unit passed last, and the 9 is the identifier the
        // entry is found under.
        schedule->ScheduleNotification("t", "m", 2, 5, "d", 9, c.unit);
        // Exact equality works because no frame runs between scheduling and this comparison, so
        // the clock has not moved. Each case overwrites identifier 9.
        EXPECT_EQ(platform.notifications.pending.at(9).notification.fireTime, now() + c.five)
            << engine::enumName(c.unit);
    }
}

TEST_F(Launches, TheDesktopScheduleFileIsRebuiltWhenDamagedWithoutTouchingProgress) {
    testing_support::TempDir dir;
    auto file = dir / "notifications.json";
    // The file is in turn empty, cut off in the middle and not text at all; each must count as
    // having no schedule.
    for (const char* damaged : {"", "{\"pending\": [", "\xff\xfe garbage"}) {
        SCOPED_TRACE(damaged);
        // The stream is a temporary and closes at the end of this statement, so the damaged bytes
        // are in the file before the service reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
        store.setString(Profile::SAVE_NAME, R"({"coins": 40, "level": 5})");
        {
            // The game is started as if from reminder 1, but the damaged file has no such entry,
            // so no opening may be reported.
            platform::desktop::FileNotifications desktop(file, 1);
            launch(kDay1, &desktop);
            // The service is updated once a frame with the engine's clock. The callback refers to
            // the local service, so the engine has to end before this block does.
            engine->addStageHook(engine::Stage::EndOfFrame, [&] { desktop.update(now()); });
            run(2.f);
            EXPECT_TRUE(appEvents().empty()) << "nothing to be opened from";
            EXPECT_EQ(desktop.pending().size(), 3u);
            engine.reset();
        }
        // A second service reads the same file, which proves that the rebuilt schedule was written
        // out and did not only exist in memory.
        platform::desktop::FileNotifications reread(file, std::nullopt);
        EXPECT_EQ(reread.pending().size(), 3u);
        EXPECT_EQ(reread.pending().at(2).notification.intentData, "WakeUp_3");
        // Progress is kept in the store, apart from the schedule, so the level and coins set above
        // must come through unchanged.
        auto record = UserData::FromJson(store.getString(Profile::SAVE_NAME, ""));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->level, 5);
        EXPECT_EQ(record->coins, 40);
    }
}

TEST_F(Launches, ADesktopLaunchFromAReminderReportsItsDataText) {
    testing_support::TempDir dir;
    auto file = dir / "notifications.json";
    {
        platform::desktop::FileNotifications desktop(file, std::nullopt);
        launch(kDay1, &desktop);
        run(2.f);
        // The engine still points to the service declared in this block, so it ends first.
        engine.reset();
    }
    // The player clicks the 72-hour reminder: the game is started with its identifier.
    platform::desktop::FileNotifications desktop(file, 1);
    launch(kDay1 + hours(80), &desktop);
    run(2.f);
    EXPECT_EQ(appEvents(), std::vector<std::string>{"Notification_OPen_WakeUp_2"});
    // Reminder 1 is scheduled anew from this launch, 80 + 72 = 152 hours after the first day's
    // start, and no longer at its old time.
    EXPECT_GT(desktop.pending().at(1).notification.fireTime, kDay1 + hours(80 + 72));
    // The service is a local of this test and is gone before the tear-down runs, so the engine
    // cannot be left for the fixture to end.
    engine.reset();
}
