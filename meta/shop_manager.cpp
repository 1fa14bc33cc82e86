/*
 * Keeps the player's skins, owned, new and worn, in one JSON record and answers the questions
 * other screens ask about them. Init loads that record or starts a fresh one, filtering and
 * repairing damaged data in memory. The accessors call EnsureInit before using `data`, and each
 * change writes the whole record back through SaveData. Skin names become parts of resource paths,
 * so PlainName checks them both on loading and on use.
 */
#include "meta/shop_manager.h"

#include "engine/guard.h"
#include "engine/safe_json.h"
#include "meta/unreadable_record.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(ShopData, "ShopData");
ENGINE_REGISTER_COMPONENT(ShopManager, "ShopManager");

namespace {
bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}
// Takes out the first match only; a name that isn't in the list changes nothing.
void removeOne(std::vector<std::string>& v, const std::string& s) {
    auto it = std::find(v.begin(), v.end(), s);
    if (it != v.end()) v.erase(it);
}
}  // namespace

std::string ShopSave::ToJson() const {
    nlohmann::ordered_json j;
    j["owned"] = owned;
    j["newUnlocks"] = newUnlocks;
    j["rvLocks"] = rvLocks;
    j["currentSkin"] =
        currentSkin.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(currentSkin);
    return engine::safe_json::dump(j);
}

// False means the text is no JSON object, and `out` is then left alone. A partly readable record
// still returns true, with `complete` false: {"owned": 5} gives empty lists and reports damage. An
// absent key is not damage.
bool ShopSave::FromJson(const std::string& text, ShopSave& out, bool* complete) {
    if (complete) *complete = false;
    std::string problem;
    auto j = engine::safe_json::parse(text, problem);
    if (!j || !j->is_object()) return false;
    bool whole = true;
    ShopSave s;
    auto readList = [&](const char* key, std::vector<std::string>& list) {
        auto it = j->find(key);
        if (it == j->end()) return;
        if (!it->is_array()) {
            whole = false;
            return;
        }
        for (auto& e : *it) {
            std::string name;
            if (engine::safe_json::read(e, name))
                list.push_back(std::move(name));
            else
                whole = false;
        }
    };
    readList("owned", s.owned);
    readList("newUnlocks", s.newUnlocks);
    readList("rvLocks", s.rvLocks);
    // None is written as null.
    if (auto it = j->find("currentSkin"); it != j->end() && !it->is_null())
        if (!engine::safe_json::read(*it, s.currentSkin)) whole = false;
    // Assigned only after all fields are read, so `out` never holds a half-filled record.
    out = std::move(s);
    if (complete) *complete = whole;
    return true;
}

void ShopManager::Init() {
    shopData = engine::resources().load<ShopData>("ShopData");
    engine::KeyValueStore& store = engine::Engine::current().store();
    if (store.hasKey(SAVE_NAME)) {
        bool complete = false;
        bool loaded = ShopSave::FromJson(store.getString(SAVE_NAME, ""), data, &complete);
        if (!loaded) data = ShopSave{};
        // DropUnusableNames stands first because `||` would skip it for an incomplete record,
        // leaving bad names in the lists. It also has to run before the repair, which looks at
        // what is still owned.
        bool damaged = DropUnusableNames(data) || !complete;
        // Every record the shop writes owns a skin: one that owns none was damaged too.
        if (damaged || data.owned.empty()) RepairRecord();
        // The next change writes over it: what could not be read is kept first.
        if (damaged) KeepUnreadableRecord(store, SAVE_NAME);
    } else {
        // A first start owns and wears the first skin of the list. Nothing is stored yet; the
        // first change saves it.
        data = ShopSave{};
        if (data.owned.empty() && shopData && !shopData->skinList.empty()) {
            data.owned.push_back(shopData->skinList.front());
            data.currentSkin = shopData->skinList.front();
        }
        engine::log::warn("Init shop data!");
    }
    Initialized = true;
}

bool ShopManager::DropUnusableNames(ShopSave& record) {
    bool dropped = false;
    // `|=` filters all three lists even after one has dropped a name, where a short-circuiting
    // `||` would stop early.
    for (auto* list : {&record.owned, &record.newUnlocks, &record.rvLocks})
        dropped |= std::erase_if(*list, [](const std::string& n) { return !PlainName(n); }) > 0;
    if (!record.currentSkin.empty() && !PlainName(record.currentSkin)) {
        record.currentSkin.clear();
        dropped = true;
    }
    return dropped;
}

