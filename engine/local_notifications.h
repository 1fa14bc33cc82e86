#pragma once
// The platform's local notifications: reminders sent on a channel with an explicit
// identifier and a fire time, cancelled by identifier, and the notification whose opening
// launched the app.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using WallClock = std::chrono::system_clock;

enum class LockScreenVisibility { Secret, Private, Public };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    /// On the platform's scale of 0 (none) to 4 (high: sound and a heads-up banner).
    int importance = 3;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
};

struct LocalNotification {
    std::string title;
    std::string text;
    /// Badge number.
    int number = 0;
    /// Handed back to the game when the player opens the app from this notification.
    std::string intentData;
    WallClock::time_point fireTime;
};

/// The notification the player opened the app from.
struct NotificationIntent {
    int id = 0;
    std::string channel;
    LocalNotification notification;
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    /// Registers (or updates) a channel; notifications are sent on a registered channel.
    virtual void registerChannel(const NotificationChannel& channel) = 0;
    /// Schedules `notification`, replacing any pending one with the same identifier.
    virtual void sendNotification(const LocalNotification& notification, std::string_view channelId,
                                  int id) = 0;
    /// Cancels the pending notification `id`; nothing happens when there is none.
    virtual void cancelNotification(int id) = 0;
    /// Removes every notification shown in the system's notification area.
    virtual void cancelAllDisplayedNotifications() = 0;
    /// The notification whose opening launched the app; none for a normal launch.
    virtual std::optional<NotificationIntent> lastNotificationIntent() = 0;
};

}  // namespace engine
