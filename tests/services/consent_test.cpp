// The consent prompt and the start-up screen.

#include "meta/settings.h"
#include "platform/common/sqlite_store.h"
#include "services/att_checker.h"
#include "services/ccpa.h"
#include "support/engine_fixture.h"

#include <fstream>
#include <sstream>

namespace {

using testing_support::EngineTest;
using testing_support::TempContent;

// Both members are plain values, so a row of the table reads as an identifier and the number
// expected for it.
struct IdentifierCase {
    const char* identifier;
    int document;
};

class TermsDocument : public ::testing::TestWithParam<IdentifierCase> {};

TEST_P(TermsDocument, IsChosenByTheFirstWordOfTheTableInTheIdentifier) {
    EXPECT_EQ(CCPA::TermsDocument(GetParam().identifier), GetParam().document);
}

// The order of the table decides, not the position in the identifier: "com.tamsel.bryndle" holds
// the words of documents 2 and 1 and gets 1, and "quillmoor.tamsel" gets 2 although the word of
// document 3 comes first. Capitals make no difference, as the mixed and upper case rows show.
INSTANTIATE_TEST_SUITE_P(Identifiers, TermsDocument,
                         ::testing::Values(IdentifierCase{"com.bryndle.runner", 1},
                                           IdentifierCase{"com.tamsel.runner", 2},
                                           IdentifierCase{"com.quillmoor.runner", 3},
                                           IdentifierCase{"com.wealthrun.game", 4},
                                           IdentifierCase{"com.Tamsel.Runner", 2},
                                           IdentifierCase{"COM.QUILLMOOR.RUN", 3},
                                           IdentifierCase{"com.tamsel.bryndle", 1},
                                           IdentifierCase{"quillmoor.tamsel", 2},
                                           IdentifierCase{"", 4}));

// A file that cannot be opened gives an empty string, not a failure here, so a wrong path shows up
// later, when the scene is used.
std::string readReal(const std::string& relative) {
    std::ifstream in(std::filesystem::path(RUNNER_CONTENT_DIR) / relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Consent : public EngineTest {
protected:
    // Replaces the base SetUp without calling it, so the engine starts once, with the store and
    // the content files already in place.
    void SetUp() override {
        platform.setStore(&store);
        content.write("Scenes/CCPAScene.json", readReal("Scenes/CCPAScene.json"));
        content.write("Scenes/Gameplay.json", R"({"roots": [{"name": "Run"}]})");
        // The capital T in the identifier is deliberate: it must still select document 2. The four
        // links differ, so opening the wrong one cannot pass unnoticed.
        content.write("Settings.json", R"({"applicationIdentifier": "com.Tamsel.runner",
            "termsDocument1": "https://one.example/terms", "termsDocument2": "https://two.example/terms",
            "termsDocument3": "https://three.example/terms", "termsDocument4": "https://four.example/terms"})");
        start(content.root());
        world().loadScene("CCPAScene");
        step();
    }
    // TearDown destroys the engine before any member goes, so the engine never outlives this
    // store, to which the platform holds a plain pointer.
    platform::SqliteStore store;
    TempContent content;
};

TEST_F(Consent, AgreeingStoresTheConsentAndMovesOn) {
    EXPECT_FALSE(Settings::isCCPA_GDPR());
    // A tap takes two frames, press and release, and no further step follows: the consent must be
    // stored and the scene changed by the end of them.
    EXPECT_TRUE(tap("ConsentCanvas/Card/Agree"));
    EXPECT_TRUE(Settings::isCCPA_GDPR());
    // Reads the raw key as well, so a consent kept only in memory would fail.
    EXPECT_EQ(store.getInt("CCPA", 0), 1);
    ASSERT_EQ(world().sceneCount(), 1);
    EXPECT_EQ(world().sceneAt(0).name(), "Gameplay");
}

TEST_F(Consent, TheTermsButtonOpensThisPublishersDocumentAndStays) {
    EXPECT_TRUE(tap("ConsentCanvas/Card/Terms"));
    EXPECT_EQ(platform.links.opened, std::vector<std::string>{"https://two.example/terms"});
    EXPECT_EQ(world().sceneAt(0).name(), "CCPAScene");
    EXPECT_FALSE(Settings::isCCPA_GDPR());
}

TEST_F(Consent, AMissingLinkOpensNothingAndSaysWhichSetting) {
    // Changed after the engine has started, so the link has to be looked up at the moment of the
    // call, not remembered from the start.
    engine->app().setSetting("termsDocument2", "");
    world().findObjectOfType<CCPA>()->openTerms();
    EXPECT_TRUE(platform.links.opened.empty());
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "termsDocument2"), 1);
}

