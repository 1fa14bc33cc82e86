#include "services/notification_recive_checking.h"

ENGINE_REGISTER_COMPONENT(NotificationReciveChecking, "NotificationReciveChecking");

int NotificationOpenedEvent::Subscribe(Handler handler) {
    int token = nextToken_++;
    handlers_.emplace_back(token, std::move(handler));
    return token;
}

void NotificationOpenedEvent::Unsubscribe(int token) {
    std::erase_if(handlers_, [&](const auto& h) { return h.first == token; });
}

void NotificationOpenedEvent::Raise(const std::string& data) const {
    auto handlers = handlers_;
    for (auto& [token, fn] : handlers) fn(data);
}

void NotificationReciveChecking::onStart() {
    NotificationSchedule = gameObject().getComponent<::NotificationSchedule>();
    engine::LocalNotifications& service = engine::Engine::current().notifications();
    service.cancelAllDisplayedNotifications();
    for (int id : kReminderIds) RemoveNotification(id);
    auto opened = service.lastNotificationIntent();
    if (opened && NotificationReciveCheckingCallBack.HasSubscribers())
        NotificationReciveCheckingCallBack.Raise(opened->notification.intentData);
}

void NotificationReciveChecking::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void NotificationReciveChecking::RemoveNotification(int id) {
    engine::Engine::current().notifications().cancelNotification(id);
}
