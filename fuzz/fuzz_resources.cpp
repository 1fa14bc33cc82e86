// Every kind of content the game loads, fed through the game itself. The first byte of an
// input picks the resource it replaces in a copy of content/; the rest is the file. The game
// then boots and plays level 1 for a few seconds of game time, and the resource is loaded
// directly once more (the screens a run does not reach are only loaded), so that it is read,
// built and run the way the game does.

#include "harness/run_session.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/material.h"
#include "meta/settings.h"
#include "platform/common/sqlite_store.h"
#include "platform/headless/headless_platform.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Kind {
    std::vector<std::string> files;  // the same input replaces each of them
    bool material = false;
};

// In the order of the seeds that runner.sh writes, whose first byte is the index here.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> k = {
        {{"Levels/Level1.json"}},
        {{"FinishLine_0.json", "FinishLine_1.json", "FinishLine_2.json"}},
        {{"Scenes/Gameplay.json"}},
        {{"Scenes/Main.json"}},
        {{"Scenes/Home.json"}},
        {{"Scenes/Result.json"}},
        {{"Skins/Bulldog.json"}},
        {{"ShopData.json"}},
        {{"GameConst.json"}},
        {{"Materials/RoadTop.json"}, true},
        {{"Settings.json"}},
        {{"Scenes/CCPAScene.json"}},
        {{"Scenes/ChestRoom.json"}},
        {{"Scenes/RewardSkin.json"}},
    };
    return k;
}

fs::path& contentCopy() {
    static fs::path p;
    return p;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::silence(true);
    std::string pattern = (fs::temp_directory_path() / "runner-fuzz-content-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    contentCopy() = pattern;
    fs::copy(RUNNER_CONTENT_DIR, contentCopy(), fs::copy_options::recursive);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(contentCopy(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Kind& kind = kinds()[data[0] % kinds().size()];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> originals;
    for (const auto& f : kind.files) {
        originals.push_back(readFile(contentCopy() / f));
        writeFile(contentCopy() / f, text);
    }
    {
        platform::SqliteStore store;
        platform::headless::HeadlessPlatform platform;
        platform.setStore(&store);
        engine::EngineOptions options;
        options.contentRoot = contentCopy();
        engine::Engine e(platform.services(), options);
        Settings::isCCPA_GDPR(true);
        // The start-up screen takes its few seconds, then the level is played for a few more.
        RunSession session(1, 10.f);
        session.play();
        std::string path = fs::path(kind.files.front()).replace_extension().generic_string();
        if (kind.material)
            engine::loadMaterial(path);
        else
            e.resources().loadObject(path);
    }
    for (size_t i = 0; i < kind.files.size(); ++i)
        writeFile(contentCopy() / kind.files[i], originals[i]);
    return 0;
}
