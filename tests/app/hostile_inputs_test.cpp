// What a hostile user may hand the runner, each row with its exit code and message, and what
// the launch leaves behind: every file of the row's folder byte for byte as it was, but for
// the few the row names (a store and SQLite's companions of it, the player's own folder).
// The program runs in that folder, so a file written beside it would show too. Headless
// launches and window launches on SDL's offscreen driver (which has no display and so checks,
// refuses or plays on headless) run everywhere; the rows that need the window itself open it
// on a private Xvfb display.

#include "support/process.h"
#include "platform/common/sqlite_store.h"
#include "platform/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

using testing_support::readFile;

void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

/// Every entry below `root` with what it holds: a file's bytes, a link's target, the kind of
/// anything else (a pipe is never opened).
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string name = entry.path().lexically_relative(root).string();
        fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status))
            out[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (fs::is_regular_file(status))
            out[name] = "file " + readFile(entry.path());
        else
            out[name] = "kind " + std::to_string(int(status.type()));
    }
    return out;
}

/// A database of another program, made with SQLite itself.
void otherDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

/// A private X display for the rows that open the window; stopped with the suite.
class Display {
public:
    Display() {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The reading end goes first: it may be the very number the display's is moved to.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // -displayfd picks a free display number itself: other test runs may hold some.
        char* argv[] = {const_cast<char*>("Xvfb"),
                        const_cast<char*>("-displayfd"),
                        const_cast<char*>("3"),
                        const_cast<char*>("-screen"),
                        const_cast<char*>("0"),
                        const_cast<char*>("1280x1024x24"),
                        const_cast<char*>("-nolisten"),
                        const_cast<char*>("tcp"),
                        nullptr};
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // The number and its newline come in two writes; the server dies of a reader that
        // leaves between them.
        std::string number;
        char c = 0;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (c == '\n' && !number.empty()) name_ = ":" + number;
    }
    ~Display() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    /// The display's name (":N"); empty when Xvfb could not start.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

enum class Launch {
    Headless,         // --headless
    Offscreen,        // a window launch on SDL's offscreen driver
    WindowOnDisplay,  // a window launch on the private display
};

using LaunchOutcome = testing_support::CommandRun;

/// The files a row makes, all under one folder: the row's inputs, the player's data folder
/// (xdg/) and the folder the runner runs in.
class Scratch {
public:
    const fs::path& root() const { return dir_.path(); }
    std::string at(const std::string& name) const { return (dir_ / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        writeFile(dir_ / name, text);
        return at(name);
    }
    std::string fifo(const std::string& name) const {
        fs::create_directories((dir_ / name).parent_path());
        mkfifo(at(name).c_str(), 0644);
        return at(name);
    }
    std::string link(const std::string& name, const fs::path& to) const {
        fs::create_directories((dir_ / name).parent_path());
        fs::create_symlink(to, dir_ / name);
        return at(name);
    }
    /// A copy of the shipped content under content/.
    std::string content() const {
        fs::copy(RUNNER_CONTENT_DIR, dir_ / "content", fs::copy_options::recursive);
        return at("content");
    }

private:
    TempDir dir_;
};

LaunchOutcome launch(Launch how, const Scratch& s, const std::string& args, const std::string& display) {
    TempDir io;  // the leak checker's suppressions
    std::string env = how == Launch::WindowOnDisplay
                          ? "-u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=" + display
                          : "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen";
    if (how == Launch::WindowOnDisplay) {
        // SDL's video on X11 reaches the session bus through libdbus, which keeps a block of
        // its own to the end (the leak checker of a sanitizer build would fail the launch).
        writeFile(io / "leaks.supp", "leak:libdbus-1.so\n");
        env += " LSAN_OPTIONS=suppressions=" + (io / "leaks.supp").string();
    }
    env += " XDG_DATA_HOME=" + s.at("xdg") + " HOME=" + s.at("home") +
           " SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2";
    // A launch that waits for ever would end the test run: it is stopped, and says 124.
    return testing_support::runCommand("cd '" + s.root().string() + "' && env " + env +
                                       " timeout -s KILL 120 " + RUNNER_BINARY +
                                       (how == Launch::Headless ? " --headless " : " ") + args);
}

struct Hostile {
    std::string name;
    Launch how;
    // Makes the row's files and returns the arguments.
    std::function<std::string(const Scratch&)> arrange;
    int exitCode;
    const char* message;  // on stderr
    // What the launch may write (relative to the row's folder); nothing else may change.
    std::set<std::string> written = {};
    const char* printed = "";  // on stdout
    // What else must hold afterwards.
    std::function<void(const Scratch&, const LaunchOutcome&)> check = {};
};

/// Started for the first row that needs it, stopped when the tests end.
const Display& display() {
    static Display d;
    return d;
}

class HostileInputs : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileInputs, EndWithTheirOwnCodeAndMessageAndWriteNothingElse) {
    const Hostile& row = GetParam();
    std::string shownOn = row.how == Launch::WindowOnDisplay ? display().name() : "";
    if (row.how == Launch::WindowOnDisplay && shownOn.empty()) GTEST_SKIP() << "no Xvfb display";
    Scratch s;
    std::string args = row.arrange(s);
    auto before = snapshot(s.root());
    LaunchOutcome o = launch(row.how, s, args, shownOn);
    EXPECT_EQ(o.exitCode, row.exitCode) << o.err;
    EXPECT_NE(o.err.find(row.message), std::string::npos) << o.err;
    EXPECT_NE(o.out.find(row.printed), std::string::npos) << o.out;

