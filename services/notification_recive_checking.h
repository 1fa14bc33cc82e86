#pragma once
// At launch: clears the notification area and the reminders of the previous launch, and
// tells its subscribers the data text of the notification that opened the app.

#include "engine/event.h"
#include "services/notification_schedule.h"

#include <string>

class NotificationReciveChecking : public engine::Component {
public:
    static inline NotificationReciveChecking* Instance = nullptr;
    /// Raised with the data text of the notification that opened the app.
    static inline engine::Event<const std::string&> NotificationReciveCheckingCallBack;

    /// Identifiers of the reminders the game schedules.
    static constexpr int kReminderIds[] = {0, 1, 2};

    /// The scheduler on the same object, found when this starts.
    engine::Ref<::NotificationSchedule> NotificationSchedule;

    void RemoveNotification(int id);

protected:
    void onCreate() override { Instance = this; }
    void onStart() override;
    void onDestroy() override;
};
