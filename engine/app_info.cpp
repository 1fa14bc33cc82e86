/*
 * Fills the application's identity and named settings from a JSON object. load() reads the file
 * and passes its text to loadText(), which sends three known keys to their own members and the
 * rest to the settings map. Values overwrite what is there, so a later load replaces only the keys
 * it names.
 */
#include "engine/app_info.h"

#include "engine/log.h"
#include "engine/outside_file.h"
#include "engine/safe_json.h"

namespace engine {

std::string AppInfo::setting(std::string_view key) const {
    auto it = settings_.find(key);
    return it == settings_.end() ? std::string() : it->second;
}

bool AppInfo::load(const std::filesystem::path& file) {
    OutsideFile read = readOutsideFile(file);
    if (!read.text) {
        log::error("Settings file '{}' cannot be read: it {}", file.string(), read.problem);
        return false;
    }
    return loadText(*read.text, file.string());
}

bool AppInfo::loadText(std::string_view text, std::string_view source) {
    std::string problem;
    auto j = safe_json::parse(text, problem);
    // Returns before anything is stored, so earlier values survive a bad text. Only a failed parse
    // has a problem to report.
    if (!j || !j->is_object()) {
        log::error("Settings file '{}' is not a JSON object{}", source,
                   j ? "" : fmt::format(": it {}", problem));
        return false;
    }
    for (auto& [key, value] : j->items()) {
        std::string v;
        if (!safe_json::read(value, v)) {
            log::warn("Setting '{}' in '{}' is not a string and is ignored", key, source);
            continue;
        }
        if (key == "applicationIdentifier")
            identifier_ = v;
        else if (key == "displayName")
            displayName_ = v;
        else if (key == "version")
            version_ = v;
        else
            settings_[key] = v;
    }
    return true;
}

}  // namespace engine
