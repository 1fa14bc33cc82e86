#pragma once
// Schedules one local notification on the game's channel.

#include "engine/engine.h"

#include <string>

/// Unit of a notification's delay.
enum class TimeFrame : int32_t { Hours, Min, Sec };
ENGINE_ENUM_NAMES(TimeFrame, "Hours", "Min", "Sec")

class NotificationSchedule : public engine::Component {
public:
    static constexpr const char* kChannelId = "channel_id";

    /// The channel every notification of the game goes on.
    static engine::NotificationChannel Channel();

    /// Sends notification `Identifire`, due `hoursToFire` units of `timeFrame` from now,
    /// registering the channel first.
    void ScheduleNotification(const std::string& title, const std::string& massage, int badge,
                              int hoursToFire, const std::string& data, int Identifire,
                              TimeFrame timeFrame);
};