    auto after = snapshot(s.root());
    for (const auto& name : row.written) {
        before.erase(name);
        after.erase(name);
    }
    for (const auto& [name, held] : before) {
        auto now = after.find(name);
        if (now == after.end())
            ADD_FAILURE() << name << " is gone";
        else if (now->second != held)
            ADD_FAILURE() << name << " was changed";
    }
    for (const auto& [name, held] : after)
        if (!before.count(name)) ADD_FAILURE() << name << " was written";
    if (row.check) row.check(s, o);
}

// A store that is not a store, or not the game's: refused with 6, whichever launch.
std::vector<Hostile> refusedStores() {
    struct Store {
        const char* name;
        std::function<std::string(const Scratch&)> make;  // returns the store's path
        const char* message;
    };
    const std::vector<Store> stores = {
        {"AFolder",
         [](const Scratch& s) {
             fs::create_directories(s.root() / "store.db");
             return s.at("store.db");
         },
         "is a folder"},
        {"APipe", [](const Scratch& s) { return s.fifo("store.db"); }, "is not a plain file"},
        {"ADevice", [](const Scratch& s) { return s.link("store.db", "/dev/zero"); },
         "is not a plain file"},
        {"Notes", [](const Scratch& s) { return s.write("notes.txt", "my notes"); },
         "is not an SQLite database"},
        {"AnotherProgramsTables",
         [](const Scratch& s) {
             otherDatabase(s.root() / "other.db",
                           "CREATE TABLE notes (text); INSERT INTO notes VALUES ('mine')");
             return s.at("other.db");
         },
         "is another program's database (it holds 'notes')"},
        {"ATableOfTheGamesNameButAnotherShape",
         [](const Scratch& s) {
             otherDatabase(s.root() / "other.db", "CREATE TABLE kv (a, b, c)");
             return s.at("other.db");
         },
         "is another program's database (it holds 'kv')"},
        {"AnotherProgramsMark",
         [](const Scratch& s) {
             otherDatabase(s.root() / "other.db",
                           "PRAGMA application_id = 42; CREATE TABLE kv (key TEXT PRIMARY KEY NOT "
                           "NULL, value) WITHOUT ROWID");
             return s.at("other.db");
         },
         "belongs to another program (application id 42)"},
        {"AnotherProgramsJournalledDatabase",
         [](const Scratch& s) {
             otherDatabase(s.root() / "other.db",
                           "PRAGMA journal_mode = WAL; CREATE TABLE notes (text)");
             return s.at("other.db");
         },
         "is another program's database"},
    };
    std::vector<Hostile> rows;
    for (const Store& store : stores)
        for (Launch how : {Launch::Headless, Launch::Offscreen}) {
            rows.push_back({std::string("Store") + store.name +
                                (how == Launch::Headless ? "Headless" : "InAWindow"),
                            how,
                            [make = store.make](const Scratch& s) {
                                return "--store '" + make(s) + "' --max-seconds 1";
                            },
                            6, store.message});
        }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Stores, HostileInputs, ::testing::ValuesIn(refusedStores()),
                         [](const auto& info) { return info.param.name; });

std::string settings(const std::string& file) {
    return "--settings '" + file + "' --max-seconds 1";
}

// Settings, content, scripts and times a run cannot use.
INSTANTIATE_TEST_SUITE_P(
    Inputs, HostileInputs,
    ::testing::Values(
        Hostile{"SettingsNotJson", Launch::Headless,
                [](const Scratch& s) { return settings(s.write("s.json", "displayName = x")); }, 2,
                "is not valid JSON"},
        Hostile{"SettingsNotJsonInAWindow", Launch::WindowOnDisplay,
                [](const Scratch& s) { return settings(s.write("s.json", "displayName = x")); }, 2,
                "is not valid JSON"},
        Hostile{"SettingsAPipe", Launch::Offscreen,
                [](const Scratch& s) { return settings(s.fifo("s.json")); }, 2,
                "is not a regular file"},
        Hostile{"SettingsALinkToANeverEndingDevice", Launch::WindowOnDisplay,
                [](const Scratch& s) { return settings(s.link("s.json", "/dev/zero")); }, 2,
                "is not a regular file"},
        Hostile{"SettingsTooLarge", Launch::Headless,
                [](const Scratch& s) {
                    return settings(
                        s.write("s.json", "{\"x\": \"" + std::string(5 << 20, 'x') + "\"}"));
                },
                2, "is larger than 4194304 bytes"},
        Hostile{"ContentEmpty", Launch::Headless,
                [](const Scratch& s) {
                    fs::create_directories(s.root() / "empty");
                    return "--content '" + s.at("empty") + "'";
                },
                2, "holds no game"},
        Hostile{"ContentEmptyInAWindow", Launch::WindowOnDisplay,
                [](const Scratch& s) {
                    fs::create_directories(s.root() / "empty");
                    return "--content '" + s.at("empty") + "' --max-seconds 1";
                },
                2, "holds no game"},
        // A picture of nothing is no picture: it is refused, not written blank.
        Hostile{"APictureOfContentWithoutAGame", Launch::Offscreen,
                [](const Scratch& s) {
                    fs::create_directories(s.root() / "empty");
                    return "--screenshot '" + s.at("shot.png") + "' --scene Main --content '" +
                           s.at("empty") + "'";
                },
                2, "holds no game"},
        Hostile{"APictureOfASceneThatIsNotThere", Launch::Offscreen,
                [](const Scratch& s) { return "--screenshot '" + s.at("shot.png") + "' --scene Nowhere"; },
                2, "has no Scenes/Nowhere.json"},
        Hostile{"ADamagedBootSceneForALevel", Launch::Headless,
                [](const Scratch& s) {
                    std::string content = s.content();
                    s.write("content/Scenes/Main.json", "{\"roots\": [");
                    return "--level 1 --content '" + content + "'";
                },
                2, "holds no game: Scenes/Main.json cannot be loaded"},
        Hostile{"ADamagedBootSceneInAWindow", Launch::WindowOnDisplay,
                [](const Scratch& s) {
                    std::string content = s.content();
                    s.write("content/Scenes/Main.json", "{\"roots\": [");
                    return "--content '" + content + "' --max-seconds 1";
                },
                2, "holds no game: Scenes/Main.json cannot be loaded"},
        Hostile{"ABootSceneThatIsAPipe", Launch::Headless,
                [](const Scratch& s) {
                    std::string content = s.content();
                    fs::remove(s.root() / "content/Scenes/Main.json");
                    s.fifo("content/Scenes/Main.json");
                    return "--level 1 --content '" + content + "'";
                },
                2, "holds no game"},
        Hostile{"AGameplaySceneThatIsNotJson", Launch::Headless,
                [](const Scratch& s) {
                    std::string content = s.content();
                    s.write("content/Scenes/Gameplay.json", "{\"roots\": [{]}");
                    return "--level 1 --content '" + content + "'";
                },
                2, "holds no game: Scenes/Gameplay.json cannot be loaded"},
        Hostile{"AGameplaySceneWithoutTheGame", Launch::Headless,
                [](const Scratch& s) {
                    std::string content = s.content();
                    s.write("content/Scenes/Gameplay.json", "{}");
                    return "--level 1 --content '" + content + "'";
                },
                7, "Scenes/Gameplay.json holds no Gameplay"},
        Hostile{"ScriptAPipe", Launch::Headless,
                [](const Scratch& s) { return "--script '" + s.fifo("s.json") + "'"; }, 2,
                "is not a regular file"},
        Hostile{"ScriptANeverEndingDevice", Launch::Headless,
                [](const Scratch&) { return std::string("--script /dev/zero"); }, 2,
                "is not a regular file"},
        Hostile{"ScriptTooLarge", Launch::Headless,
                [](const Scratch& s) {
                    return "--script '" +
                           s.write("s.json", "{\"steps\": []" + std::string(5 << 20, ' ') + "}") +
                           "'";
                },
                2, "is larger than 4194304 bytes"},
        Hostile{"ScriptNestedDeep", Launch::Headless,
                [](const Scratch& s) {
                    return "--script '" +
                           s.write("s.json", std::string(100000, '[') + std::string(100000, ']')) +
                           "'";
                },
                2, "nested deeper than"},
        Hostile{"ScriptAHugeTime", Launch::Headless,
                [](const Scratch& s) {
                    return "--script '" +
                           s.write("s.json", R"({"steps": [{"after": 1e300, "tap": [1, 1]}]})") +
                           "'";
                },
                2, "step 1 has a time that is not a number of seconds from 0 to 1000000"},
        Hostile{"ScriptAPointBeyondAFloat", Launch::Headless,
                [](const Scratch& s) {
                    return "--script '" + s.write("s.json", R"({"steps": [{"tap": [1e39, 0]}]})") +
                           "'";
                },
                2, "step 1 taps neither an object path nor a point"},
        Hostile{"MaxSecondsBeyondAnyRun", Launch::Headless,
                [](const Scratch& s) {
                    return "--max-seconds 1e17 --script '" + s.write("s.json", R"({"steps": []})") +
                           "'";
                },
                105, "at most 1000000"},
        Hostile{"MaxSecondsNone", Launch::Offscreen,
                [](const Scratch&) { return std::string("--max-seconds 0"); }, 105,
                "must be a positive number of seconds"},
        Hostile{"MaxSecondsEndAFramesRun",
                Launch::Headless,
                [](const Scratch&) { return std::string("--frames 100000000 --max-seconds 1"); },
                0,
                "",
                {},
                "",
                [](const Scratch&, const LaunchOutcome& o) {
                    // The game schedules its reminders a few seconds in.
                    EXPECT_EQ(o.err.find("Notification schedule"), std::string::npos) << o.err;
                }},
        Hostile{"MaxSecondsEndAScriptOnItsFrame",
                Launch::Headless,
                [](const Scratch& s) {
                    return "--max-seconds 3 --script '" +
                           s.write("s.json", R"({"steps": [{"wait": "Nowhere"}]})") + "'";
                },
                5,
                "still running after 3 s",
                {},
                "\"frames\":180,"},
        Hostile{"MaxSecondsEndALevelRunOnItsFrame",
                Launch::Headless,
                [](const Scratch&) { return std::string("--level 3 --max-seconds 6"); },
                0,
                "",
                {},
                "\"frames\":360,"}),
    [](const auto& info) { return info.param.name; });

// The window's own files: a named store keeps them away from its folder; a damaged or
// hostile reminder file in the player's folder is dropped and rebuilt without a wait.
const std::set<std::string> kNamedStore = {"x.db", "x.db-wal", "x.db-shm"};
const std::set<std::string> kPlayersFolder = {"xdg",
                                              "xdg/wealth-run",
                                              "xdg/wealth-run/store.db",
                                              "xdg/wealth-run/store.db-wal",
                                              "xdg/wealth-run/store.db-shm",
                                              "xdg/wealth-run/analytics.jsonl",
                                              "xdg/wealth-run/notifications.json"};

// The launch's three reminders, in a file of their own.
void remindersRebuilt(const Scratch& s, const LaunchOutcome&) {
    fs::path file = s.root() / "xdg/wealth-run/notifications.json";
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    auto j = nlohmann::json::parse(readFile(file), nullptr, false);
    ASSERT_TRUE(j.is_object()) << readFile(file);
    EXPECT_EQ(j["pending"].size(), 3u);
}

std::string reminderWith(const std::string& fireTime) {
    return R"({"pending": [{"id": 0, "channel": "channel_id", "title": "t", "text": "x",
        "number": 1, "data": "WakeUp_1", "fireTime": )" +
           fireTime + "}]}";
}

