/*
 * Start-up runs in a fixed order: find the scheduler on the same object, clear the displayed
 * notifications, cancel the reminders by identifier, then raise the event if a notification opened
 * the app. The event is raised just once, so a subscriber must be in place before onStart.
 */
#include "services/notification_recive_checking.h"

ENGINE_REGISTER_COMPONENT(NotificationReciveChecking, "NotificationReciveChecking");

void NotificationReciveChecking::onStart() {
    NotificationSchedule = gameObject().getComponent<::NotificationSchedule>();
    engine::LocalNotifications& service = engine::Engine::current().notifications();
    service.cancelAllDisplayedNotifications();
    for (int id : kReminderIds) RemoveNotification(id);
    auto opened = service.lastNotificationIntent();
    if (opened && NotificationReciveCheckingCallBack.hasSubscribers())
        NotificationReciveCheckingCallBack.raise(opened->notification.intentData);
}

void NotificationReciveChecking::onDestroy() {
    // A newer instance may have taken the pointer in its onCreate; the check keeps an older one
    // from clearing it.
    if (Instance == this) Instance = nullptr;
}

void NotificationReciveChecking::RemoveNotification(int id) {
    engine::Engine::current().notifications().cancelNotification(id);
}
