#pragma once
// The desktop's local notifications. The pending reminders live in a JSON file in the user
// data folder, so that they outlast the game and a launcher can read them; the file is
// replaced atomically on every change. The notification that opened the app comes from
// the command line (its identifier, looked up in the file as it was at start-up). A reminder
// that falls due while the game runs (after the first update) moves to the delivered list and is
// shown on the display, when there is one.
//
// File: {"pending": [entry...], "delivered": [entry...]}, each entry
// {"id", "channel", "title", "text", "number", "data", "fireTime"}, fireTime in whole
// seconds since 1970-01-01 UTC. The file is read as any outside file is (engine/outside_file.h):
// a file that cannot be read, or an entry with a value out of range, is dropped.

#include "engine/local_notifications.h"
#include "platform/desktop/notification_display.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace platform::desktop {

class FileNotifications final : public engine::LocalNotifications {
public:
    struct Entry {
        std::string channel;
        engine::LocalNotification notification;
    };

    /// Reads `file`; a missing or damaged file starts empty (damage is logged, and the file
    /// is rewritten at the next update). An empty `file` keeps the reminders in memory only.
    /// `display` may be null.
    FileNotifications(std::filesystem::path file, std::optional<int> openedFrom,
                      NotificationDisplay* display = nullptr);
    /// Writes what is not written yet.
    ~FileNotifications() override;

    void registerChannel(const engine::NotificationChannel& channel) override;
    void sendNotification(const engine::LocalNotification& notification, std::string_view channelId,
                          int id) override;
    void cancelNotification(int id) override;
    void cancelAllDisplayedNotifications() override;
    std::optional<engine::NotificationIntent> lastNotificationIntent() override { return opened_; }

    /// Once a frame: delivers the reminders that fell due since the first update and writes the
    /// file when anything changed since the last write.
    void update(engine::WallClock::time_point now);

    const std::map<int, Entry>& pending() const { return pending_; }
    const std::map<int, Entry>& delivered() const { return delivered_; }

private:
    void load();
    void write();
    void changed();

    std::filesystem::path file_;
    NotificationDisplay* display_;
    std::map<std::string, engine::NotificationChannel> channels_;
    std::map<int, Entry> pending_;
    std::map<int, Entry> delivered_;
    std::optional<engine::NotificationIntent> opened_;
    std::optional<engine::WallClock::time_point> runningSince_;
    bool dirty_ = false;
    bool failed_ = false;  // the last write failed: the next change tries again
};

}  // namespace platform::desktop
