#pragma once
// Where the desktop keeps the player's files: $XDG_DATA_HOME/<app>, else
// $HOME/.local/share/<app>.

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

/// The app's user data folder, created when missing; nothing (logged) when there is no home
/// to put it in or it cannot be created.
std::optional<std::filesystem::path> userDataFolder(std::string_view app);

}  // namespace platform