void ShopManager::RepairRecord() {
    engine::log::error(
        "Stored shop record '{}' is damaged; the shop keeps the skins it could read and gives "
        "back the first skin",
        SAVE_NAME);
    if (!shopData || shopData->skinList.empty()) return;
    const std::string& first = shopData->skinList.front();
    // The first skin is added only if it isn't owned already, so the repair makes no duplicate.
    if (!contains(data.owned, first)) data.owned.insert(data.owned.begin(), first);
    // Also covers an empty worn skin, and one whose name was dropped from the owned list.
    if (!contains(data.owned, data.currentSkin)) data.currentSkin = first;
}

std::string ShopManager::CurrentSkin() {
    EnsureInit();
    return data.currentSkin;
}

void ShopManager::SetCurrentSkin(const std::string& value) {
    EnsureInit();
    data.currentSkin = value;
    removeOne(data.newUnlocks, value);
    SaveData();
}

// Appends without looking for an earlier copy, so callers pass a skin that isn't owned yet:
// IsFullSkin and the unlock price count the entries. A skin not worn at once is listed as new,
// which is what lights the shop button's badge.
void ShopManager::Unlock(const std::string& id, bool equip) {
    EnsureInit();
    data.owned.push_back(id);
    if (equip) {
        data.currentSkin = id;
        removeOne(data.newUnlocks, id);
    } else {
        data.newUnlocks.push_back(id);
    }
    SaveData();
}

// Marks the skin as new without owning it: Owned stays false until Unlock is called.
void ShopManager::Claim(const std::string& id) {
    EnsureInit();
    data.rvLocks.push_back(id);
    data.newUnlocks.push_back(id);
    SaveData();
}

bool ShopManager::Owned(const std::string& id) {
    EnsureInit();
    return contains(data.owned, id);
}

bool ShopManager::IsNew(const std::string& skinName) {
    EnsureInit();
    return contains(data.newUnlocks, skinName);
}

bool ShopManager::HasNew() {
    EnsureInit();
    return !data.newUnlocks.empty();
}

bool ShopManager::IsFullSkin() {
    EnsureInit();
    // Without shop data the total is 0, so the answer is true.
    size_t total = shopData ? shopData->skinList.size() : 0;
    return data.owned.size() >= total;
}

int ShopManager::UNLOCK_RANDOM_PRICE() {
    ShopManager* shop = Instance();
    if (!shop) return 0;
    shop->EnsureInit();
    size_t owned = shop->data.owned.size();
    size_t total = shop->shopData ? shop->shopData->skinList.size() : 0;
    // The price rises with the collection: 3 owned out of 10 cost 4500. Owning exactly the whole
    // list gives the fixed 225000.
    return owned == total ? 225000 : static_cast<int>(owned) * 1500;
}

std::string ShopManager::SkinInProgress(int index) {
    EnsureInit();
    if (!shopData || shopData->skinList.empty()) return {};
    const auto& list = shopData->skinList;
    // With 5 skins an index of 7 gives 2, and -1 gives 4.
    int n = static_cast<int>(list.size());
    // A negative index (a damaged record) wraps instead of reading outside the list.
    const std::string& candidate = list[static_cast<size_t>(((index % n) + n) % n)];
    if (!Owned(candidate) && candidate != DEFAULT_SKIN) return candidate;
    // The indexed skin can't be offered, so the first unowned one in list order takes its place.
    // An empty result means that every skin is owned.
    for (const auto& skin : list)
        if (!Owned(skin)) return skin;
    return {};
}

std::string ShopManager::RandomRewardSkin() {
    EnsureInit();
    if (!shopData) return {};
    std::vector<std::string> candidates;
    for (const auto& skin : shopData->skinList)
        if (!Owned(skin)) candidates.push_back(skin);
    if (candidates.empty()) return {};
    // The check above guarantees at least one candidate, so the range is never 0 to 0. Owned skins
    // were left out beforehand, so one draw is enough.
    return candidates[static_cast<size_t>(
        engine::random().range(0, static_cast<int>(candidates.size())))];
}

// A slash would let a name reach another folder: "Preview/x" would turn "Skins/" into the path of
// a preview.
bool ShopManager::PlainName(const std::string& name) {
    return !name.empty() && name.size() <= kMaxNameBytes && name.find('/') == std::string::npos &&
           engine::Resources::isSafePath(name);
}

const engine::GameObject* ShopManager::GetSkinModel(const std::string& skinName) {
    if (!PlainName(skinName)) {
        // An empty name just means no skin and gets no warning.
        if (!skinName.empty())
            engine::log::warn("Skin name '{}' is not a plain name; no model", skinName);
        return nullptr;
    }
    return engine::resources().loadObject("Skins/" + skinName);
}

std::string ShopManager::GetSkinPreview(const std::string& skinName) {
    return PlainName(skinName) ? "Skins/Preview/" + skinName : std::string();
}

void ShopManager::SaveData() {
    engine::quietly([&] { engine::Engine::current().store().setString(SAVE_NAME, data.ToJson()); });
}