INSTANTIATE_TEST_SUITE_P(
    Window, HostileInputs,
    ::testing::Values(
        Hostile{"ANamedStoreKeepsTheWindowsFilesAwayFromItsFolder", Launch::WindowOnDisplay,
                [](const Scratch& s) {
                    s.write("notifications.json", "someone else's reminders");
                    s.write("analytics.jsonl", "someone else's lines\n");
                    s.write("user.dat", "someone else's file");
                    return "--store '" + s.at("x.db") + "' --max-seconds 2";
                },
                0, "", kNamedStore},
        Hostile{"ARefusedStoreOpensNoWindow", Launch::WindowOnDisplay,
                [](const Scratch& s) {
                    return "--store '" + s.write("notes.txt", "my notes") + "' --max-seconds 2";
                },
                6, "is not an SQLite database: refused, nothing was changed"},
        Hostile{"ARemindersFileThatIsAPipe", Launch::WindowOnDisplay,
                [](const Scratch& s) {
                    s.fifo("xdg/wealth-run/notifications.json");
                    s.fifo("xdg/wealth-run/analytics.jsonl");
                    return std::string("--max-seconds 2");
                },
                0, "notifications.json' is not a regular file; its reminders are dropped",
                kPlayersFolder, "", remindersRebuilt},
        Hostile{"ARemindersFileLinkedToANeverEndingDevice", Launch::WindowOnDisplay,
                [](const Scratch& s) {
                    s.link("xdg/wealth-run/notifications.json", "/dev/zero");
                    return std::string("--max-seconds 2");
                },
                0, "is not a regular file; its reminders are dropped", kPlayersFolder, "",
                remindersRebuilt},
        Hostile{"AReminderBeyondTheClock", Launch::WindowOnDisplay,
                [](const Scratch& s) {
                    s.write("xdg/wealth-run/notifications.json", reminderWith("9223372036854775"));
                    return std::string("--max-seconds 2");
                },
                0, "a damaged entry is dropped", kPlayersFolder, "", remindersRebuilt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
