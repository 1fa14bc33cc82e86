// The settings file given on the command line (or content/Settings.json), read by the
// application information.

#include "engine/app_info.h"
#include "engine/log.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::silence(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AppInfo app;
    app.loadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz input");
    app.setting(app.identifier());
    return 0;
}
