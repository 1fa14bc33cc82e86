// The profile record "user.dat" as the store may hold it after a player, a full disk or a
// cut download had their way with it: loaded by the profile, changed and saved again. A
// record that reads must write out a record that reads back whole to the same values.

#include "engine/engine.h"
#include "engine/log.h"
#include "meta/profile.h"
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

    bool complete = false;
    if (auto record = UserData::FromJson(text, &complete)) {
        bool again = false;
        auto back = UserData::FromJson(record->ToJson(), &again);
        if (!back || !again || back->ToJson() != record->ToJson()) std::abort();
    }

    platform::SqliteStore store;
    store.setString(Profile::SAVE_NAME, text);
    platform::headless::HeadlessPlatform platform;
    platform.setStore(&store);
    engine::Engine e(platform.services());
    Profile* profile = Profile::Instance();
    profile->Coins(profile->Coins() / 2 + 1);
    e.step();
    bool saved = false;
    if (!UserData::FromJson(store.getString(Profile::SAVE_NAME, ""), &saved) || !saved)
        std::abort();
    return 0;
}
