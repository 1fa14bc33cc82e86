/*
 * Takes FileNotifications through several launches on a file in a temporary folder. Reminders are
 * sent on a registered channel, update() is called with a time chosen by the test, and a new
 * instance on the same file stands for the next launch. The clock is passed in, so hours go by
 * without waiting. Damaged content, pipes, devices and oversized files must cost a warning and end
 * in a usable file.
 */
#include "platform/desktop/file_notifications.h"

#include "engine/log.h"
#include "platform/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>

using engine::WallClock;
using platform::desktop::FileNotifications;
using testing_support::TempDir;

namespace {

// The fixed present of these tests; the reminders' times are offsets from it.
const WallClock::time_point kLaunch{std::chrono::seconds(1796083200)};

// Stands in for the desktop's pop-ups and notes what it was asked to do. FileNotifications gets a
// plain pointer to it, so a test declares it first and it outlives its user.
class RecordingDisplay final : public platform::desktop::NotificationDisplay {
public:
    void show(std::string_view title, std::string_view text) override {
        shown.push_back(std::string(title) + "|" + std::string(text));
    }
    void closeAll() override { ++closes; }
    std::vector<std::string> shown;
    int closes = 0;
};

engine::NotificationChannel channel() {
    engine::NotificationChannel c;
    c.id = "channel_id";
    return c;
}

// The offset counts from kLaunch, and a negative one makes a reminder that is already overdue.
engine::LocalNotification reminder(std::string data, std::chrono::hours in) {
    engine::LocalNotification n;
    n.title = "Wealth Run";
    n.text = "Come back";
    n.number = 1;
    n.intentData = std::move(data);
    n.fireTime = kLaunch + in;
    return n;
}

using testing_support::readFile;

/// Three reminders written to `file` by a launch.
void scheduleThree(const std::filesystem::path& file) {
    FileNotifications n(file, std::nullopt);
    n.registerChannel(channel());
    n.sendNotification(reminder("WakeUp_1", std::chrono::hours(24)), "channel_id", 0);
    n.sendNotification(reminder("WakeUp_2", std::chrono::hours(72)), "channel_id", 1);
    n.sendNotification(reminder("WakeUp_3", std::chrono::hours(108)), "channel_id", 2);
    // The earliest reminder is 24 hours off, so at kLaunch none is due and all three stay pending.
    n.update(kLaunch);
}

}  // namespace

TEST(FileNotifications, PendingRemindersOutlastTheGameInTheFile) {
    TempDir dir;
    auto file = dir / "notifications.json";
    scheduleThree(file);

    auto j = nlohmann::json::parse(readFile(file));
    ASSERT_EQ(j["pending"].size(), 3u);
    EXPECT_EQ(j["pending"][1]["data"], "WakeUp_2");
    EXPECT_EQ(j["pending"][1]["channel"], "channel_id");
    // Times are stored as whole seconds since 1970: 1796083200 + 259200 = 1796342400.
    EXPECT_EQ(j["pending"][1]["fireTime"], 1796083200 + 72 * 3600);
    EXPECT_FALSE(std::filesystem::exists(dir / "notifications.json.tmp"));

    // The instance that scheduled these is gone, so whatever this one knows comes from the file.
    FileNotifications next(file, std::nullopt);
    ASSERT_EQ(next.pending().size(), 3u);
    const auto& second = next.pending().at(1).notification;
    EXPECT_EQ(second.title, "Wealth Run");
    EXPECT_EQ(second.text, "Come back");
    EXPECT_EQ(second.number, 1);
    EXPECT_EQ(second.fireTime, kLaunch + std::chrono::hours(72));
    // Pending reminders alone are no opening; the launch has to name an identifier.
    EXPECT_FALSE(next.lastNotificationIntent());
}

TEST(FileNotifications, TheNotificationThatOpenedTheAppIsFoundByItsIdentifier) {
    TempDir dir;
    auto file = dir / "notifications.json";
    scheduleThree(file);

    FileNotifications opened(file, 1);
    // Cancelling the reminders at launch does not lose what opened the app.
    for (int id : {0, 1, 2}) opened.cancelNotification(id);
    // All three have just been cancelled, so the answer cannot come from the pending list.
    auto intent = opened.lastNotificationIntent();
    ASSERT_TRUE(intent);
    EXPECT_EQ(intent->id, 1);
    EXPECT_EQ(intent->channel, "channel_id");
    EXPECT_EQ(intent->notification.intentData, "WakeUp_2");

    // Capturing starts here, so the count covers the unknown identifier alone.
    engine::log::Capture logs;
    FileNotifications unknown(file, 7);
    EXPECT_FALSE(unknown.lastNotificationIntent());
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "notification 7"), 1);
}

