// The way into the shop and back in the real window (offscreen video driver, SDL mouse
// events): while the loading overlay keeps clicks off the new screen its indicator turns, and
// a click then changes nothing; once it has gone the same click works.

#include "support/window_session.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kIndicator = "LoadingPanel/Shield/Spinner";

class ShieldInTheWindow : public testing_support::WindowSession {
protected:
    void SetUp() override {
        WindowSession::SetUp();
        if (desktop) launch();
    }
};

TEST_F(ShieldInTheWindow, ClicksHeldOffByTheShieldAreExplainedByTheIndicator) {
    ASSERT_TRUE(click("ConsentCanvas/Card/Agree"));
    ASSERT_TRUE(click("HomeCanvas/Shop"));
    ASSERT_TRUE(waitFor([&] { return loaded("Shop"); }, 2.f));
    EXPECT_TRUE(shown(kIndicator)) << "the shop opens behind the shield with nothing that says so";

    // BACK, clicked while the indicator turns, does nothing.
    ASSERT_TRUE(click("ShopCanvas/Close"));
    EXPECT_TRUE(shown(kIndicator));
    ASSERT_TRUE(waitFor([&] { return !shown(kIndicator); }, 2.f));
    EXPECT_TRUE(loaded("Shop"));

    // Clicked once it has gone, BACK leads home behind the shield again.
    ASSERT_TRUE(click("ShopCanvas/Close"));
    ASSERT_TRUE(waitFor([&] { return loaded("Home"); }, 2.f));
    EXPECT_TRUE(shown(kIndicator));
    ASSERT_TRUE(click("HomeCanvas/Settings"));
    EXPECT_FALSE(loaded("SettingsScene")) << "the gear was clicked through the shield";
    ASSERT_TRUE(waitFor([&] { return !shown(kIndicator); }, 2.f));
    ASSERT_TRUE(click("HomeCanvas/Settings"));
    EXPECT_TRUE(waitFor([&] { return loaded("SettingsScene"); }, 1.f));
}

}  // namespace
