#pragma once
// The player's progress record, stored as one compact JSON text.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct UserData {
    bool vip = false;
    bool firstOpen = true;
    bool rateShowed = false;
    int coins = 0;
    int level = 1;
    std::string currentSkin = "Bulldog";
    std::vector<std::string> ownedSkins;
    float skinProgress = 0.f;
    int unlockSkinIndex = 0;
    int keyAmount = 0;

    /// Compact JSON with every member, in the order of the fields.
    std::string ToJson() const;
    /// Reads a record: a member that is missing or of the wrong type keeps its default and
    /// unknown members are ignored. Nothing when the text is not a JSON object. `complete`
    /// (when given) tells whether every member present was read.
    static std::optional<UserData> FromJson(std::string_view text, bool* complete = nullptr);
};

/// Writes records into a text of its own that it keeps: saving a record again and again, as
/// play does, allocates nothing once the text and the record's values have grown to size.
class UserDataWriter {
public:
    UserDataWriter();
    ~UserDataWriter();
    UserDataWriter(const UserDataWriter&) = delete;
    UserDataWriter& operator=(const UserDataWriter&) = delete;

    /// The record as UserData::ToJson writes it; the text lasts until the next call.
    std::string_view Write(const UserData& d);

private:
    struct Kept;
    std::unique_ptr<Kept> kept_;
};
