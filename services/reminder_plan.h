#pragma once
// Demo: the game's reminder plan. About a second after launch it schedules three reminders,
// 24, 72 and 108 hours ahead, and it reports to analytics when the app was opened from one.

#include "services/notification_recive_checking.h"

#include <array>
#include <string>

class Demo : public engine::Component {
public:
    struct Reminder {
        int id;
        int hours;
        const char* data;
    };
    static constexpr std::array<Reminder, 3> kPlan{{
        {0, 24, "WakeUp_1"},
        {1, 72, "WakeUp_2"},
        {2, 108, "WakeUp_3"},
    }};
    /// Begins with the department-store emoji (U+1F3EC) and a blank.
    static constexpr const char* kText =
        "\xF0\x9F\x8F\xAC Rich lady wants shopping, Need more money. Open App";
    static constexpr int kBadge = 1;
    /// How long an opening report waits for the analytics SDK to become ready.
    static constexpr float kReportWaitSeconds = 10.f;

    void OnNotificationOpened(const std::string& data);

protected:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

private:
    engine::Routine ScheduleReminders();
    engine::Routine ReportWhenReady(std::string event);

    int subscription_ = 0;
};
