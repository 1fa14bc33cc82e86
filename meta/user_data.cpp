/*
 * Turns the player's profile into JSON text and back, keeping what can still be read from a
 * damaged record. ToJson and FromJson must use the same member names, or a value is written and
 * not found again.
 */
#include "meta/user_data.h"

#include "engine/safe_json.h"

namespace {
constexpr const char* kContext = "Profile record";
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
    return engine::safe_json::dump(j);
}

std::optional<UserData> UserData::FromJson(std::string_view text, bool* complete) {
    if (complete) *complete = false;
    std::string problem;
    auto record = engine::safe_json::parse(text, problem);
    if (!record || !record->is_object()) return std::nullopt;
    bool whole = true;
    // A missing member keeps its default and does not count as damage; one that is present but
    // cannot be read clears whole, while the remaining members are still taken.
    auto take = [&](const char* name, auto& out) {
        if (record->contains(name) && !engine::safe_json::readMember(*record, name, out, kContext))
            whole = false;
    };
    UserData d;
    take("vip", d.vip);
    take("firstOpen", d.firstOpen);
    take("rateShowed", d.rateShowed);
    take("coins", d.coins);
    take("level", d.level);
    take("currentSkin", d.currentSkin);
    take("ownedSkins", d.ownedSkins);
    take("skinProgress", d.skinProgress);
    take("unlockSkinIndex", d.unlockSkinIndex);
    take("keyAmount", d.keyAmount);
    if (complete) *complete = whole;
    return d;
}
