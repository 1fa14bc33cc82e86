/*
 * Checks where user data goes: under XDG_DATA_HOME when it holds an absolute path, else under
 * .local/share of HOME, and with neither set there is no folder and one logged error. Each test
 * sets both variables through scoped overrides, so the machine's own values do not affect the
 * result and come back afterwards.
 */
#include "platform/common/user_data_folder.h"

#include "engine/log.h"
#include "platform/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using testing_support::TempDir;

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvOverride {
public:
    // An empty optional unsets the variable, which differs from setting it to an empty string. The
    // old value is copied first, since setenv may invalidate the pointer from getenv.
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvOverride() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(UserDataFolder, PrefersXdgDataHomeThenHome) {
    TempDir xdg, home;
    struct Case {
        std::optional<std::string> xdgValue;
        std::filesystem::path expected;
    } cases[] = {
        {xdg.path().string(), xdg / "Runner"},
        {std::nullopt, home.path() / ".local" / "share" / "Runner"},
        {"", home.path() / ".local" / "share" / "Runner"},
        {"relative/data", home.path() / ".local" / "share" / "Runner"},
    };
    EnvOverride homeVar("HOME", home.path().string());
    for (const auto& c : cases) {
        EnvOverride xdgVar("XDG_DATA_HOME", c.xdgValue);
        auto folder = platform::userDataFolder("Runner");
        ASSERT_TRUE(folder) << c.xdgValue.value_or("(unset)");
        EXPECT_EQ(*folder, c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(*folder));
    }
}

TEST(UserDataFolder, NoHomeGivesNothing) {
    EnvOverride xdgVar("XDG_DATA_HOME", std::nullopt);
    EnvOverride homeVar("HOME", std::nullopt);
    engine::log::Capture logs;
    EXPECT_FALSE(platform::userDataFolder("Runner"));
    EXPECT_EQ(logs.count(engine::log::Level::Error), 1);
}
