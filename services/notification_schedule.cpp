/*
 * Builds a local notification from the caller's values and sends it under the caller's identifier.
 * The due time is the engine's current time plus a delay converted from an amount and a unit. The
 * channel is registered on each call, so callers need no setup of their own.
 */
#include "services/notification_schedule.h"

#include "engine/log.h"

ENGINE_REGISTER_COMPONENT(NotificationSchedule, "NotificationSchedule");

namespace {

// Hours leaves the switch and shares the final return, which also takes values outside the enum.
// An amount of 90 gives 90 seconds, 90 minutes or 90 hours, depending on the unit.
engine::WallClock::duration delayOf(int amount, TimeFrame unit) {
    switch (unit) {
        case TimeFrame::Sec:
            return std::chrono::seconds(amount);
        case TimeFrame::Min:
            return std::chrono::minutes(amount);
        case TimeFrame::Hours:
            break;
    }
    return std::chrono::hours(amount);
}

}  // namespace

engine::NotificationChannel NotificationSchedule::Channel() {
    engine::NotificationChannel c;
    c.id = kChannelId;
    c.name = "Default Channel";
    c.description = "Generic notifications";
    c.importance = 4;
    c.canShowBadge = true;
    c.enableLights = true;
    c.enableVibration = true;
    // Public visibility lets the full content show on the lock screen.
    c.lockScreenVisibility = engine::LockScreenVisibility::Public;
    return c;
}

void NotificationSchedule::ScheduleNotification(const std::string& title,
                                                const std::string& massage, int badge,
                                                int hoursToFire, const std::string& data,
                                                int Identifire, TimeFrame timeFrame) {
    engine::Engine& e = engine::Engine::current();
    engine::LocalNotifications& service = e.notifications();
    service.registerChannel(Channel());
    engine::LocalNotification n;
    n.title = title;
    n.text = massage;
    n.number = badge;
    n.intentData = data;
    // Despite its name, `hoursToFire` counts in `timeFrame` units: 2 with Min is due two minutes
    // from now.
    n.fireTime = e.now() + delayOf(hoursToFire, timeFrame);
    service.sendNotification(n, kChannelId, Identifire);
    engine::log::info("Notification schedule {}{}{}", title, massage, Identifire);
}
