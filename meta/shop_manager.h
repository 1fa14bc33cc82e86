#pragma once
// Which skins exist (the asset "ShopData"), which ones the player owns and wears (the
// record "shop_save"), and the answers every screen needs about them.

#include "base/singleton.h"

#include <string>
#include <vector>

/// The fixed, ordered list of skin names; the first is every new player's skin.
class ShopData : public engine::Component {
public:
    std::vector<std::string> skinList;
    void visitFields(engine::FieldVisitor& v) override { v.field("skinList", skinList); }
};

/// The shop record, stored as compact JSON with its members in this order.
struct ShopSave {
    std::vector<std::string> owned;
    std::vector<std::string> newUnlocks;
    std::vector<std::string> rvLocks;
    std::string currentSkin;  // empty: none

    std::string ToJson() const;
    /// False (and `out` untouched) when the text is not a record. Members and list entries
    /// of the wrong type are skipped; `complete` (when given) tells whether none was.
    static bool FromJson(const std::string& text, ShopSave& out, bool* complete = nullptr);
};

class ShopManager : public Singleton<ShopManager> {
public:
    static constexpr const char* SAVE_NAME = "shop_save";
    static constexpr const char* DEFAULT_SKIN = "Bulldog";

    ShopData* shopData = nullptr;
    bool Initialized = false;
    ShopSave data;

    void Init();
    ShopData* Data() { return shopData; }
    std::string CurrentSkin();
    void SetCurrentSkin(const std::string& value);
    void Unlock(const std::string& id, bool equip);
    void Claim(const std::string& id);
    bool Owned(const std::string& id);
    bool IsNew(const std::string& skinName);
    bool HasNew();
    bool IsFullSkin();
    static int UNLOCK_RANDOM_PRICE();
    /// The skin the reward bar is filling.
    std::string SkinInProgress(int index);
    /// A random skin not owned; empty when every skin is owned.
    std::string RandomRewardSkin();
    /// The model resource "Skins/<name>"; null when missing or when the name is not a plain
    /// skin name.
    const engine::GameObject* GetSkinModel(const std::string& skinName);
    /// Resource path of the preview picture "Skins/Preview/<name>"; empty for a bad name.
    std::string GetSkinPreview(const std::string& skinName);
    void SaveData();

protected:
    void onCreate() override { Init(); }

private:
    void EnsureInit() {
        if (!Initialized) Init();
    }
    /// A skin name is a file name: no folders, at most this long.
    static constexpr size_t kMaxNameBytes = 255;
    static bool PlainName(const std::string& name);
    /// Takes out of a stored record every name that is no skin name; true when there was one.
    static bool DropUnusableNames(ShopSave& record);
    /// A damaged record keeps what could be read, owns the first skin and wears a skin owned.
    void RepairRecord();
};