TEST(FileNotifications, ADamagedFileIsDroppedWithAWarningAndRewrittenWhole) {
    struct Case {
        const char* name;
        const char* text;
        size_t kept;
    };
    // The good entry fires at 1796083200 + 86400 = 1796169600, a day after kLaunch, so the update
    // below leaves it pending. A bad entry costs only itself, while a file that cannot be read as
    // a list of reminders keeps none. 1e30 is parsed as a floating-point number, so it tests
    // another path than the largest 64-bit integer does.
    const Case cases[] = {
        {"not JSON", "{\"pending\": [{\"id\": 0, \"fire", 0},
        {"not an object", "[1, 2, 3]", 0},
        {"list of the wrong kind", "{\"pending\": 5}", 0},
        {"one bad entry among good ones",
         R"({"pending": [{"id": 0, "channel": "channel_id", "title": "t", "text": "x",
             "number": 1, "data": "WakeUp_1", "fireTime": 1796169600},
            {"id": "one", "fireTime": "soon"}]})",
         1},
        // In nanoseconds since 1970 these would overflow the clock.
        {"a fire time beyond the clock",
         R"({"pending": [{"id": 0, "channel": "channel_id", "title": "t", "text": "x",
             "number": 1, "data": "WakeUp_1", "fireTime": 1796169600},
            {"id": 1, "channel": "channel_id", "title": "t", "text": "x",
             "number": 1, "data": "WakeUp_2", "fireTime": 9223372036854775807}]})",
         1},
        {"a fire time beyond any integer",
         R"({"pending": [{"id": 0, "channel": "channel_id", "title": "t", "text": "x",
             "number": 1, "data": "WakeUp_1", "fireTime": 1796169600},
            {"id": 1, "channel": "channel_id", "title": "t", "text": "x",
             "number": 1e30, "data": "WakeUp_2", "fireTime": 1e30}]})",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto file = dir / "notifications.json";
        std::ofstream(file) << c.text;
        engine::log::Capture logs;
        {
            // Opened from identifier 0, which is the good entry's: there is an intent exactly in
            // the cases that keep one reminder.
            FileNotifications n(file, 0);
            EXPECT_EQ(n.pending().size(), c.kept);
            EXPECT_EQ(logs.count(engine::log::Level::Warning, "notifications.json"), 1);
            EXPECT_EQ(bool(n.lastNotificationIntent()), c.kept == 1);
            n.update(kLaunch);
        }
        // A file that is still damaged gives a discarded value instead of an exception, and the
        // assertion then prints its text.
        auto j = nlohmann::json::parse(readFile(file), nullptr, false);
        ASSERT_TRUE(j.is_object()) << readFile(file);
        EXPECT_EQ(j["pending"].size(), c.kept);
    }
}

TEST(FileNotifications, AMissingFileIsAFirstLaunch) {
    TempDir dir;
    engine::log::Capture logs;
    FileNotifications n(dir / "notifications.json", std::nullopt);
    EXPECT_TRUE(n.pending().empty());
    EXPECT_TRUE(logs.entries().empty());
    n.update(kLaunch);
    EXPECT_FALSE(std::filesystem::exists(dir / "notifications.json"))
        << "nothing changed, nothing written";
}

TEST(FileNotifications, OnlyRemindersFallingDueWhileTheGameRunsAreShown) {
    TempDir dir;
    auto file = dir / "notifications.json";
    RecordingDisplay display;
    FileNotifications n(file, std::nullopt, &display);
    n.registerChannel(channel());
    n.sendNotification(reminder("overdue", std::chrono::hours(-1)), "channel_id", 0);
    n.sendNotification(reminder("soon", std::chrono::hours(1)), "channel_id", 1);
    n.sendNotification(reminder("later", std::chrono::hours(5)), "channel_id", 2);

    // The first update marks where the running game starts: "overdue" was due an hour before and
    // is not shown.
    n.update(kLaunch);
    EXPECT_TRUE(display.shown.empty());
    // Between the two updates only "soon", due after one hour, falls due; "later" has three hours
    // left.
    n.update(kLaunch + std::chrono::hours(2));
    EXPECT_EQ(display.shown, std::vector<std::string>{"Wealth Run|Come back"});
    EXPECT_EQ(n.delivered().count(1), 1u);
    EXPECT_EQ(n.pending().count(0), 1u) << "due before the game ran: left to the game";
    EXPECT_EQ(n.pending().count(2), 1u);

    n.cancelAllDisplayedNotifications();
    EXPECT_EQ(display.closes, 1);
    EXPECT_TRUE(n.delivered().empty());
    // The time has not moved, so nothing new falls due and the file shows just the cleared list.
    // "overdue" and "later" are the two still pending.
    n.update(kLaunch + std::chrono::hours(2));
    auto j = nlohmann::json::parse(readFile(file));
    EXPECT_TRUE(j["delivered"].empty());
    EXPECT_EQ(j["pending"].size(), 2u);
}

TEST(FileNotifications, ANotificationOnAnUnknownChannelIsNotScheduled) {
    TempDir dir;
    engine::log::Capture logs;
    FileNotifications n(dir / "notifications.json", std::nullopt);
    // No channel has been registered on this instance, so any name would be unknown.
    n.sendNotification(reminder("x", std::chrono::hours(1)), "nowhere", 0);
    EXPECT_TRUE(n.pending().empty());
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "nowhere"), 1);
}

TEST(FileNotifications, AFileThatIsNoFileIsDroppedWithoutAWaitAndRebuilt) {
    // A pipe would wait for a writer, a device would never end.
    const std::vector<std::function<void(const std::filesystem::path&)>> kinds = {
        [](const std::filesystem::path& f) { mkfifo(f.c_str(), 0644); },
        [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); },
        [](const std::filesystem::path& f) {
            // 5 << 20 is 5242880 spaces inside valid JSON, so it is the size and not the syntax
            // that gets this file dropped.
            std::ofstream(f) << "{\"pending\": [" << std::string(5 << 20, ' ') << "]}";
        },
    };
    for (const auto& make : kinds) {
        TempDir dir;
        auto file = dir / "notifications.json";
        make(file);
        engine::log::Capture logs;
        // The constructor inside meets the odd file and warns; the same instance then has to put a
        // proper file in its place.
        scheduleThree(file);
        EXPECT_EQ(logs.count(engine::log::Level::Warning, "its reminders are dropped"), 1);
        // symlink_status() does not follow links, so a link left in place would fail here: the
        // entry itself must be replaced, not written through.
        ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
        EXPECT_EQ(FileNotifications(file, std::nullopt).pending().size(), 3u);
    }
}
