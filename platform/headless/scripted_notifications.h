#pragma once
// Local notifications for headless runs: everything the game asks for is recorded, and a
// test says which notification opened the app and when pending ones are delivered.

#include "engine/local_notifications.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::headless {

class ScriptedNotifications final : public engine::LocalNotifications {
public:
    struct Sent {
        int id;
        std::string channel;
        engine::LocalNotification notification;
    };

    void registerChannel(const engine::NotificationChannel& channel) override;
    void sendNotification(const engine::LocalNotification& notification, std::string_view channelId,
                          int id) override;
    void cancelNotification(int id) override;
    void cancelAllDisplayedNotifications() override;
    std::optional<engine::NotificationIntent> lastNotificationIntent() override {
        return openedFrom;
    }

    /// Moves every pending notification due at `now` to the notification area.
    void deliverDue(engine::WallClock::time_point now);
    /// The launch as if the player had tapped the delivered or pending notification `id`;
    /// false when there is no such notification.
    bool openFrom(int id);

    /// Channels as registered, by identifier (the latest registration wins).
    std::map<std::string, engine::NotificationChannel> channels;
    int channelRegistrations = 0;
    /// Scheduled and not yet delivered or cancelled, by identifier.
    std::map<int, Sent> pending;
    /// In the notification area.
    std::vector<Sent> displayed;
    /// Every send and cancel, in order.
    std::vector<Sent> sent;
    std::vector<int> cancelled;
    int displayedClears = 0;
    std::optional<engine::NotificationIntent> openedFrom;
};

}  // namespace platform::headless
