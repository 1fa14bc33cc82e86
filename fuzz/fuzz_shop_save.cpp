// The shop record "shop_save" as the store may hold it: loaded by the shop, which then wears
// and unlocks skins and saves. A record that reads must write out a record that reads back
// whole to the same values.

#include "engine/engine.h"
#include "engine/log.h"
#include "meta/shop_manager.h"
#include "platform/common/sqlite_store.h"
#include "platform/headless/headless_platform.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::silence(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    ShopSave record;
    bool complete = false;
    if (ShopSave::FromJson(text, record, &complete)) {
        ShopSave back;
        bool again = false;
        if (!ShopSave::FromJson(record.ToJson(), back, &again) || !again ||
            back.ToJson() != record.ToJson())
            std::abort();
    }

    platform::SqliteStore store;
    store.setString(ShopManager::SAVE_NAME, text);
    platform::headless::HeadlessPlatform platform;
    platform.setStore(&store);
    engine::Engine e(platform.services());
    ShopManager* shop = ShopManager::Instance();
    shop->SkinInProgress(static_cast<int>(size) - 3);
    shop->IsFullSkin();
    ShopManager::UNLOCK_RANDOM_PRICE();
    std::string skin = shop->RandomRewardSkin();
    if (!skin.empty()) shop->Unlock(skin, size % 2 == 0);
    shop->SetCurrentSkin(shop->CurrentSkin());
    shop->GetSkinModel(shop->CurrentSkin());
    ShopSave saved;
    bool whole = false;
    if (!ShopSave::FromJson(store.getString(ShopManager::SAVE_NAME, ""), saved, &whole) || !whole)
        std::abort();
    return 0;
}
