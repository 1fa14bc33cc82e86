/*
 * Schedules the reminder plan once after start and reports the notification that opened the app.
 * The subscription lasts from enable to disable; an opening is logged at once when the SDK is
 * ready, otherwise a routine holds the event until it is or the wait runs out.
 */
#include "services/reminder_plan.h"

#include "engine/guard.h"
#include "services/analytics.h"

ENGINE_REGISTER_COMPONENT(Demo, "Demo");

namespace {

void logToAppSdk(const std::string& event) {
    engine::quietly([&] { engine::Engine::current().appAnalytics().logEvent(event); });
}

}  // namespace

void Demo::onEnable() {
    engine::Ref<Demo> self(this);
    subscription_ = NotificationReciveChecking::NotificationReciveCheckingCallBack.subscribe(
        [self](const std::string& data) {
            if (self) self->OnNotificationOpened(data);
        });
}

void Demo::onDisable() {
    NotificationReciveChecking::NotificationReciveCheckingCallBack.unsubscribe(subscription_);
    subscription_ = 0;
}

void Demo::onStart() {
    startRoutine(ScheduleReminders());
}

void Demo::OnNotificationOpened(const std::string& data) {
    // Data " WakeUp_1 " gives "Notification_OPen_WakeUp_1".
    std::string event = "Notification_OPen_" + Trim(data);
    if (AnalyticsSignInHandler::isInitialize)
        logToAppSdk(event);
    else
        // The app is opened from the notification in the same frame as the SDK's check
        // starts, so the report waits for its answer rather than being lost.
        startRoutine(ReportWhenReady(std::move(event)));
}

engine::Routine Demo::ReportWhenReady(std::string event) {
    // A deadline, not a duration: a wait begun at 20 s gives up at 30 s.
    double giveUp = engine::time().realtimeSinceStartup() + kReportWaitSeconds;
    co_await engine::waitUntil([giveUp] {
        return AnalyticsSignInHandler::isInitialize ||
               engine::time().realtimeSinceStartup() >= giveUp;
    });
    // Checked again because the wait also ends at the deadline; the event is then dropped.
    if (AnalyticsSignInHandler::isInitialize) logToAppSdk(event);
}

engine::Routine Demo::ScheduleReminders() {
    co_await engine::waitSeconds(1.f);
    engine::quietly([] {
        NotificationReciveChecking* checking = NotificationReciveChecking::Instance;
        NotificationSchedule* schedule = checking ? checking->NotificationSchedule.get() : nullptr;
        if (!schedule) return;
        const std::string& title = engine::Engine::current().app().displayName();
        // The plan's ids 0, 1 and 2 must stay in step with kReminderIds, which lists the reminders
        // the game schedules.
        for (const Reminder& r : kPlan)
            schedule->ScheduleNotification(title, kText, kBadge, r.hours, r.data, r.id,
                                           TimeFrame::Hours);
    });
}
