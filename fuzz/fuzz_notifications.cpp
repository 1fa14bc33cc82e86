// The desktop's reminder file, notifications.json, as a player, a launcher or a cut write may
// leave it: read at launch (with the reminder that opened the game looked up in it), changed
// as a launch changes it, and written back. What is read must write out a file that reads back
// to the same reminders.

#include "engine/log.h"
#include "platform/desktop/file_notifications.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path& folder() {
    static fs::path p;
    return p;
}

// Fewer writes to a disk: the file is replaced (and flushed) on every input.
fs::path scratchBase() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec)) return "/dev/shm";
    return fs::temp_directory_path();
}

bool same(const platform::desktop::FileNotifications::Entry& a,
          const platform::desktop::FileNotifications::Entry& b) {
    const engine::LocalNotification& x = a.notification;
    const engine::LocalNotification& y = b.notification;
    return a.channel == b.channel && x.title == y.title && x.text == y.text &&
           x.number == y.number && x.intentData == y.intentData && x.fireTime == y.fireTime;
}

template <class Map>
bool same(const Map& a, const Map& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !same(i->second, j->second)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::silence(true);
    std::string pattern = (scratchBase() / "runner-fuzz-reminders-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder() = pattern;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(folder(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = folder() / "notifications.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const auto launch = engine::WallClock::time_point(std::chrono::seconds(1796083200));

    std::map<int, platform::desktop::FileNotifications::Entry> pending, delivered;
    {
        // A launch opened from a reminder: it cancels the old reminders and schedules one.
        platform::desktop::FileNotifications n(file, 1);
        n.lastNotificationIntent();
        n.registerChannel({"channel_id", "Reminders", "", 3});
        n.cancelNotification(0);
        engine::LocalNotification reminder;
        reminder.title = "Wealth Run";
        reminder.intentData = "WakeUp_1";
        reminder.fireTime = launch + std::chrono::hours(24);
        n.sendNotification(reminder, "channel_id", 0);
        n.update(launch);
        n.update(launch + std::chrono::hours(30));
        pending = n.pending();
        delivered = n.delivered();
    }
    platform::desktop::FileNotifications next(file, std::nullopt);
    if (!same(next.pending(), pending) || !same(next.delivered(), delivered)) std::abort();
    return 0;
}
