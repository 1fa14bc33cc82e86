// The desktop's reminder file: one launch's rewrite of the three reminders (a temporary file
// flushed to the disk and renamed), against an update in a frame where nothing changed.

#include "engine/log.h"
#include "platform/desktop/file_notifications.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

class TempFolder {
public:
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("runner-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void schedulePlan(platform::desktop::FileNotifications& n, engine::WallClock::time_point now) {
    engine::LocalNotification r;
    r.title = "Wealth Run";
    r.text = "\xF0\x9F\x8F\xAC Rich lady wants shopping, Need more money. Open App";
    r.number = 1;
    const char* data[] = {"WakeUp_1", "WakeUp_2", "WakeUp_3"};
    const int hours[] = {24, 72, 108};
    for (int id = 0; id < 3; ++id) {
        n.cancelNotification(id);
        r.intentData = data[id];
        r.fireTime = now + std::chrono::hours(hours[id]);
        n.sendNotification(r, "channel_id", id);
    }
}

/// The reminder file in a folder of its own, with the game's channel registered.
struct ReminderFile {
    ReminderFile() : n(folder.path() / "notifications.json", std::nullopt) {
        engine::NotificationChannel channel;
        channel.id = "channel_id";
        n.registerChannel(channel);
    }
    TempFolder folder;
    platform::desktop::FileNotifications n;
};

void BM_ReminderFileLaunchWrite(benchmark::State& state) {
    engine::log::setQuiet(true);
    ReminderFile file;
    auto& n = file.n;
    auto now = engine::WallClock::now();
    for (auto _ : state) {
        schedulePlan(n, now);
        n.update(now);
    }
}
BENCHMARK(BM_ReminderFileLaunchWrite)->Unit(benchmark::kMicrosecond);

void BM_ReminderFileQuietFrame(benchmark::State& state) {
    engine::log::setQuiet(true);
    ReminderFile file;
    auto& n = file.n;
    auto now = engine::WallClock::now();
    schedulePlan(n, now);
    n.update(now);
    for (auto _ : state) n.update(now);
}
BENCHMARK(BM_ReminderFileQuietFrame);

}  // namespace
