#pragma once
// Where a reminder that falls due while the game runs is shown on the desktop.

#include <string_view>

namespace platform::desktop {

class NotificationDisplay {
public:
    virtual ~NotificationDisplay() = default;
    /// Shows a notification; returns at once, whatever the display does with it.
    virtual void show(std::string_view title, std::string_view text) = 0;
    /// Closes every notification this display has shown.
    virtual void closeAll() = 0;
};

}  // namespace platform::desktop
