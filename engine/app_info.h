#pragma once
// Who the application is and the settings that are not constants of the code: read from
// content/Settings.json, optionally overridden by a file given on the command line.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AppInfo {
public:
    const std::string& identifier() const { return identifier_; }
    const std::string& displayName() const { return displayName_; }
    const std::string& version() const { return version_; }

    /// A named setting ("adConfigUrl", "storePagePrefix", ...); empty when not set.
    std::string setting(std::string_view key) const;
    bool hasSetting(std::string_view key) const { return settings_.count(std::string(key)) > 0; }
    void setSetting(std::string key, std::string value) {
        settings_[std::move(key)] = std::move(value);
    }

    /// Folder for the player's own files (the store lives there too).
    const std::filesystem::path& persistentDataPath() const { return persistentDataPath_; }
    void setPersistentDataPath(std::filesystem::path p) { persistentDataPath_ = std::move(p); }

    /// Reads a settings file; unknown or malformed entries are logged and skipped. Returns
    /// false (logged) when the file is not a regular file or cannot be read as a JSON object.
    bool load(const std::filesystem::path& file);
    /// The same for settings text read by someone else; `source` names it in messages.
    bool loadText(std::string_view text, std::string_view source);

private:
    std::string identifier_ = "com.runner.game";
    std::string displayName_ = "Runner";
    std::string version_ = "1.0";
    std::map<std::string, std::string, std::less<>> settings_;
    std::filesystem::path persistentDataPath_;
};

}  // namespace engine
