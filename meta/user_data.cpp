#include "meta/user_data.h"

#include "engine/log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using nlohmann::json;

bool read(const json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool read(const json& j, int& out) {
    if (!j.is_number_integer()) return false;
    constexpr auto lowest = std::numeric_limits<int32_t>::min();
    constexpr auto highest = std::numeric_limits<int32_t>::max();
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > uint64_t(highest)) return false;
        out = static_cast<int>(v);
    } else {
        auto v = j.get<int64_t>();
        if (v < lowest || v > highest) return false;
        out = static_cast<int>(v);
    }
    return true;
}

bool read(const json& j, float& out) {
    if (!j.is_number()) return false;
    auto v = static_cast<float>(j.get<double>());
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

bool read(const json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

bool read(const json& j, std::vector<std::string>& out) {
    if (!j.is_array()) return false;
    std::vector<std::string> items;
    for (const auto& item : j) {
        if (!item.is_string()) return false;
        items.push_back(item.get<std::string>());
    }
    out = std::move(items);
    return true;
}

template <class T>
void member(const json& record, const char* name, T& out) {
    auto it = record.find(name);
    if (it == record.end()) return;
    if (!read(*it, out))
        engine::log::warn("Profile record: '{}' has the wrong type, keeping its default", name);
}

}  // namespace

std::string UserData::ToJson() const {
    nlohmann::ordered_json j;
    j["vip"] = vip;
    j["firstOpen"] = firstOpen;
    j["rateShowed"] = rateShowed;
    j["coins"] = coins;
    j["level"] = level;
    j["currentSkin"] = currentSkin;
    j["ownedSkins"] = ownedSkins;
    j["skinProgress"] = skinProgress;
    j["unlockSkinIndex"] = unlockSkinIndex;
    j["keyAmount"] = keyAmount;
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<UserData> UserData::FromJson(std::string_view text) {
    json record = json::parse(text, nullptr, false);
    if (record.is_discarded() || !record.is_object()) return std::nullopt;
    UserData d;
    member(record, "vip", d.vip);
    member(record, "firstOpen", d.firstOpen);
    member(record, "rateShowed", d.rateShowed);
    member(record, "coins", d.coins);
    member(record, "level", d.level);
    member(record, "currentSkin", d.currentSkin);
    member(record, "ownedSkins", d.ownedSkins);
    member(record, "skinProgress", d.skinProgress);
    member(record, "unlockSkinIndex", d.unlockSkinIndex);
    member(record, "keyAmount", d.keyAmount);
    return d;
}
