#include "engine/app_info.h"

#include "engine/log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace engine {

std::string AppInfo::setting(std::string_view key) const {
    auto it = settings_.find(key);
    return it == settings_.end() ? std::string() : it->second;
}

bool AppInfo::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        log::error("Settings file '{}' cannot be read", file.string());
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
        log::error("Settings file '{}' is not a JSON object", file.string());
        return false;
    }
    for (auto& [key, value] : j.items()) {
        if (!value.is_string()) {
            log::warn("Setting '{}' in '{}' is not a string and is ignored", key, file.string());
            continue;
        }
        std::string v = value.get<std::string>();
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
