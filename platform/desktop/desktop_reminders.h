#pragma once
// The desktop's reminders for one launch: the file of pending reminders in the user
// data folder, the notification that opened the app (--opened-from-notification), and the
// desktop's notification service for reminders falling due while the game runs.

#include "platform/desktop/dbus_notifier.h"
#include "platform/desktop/file_notifications.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace platform::desktop {

class DesktopReminders {
public:
    static constexpr const char* kFileName = "notifications.json";

    /// The file is kept in `dataFolder`; with none, the reminders live in memory only.
    /// `appName` is shown as the sender of the notifications; `sessionBus` is the desktop's
    /// bus, none for no notification display.
    DesktopReminders(const std::filesystem::path& dataFolder, std::optional<int> openedFrom,
                     std::string appName, std::optional<std::string> sessionBus);

    engine::LocalNotifications* service() { return &file_; }
    /// Delivers due reminders and writes the file at the end of every frame of `e`, which
    /// must not outlive this.
    void attach(engine::Engine& e);

private:
    DbusNotifier display_;
    FileNotifications file_;
};

}  // namespace platform::desktop
