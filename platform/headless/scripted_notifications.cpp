/*
 * Keeps notifications in memory as they move from pending to displayed, beside a lasting record of
 * sends and cancels. Time passes only through deliverDue, and openFrom sets the intent that the
 * game reads as its launch notification.
 */
#include "platform/headless/scripted_notifications.h"

#include <algorithm>

namespace platform::headless {

void ScriptedNotifications::registerChannel(const engine::NotificationChannel& channel) {
    channels[channel.id] = channel;
    ++channelRegistrations;
}

void ScriptedNotifications::sendNotification(const engine::LocalNotification& notification,
                                             std::string_view channelId, int id) {
    Sent s{id, std::string(channelId), notification};
    sent.push_back(s);
    // A second send with the same id replaces the pending one, while `sent` keeps both.
    pending[id] = std::move(s);
}

void ScriptedNotifications::cancelNotification(int id) {
    // Recorded even when nothing with this id is pending. A notification already displayed stays.
    cancelled.push_back(id);
    pending.erase(id);
}

void ScriptedNotifications::cancelAllDisplayedNotifications() {
    ++displayedClears;
    displayed.clear();
}

void ScriptedNotifications::deliverDue(engine::WallClock::time_point now) {
    for (auto it = pending.begin(); it != pending.end();) {
        // One due exactly at `now` is delivered. Delivery goes by id, the order of the map, not by
        // fire time.
        if (it->second.notification.fireTime <= now) {
            displayed.push_back(std::move(it->second));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
}

bool ScriptedNotifications::openFrom(int id) {
    auto shown =
        std::find_if(displayed.begin(), displayed.end(), [&](const Sent& s) { return s.id == id; });
    const Sent* found = shown != displayed.end() ? &*shown : nullptr;
    // A displayed notification wins over a pending one with the same id. Either stays where it is
    // after opening.
    if (!found && pending.count(id)) found = &pending.at(id);
    if (!found) return false;
    openedFrom = engine::NotificationIntent{found->id, found->channel, found->notification};
    return true;
}

}  // namespace platform::headless