TEST(ConsentSettings, TheGameHasALinkForEveryTermsDocument) {
    engine::AppInfo app;
    ASSERT_TRUE(app.load(std::filesystem::path(RUNNER_CONTENT_DIR) / "Settings.json"));
    for (int document = 1; document <= 4; ++document)
        EXPECT_EQ(app.setting(CCPA::TermsSetting(document)).rfind("https://", 0), 0u) << document;
}

class StartupScreen : public EngineTest {
protected:
    // The checker sits on a root of its own and reaches its label by the path "Canvas/Title", so
    // renaming either object here breaks the link.
    void SetUp() override {
        content.write("Scenes/Startup.json", R"({"roots": [
            {"name": "Startup", "components": [{"type": "ATTChecker", "titleTxt": "Canvas/Title"}]},
            {"name": "Canvas", "components": [{"type": "UIRect", "sizeDelta": [1080, 1920]}, {"type": "Image"}],
             "children": [{"name": "Title", "components": [{"type": "UIRect"}, {"type": "Text"}]}]}]})");
        content.write("Scenes/Gameplay.json", R"({"roots": [{"name": "Run"}]})");
        content.write("Settings.json", R"({"displayName": "Wealth Run"})");
        start(content.root());
        world().loadScene("Startup");
        step();
    }
    std::string current() { return world().sceneAt(0).name(); }
    TempContent content;
};

TEST_F(StartupScreen, ShowsTheAppsNameThenHandsOverToTheGameplaySceneAfterFiveSeconds) {
    // The label belongs to the Startup scene, so it is not to be read once Gameplay has replaced
    // that scene.
    auto* title =
        world().findScene("Startup")->find("Canvas/Title")->getComponent<engine::ui::Text>();
    step();
    EXPECT_EQ(title->text, "Wealth Run");
    // Whatever the player does meanwhile.
    for (int i = 0; i < 10; ++i) {
        // The centre of the 1080 by 1920 canvas. Ten rounds of 10 frames held and 15 released make
        // 250 frames in which input must neither hasten nor delay the hand-over.
        platform.input.hold({540, 960});
        step(10);
        platform.input.release();
        step(15);
    }
    // At 60 frames a second: 1 + 250 + 43 = 294 frames are 4.9 s, and 12 more make 306, or 5.1 s.
    // The change is thus pinned between the two, around frame 300.
    step(43);  // 4.9 s since it was shown
    EXPECT_EQ(current(), "Startup");
    step(12);  // 5.1 s
    EXPECT_EQ(current(), "Gameplay");
}

TEST_F(StartupScreen, HandsOverWithoutTheWaitWhenAskedOnceItHasStarted) {
    auto* screen = world().findObjectOfType<ATTChecker>();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->HandOverNow());  // loaded, not yet started
    step();
    EXPECT_TRUE(screen->HandOverNow());
    EXPECT_FALSE(screen->HandOverNow());  // once
    // The request takes effect in this frame; afterwards the screen is gone with its scene and its
    // pointer must not be used.
    step();
    EXPECT_EQ(current(), "Gameplay");
    EXPECT_EQ(world().sceneCount(), 1);
}

}  // namespace
