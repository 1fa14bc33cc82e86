#pragma once
// At launch: clears the notification area and the reminders of the previous launch, and
// tells its subscribers the data text of the notification that opened the app.

#include "services/notification_schedule.h"

#include <functional>
#include <string>
#include <vector>

/// A static event of (string data). Handlers are removed by the token they were added with.
class NotificationOpenedEvent {
public:
    using Handler = std::function<void(const std::string& data)>;

    int Subscribe(Handler handler);
    void Unsubscribe(int token);
    bool HasSubscribers() const { return !handlers_.empty(); }
    /// Calls every handler subscribed when it starts; handlers may unsubscribe meanwhile.
    void Raise(const std::string& data) const;

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextToken_ = 1;
};

class NotificationReciveChecking : public engine::Component {
public:
    static inline NotificationReciveChecking* Instance = nullptr;
    static inline NotificationOpenedEvent NotificationReciveCheckingCallBack;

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
