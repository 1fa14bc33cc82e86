/*
 * Takes the base folder from the environment, appends the app's name and creates whatever part of
 * the path is missing. Each failure is logged and gives nothing.
 */
#include "platform/common/user_data_folder.h"

#include "engine/log.h"

#include <cstdlib>
#include <system_error>

namespace platform {

namespace {

// Only absolute paths count: a relative XDG_DATA_HOME is to be ignored.
std::optional<std::filesystem::path> absoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so an empty XDG_DATA_HOME falls through to HOME.
    if (!value || !*value) return std::nullopt;
    std::filesystem::path p(value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

}  // namespace

std::optional<std::filesystem::path> userDataFolder(std::string_view app) {
    std::filesystem::path base;
    if (auto xdg = absoluteFromEnv("XDG_DATA_HOME")) {
        base = *xdg;
    } else if (auto home = absoluteFromEnv("HOME")) {
        base = *home / ".local" / "share";
    } else {
        engine::log::error("No user data folder: neither XDG_DATA_HOME nor HOME is set");
        return std::nullopt;
    }
    // `app` must be a relative name: joining an absolute path would replace `base` altogether.
    std::filesystem::path folder = base / app;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists is no error for create_directories.
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        engine::log::error("User data folder '{}' cannot be created: {}", folder.string(),
                           ec ? ec.message() : "not a folder");
        return std::nullopt;
    }
    return folder;
}

}  // namespace platform
