/*
 * Turns the progress record into JSON text and back. Write updates a kept JSON value and dumps it
 * into a kept string, while FromJson fills a default record member by member. The member names in
 * both have to match, or a saved value comes back as its default.
 */
#include "meta/user_data.h"

#include "engine/safe_json.h"

namespace {
constexpr const char* kContext = "Profile record";
}  // namespace

namespace {
using Json = nlohmann::ordered_json;
using TextOut = nlohmann::detail::output_string_adapter<char, std::string>;

/// Puts `value` into the string member `j` in place, keeping the room the string has.
void putText(Json& j, const std::string& value) {
    if (!j.is_string()) j = std::string();
    j.get_ref<std::string&>() = value;
}
}  // namespace

/// The record as a JSON value whose members stay in place between writes, and the serializer
/// that writes it into the kept text (as dump does, bad UTF-8 replaced).
struct UserDataWriter::Kept {
    Json record;
    std::string text;
    // Holds a reference to text and appends to it, so text has to stay the same object as long as
    // the serializer lives.
    nlohmann::detail::serializer<Json> serializer{std::make_shared<TextOut>(text), ' ',
                                                  nlohmann::detail::error_handler_t::replace};
};

UserDataWriter::UserDataWriter() : kept_(std::make_unique<Kept>()) {}

UserDataWriter::~UserDataWriter() = default;

std::string_view UserDataWriter::Write(const UserData& d) {
    Json& j = kept_->record;
    j["vip"] = d.vip;
    j["firstOpen"] = d.firstOpen;
    j["rateShowed"] = d.rateShowed;
    j["coins"] = d.coins;
    j["level"] = d.level;
    putText(j["currentSkin"], d.currentSkin);
    // ordered_json keeps its members in a vector, so adding a later member can move this one; the
    // reference must not be used after the next new member.
    Json& owned = j["ownedSkins"];
    if (!owned.is_array()) owned = Json::array();
    auto& skins = owned.get_ref<Json::array_t&>();
    // New entries start as null and putText makes them strings; going from three skins to two
    // drops the last entry.
    skins.resize(d.ownedSkins.size());
    for (size_t i = 0; i < skins.size(); ++i) putText(skins[i], d.ownedSkins[i]);
    j["skinProgress"] = d.skinProgress;
    j["unlockSkinIndex"] = d.unlockSkinIndex;
    j["keyAmount"] = d.keyAmount;
    // The serializer only appends, so without this the new record would follow the previous one.
    kept_->text.clear();
    kept_->serializer.dump(j, false, false, 0);
    return kept_->text;
}

std::string UserData::ToJson() const {
    // The copy is made before the temporary writer, which owns the viewed text, is destroyed.
    return std::string(UserDataWriter().Write(*this));
}

std::optional<UserData> UserData::FromJson(std::string_view text, bool* complete) {
    // Set first so that the early return for unusable text also reports an incomplete read.
    if (complete) *complete = false;
    std::string problem;
    auto record = engine::safe_json::parse(text, problem);
    if (!record || !record->is_object()) return std::nullopt;
    bool whole = true;
    auto take = [&](const char* name, auto& out) {
        // Only a member that is present but unreadable counts against whole: a record without
        // keyAmount is still complete and gets 0.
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
