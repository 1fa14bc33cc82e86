/*
 * Ties the reminder file to the notification display and has the engine update it at the end of
 * each frame.
 */
#include "platform/desktop/desktop_reminders.h"

#include "engine/engine.h"

namespace platform::desktop {

// file_ keeps a pointer to display_, so display_ must stay declared first: built earlier,
// destroyed later.
DesktopReminders::DesktopReminders(const std::filesystem::path& dataFolder,
                                   std::optional<int> openedFrom, std::string appName,
                                   std::optional<std::string> sessionBus)
    : display_(std::move(sessionBus), std::move(appName)),
      file_(dataFolder.empty() ? std::filesystem::path() : dataFolder / kFileName, openedFrom,
            &display_) {}

void DesktopReminders::attach(engine::Engine& e) {
    e.addStageHook(engine::Stage::EndOfFrame, [this, &e] { file_.update(e.now()); });
}

}  // namespace platform::desktop
