/*
 * Setters change the record in memory and raise needSave, and a hook at the end of the frame
 * writes it, so ten changes in one frame cost one write. Pausing and quitting write whether or not
 * the flag is up.
 */
#include "meta/profile.h"

#include "base/event_manager.h"
#include "meta/shop_manager.h"
#include "meta/unreadable_record.h"

#include <system_error>

ENGINE_REGISTER_COMPONENT(Profile, "Profile");

void Profile::onCreate() {
    Init();
    // The hook is kept by the engine, so it holds a Ref it can test rather than a bare `this`.
    engine::Ref<Profile> self(this);
    saveHook_ = engine::Engine::current().addStageHook(engine::Stage::EndOfFrame, [self] {
        if (!self || !self->needSave) return;
        self->SaveData();
        self->needSave = false;
    });
}

void Profile::onInstanceDestroy() {
    engine::Engine::current().removeStageHook(saveHook_);
}

void Profile::onPause(bool paused) {
    if (paused) SaveData();
}

void Profile::onInstanceQuit() {
    // Cleared on quitting only, so FirstOpen stays true throughout the first session.
    data.firstOpen = false;
    SaveData();
}

void Profile::RateShowed(bool value) {
    data.rateShowed = value;
    needSave = true;
}

void Profile::VIP(bool value) {
    data.vip = value;
    needSave = true;
}

void Profile::Coins(int value) {
    data.coins = value;
    needSave = true;
    // Posted after the balance has changed, so that a listener calling Coins() reads the new one.
    if (EventManager* bus = EventManager::Instance())
        bus->PostNotification(GameEvent::OnCoinChange, this);
}

void Profile::Level(int value) {
    data.level = value;
    needSave = true;
}

void Profile::SkinProgress(float value) {
    data.skinProgress = value;
    needSave = true;
}

void Profile::KeyAmount(int value) {
    data.keyAmount = value;
    needSave = true;
}

void Profile::CreateNewSkinProgress() {
    data.skinProgress = 0.f;
    ++data.unlockSkinIndex;
    needSave = true;
}

void Profile::SaveData() {
    engine::Engine::current().store().setString(SAVE_NAME, writer_.Write(data));
}

void Profile::LoadData() {
    engine::KeyValueStore& store = engine::Engine::current().store();
    std::optional<UserData> loaded;
    if (store.hasKey(SAVE_NAME)) {
        bool complete = false;
        loaded = UserData::FromJson(store.getString(SAVE_NAME, ""), &complete);
        // The next save writes over it: what could not be read is kept first.
        if (!complete) KeepUnreadableRecord(store, SAVE_NAME);
    } else {
        loaded.emplace();
        engine::log::warn("Init game data!");
    }
    data = loaded.value_or(UserData{});
    Initialized = true;
}

void Profile::Init() {
    LoadData();
    Initialized = true;
}

void Profile::ClearUserData() {
    engine::Engine& e = engine::Engine::current();
    e.store().deleteAll();
    const std::filesystem::path& folder = e.app().persistentDataPath();
    if (!folder.empty()) {
        // With an error code, a file that is missing or cannot be removed does not throw and stop
        // the reset.
        std::error_code ec;
        for (const char* name : {"user.dat", "shop_save"})
            std::filesystem::remove(folder / name, ec);
    }
    // A live profile or shop would write the old progress straight back at its next save.
    if (Profile* live = e.world().findObjectOfType<Profile>(true)) {
        // The key is already deleted, so LoadData starts a new record. Lowering the flag then
        // cancels a save requested before the reset, and the store stays empty of this record
        // until the next change or forced save.
        live->LoadData();
        live->needSave = false;
    }
    if (ShopManager* shop = e.world().findObjectOfType<ShopManager>(true)) shop->Init();
}
