// The include arrows between the source folders. The engine and its backends know nothing
// of the game; base/ knows only the engine; the subsystems of the game reach each other only
// along the arrows listed here, so a new arrow (and with it a new knot) is a decision made in
// this file, not an accident. The game also never includes a library that only a backend may
// use.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::set<std::string> kGame = {"core", "track", "elements", "meta", "services"};

// Folder -> the folders its files may include (besides its own).
const std::map<std::string, std::set<std::string>>& allowed() {
    static const std::map<std::string, std::set<std::string>> table = {
        {"engine", {}},
        {"platform", {"engine"}},
        {"base", {"engine"}},
        // The run controller sets up the level, the body and the screens of a run.
        {"core", {"engine", "base", "track", "elements", "meta", "services"}},
        // Track pieces move the character and play sounds through the player's settings.
        {"track", {"engine", "base", "core", "elements", "meta"}},
        {"elements", {"engine", "base", "core", "track", "meta", "services"}},
        // Screens start runs and show ads; only the run controller and the state names are
        // reached in core/.
        {"meta", {"engine", "base", "core", "services"}},
        {"services", {"engine", "base", "meta"}},
        {"harness", {"engine", "base", "core", "track", "elements", "meta", "services"}},
        {"app", {"engine", "base", "core", "track", "elements", "meta", "services", "harness",
                 "platform"}},
        {"tools", {"engine", "base", "core", "track", "elements", "meta", "services", "harness",
                   "platform"}},
    };
    return table;
}

// Libraries that only platform/ (and the programs that wire it) may include; the engine
// keeps Bullet behind its contacts.
const std::vector<std::string> kBackendOnly = {"SDL", "epoxy/", "GL/", "GLES", "sqlite3",
                                               "curl/", "emscripten", "dbus/"};
const std::vector<std::string> kEngineOnly = {"btBullet", "BulletCollision/", "LinearMath/"};

struct Include {
    fs::path file;
    int line = 0;
    std::string target;  // what is included, as written
    bool quoted = false;
};

std::vector<Include> includesOf(const fs::path& file) {
    static const std::regex pattern(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch m;
        if (std::regex_search(text, m, pattern)) out.push_back({file, line, m[2], m[1] == "\""});
    }
    return out;
}

std::vector<fs::path> sourcesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path& p = entry.path();
        if (entry.is_regular_file() && (p.extension() == ".h" || p.extension() == ".cpp"))
            out.push_back(p);
    }
    return out;
}

std::string where(const Include& i) {
    return fs::relative(i.file, RUNNER_SOURCE_DIR).string() + ":" + std::to_string(i.line) +
           " includes " + i.target;
}

TEST(IncludeDirections, FollowTheArrowsBetweenFolders) {
    std::vector<std::string> wrong;
    for (const auto& [folder, may] : allowed()) {
        for (const fs::path& file : sourcesIn(fs::path(RUNNER_SOURCE_DIR) / folder)) {
            for (const Include& i : includesOf(file)) {
                if (!i.quoted) continue;
                const std::string top = i.target.substr(0, i.target.find('/'));
                if (top == folder || !allowed().contains(top)) continue;
                if (!may.contains(top)) wrong.push_back(where(i));
            }
        }
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST(IncludeDirections, TheGameUsesNoBackendLibrary) {
    std::vector<std::string> wrong;
    std::set<std::string> folders = kGame;
    folders.insert({"base", "harness", "engine"});
    for (const std::string& folder : folders) {
        std::vector<std::string> refused = kBackendOnly;
        if (folder != "engine") refused.insert(refused.end(), kEngineOnly.begin(), kEngineOnly.end());
        for (const fs::path& file : sourcesIn(fs::path(RUNNER_SOURCE_DIR) / folder)) {
            for (const Include& i : includesOf(file)) {
                for (const std::string& library : refused)
                    if (i.target.starts_with(library)) wrong.push_back(where(i));
            }
        }
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

}  // namespace
