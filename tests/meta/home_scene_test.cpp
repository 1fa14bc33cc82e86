// The home screen and its widgets, on the game's own "Home" scene.

#include "meta/home_scene.h"
#include "engine/ui/button.h"
#include "meta/coin_widgets.h"
#include "meta/level_bar.h"
#include "meta/profile.h"
#include "platform/headless/widget_path.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineTest;
using testing_support::TempContent;

// The tests share one way in: open() sets the profile, loads the scene and fills the two pointers,
// which are null until then.
class HomeScreen : public EngineTest {
protected:
    // Level and coins are set before the scene loads, so its widgets find them when they start. A
    // failed assertion here ends only this helper, not the test that called it.
    void open(int level, int coins = 0) {
        Profile::Instance()->Level(level);
        Profile::Instance()->Coins(coins);
        world().loadScene("Home");
        step(2);
        home = world().findObjectOfType<HomeScene>();
        bar = world().findObjectOfType<LevelBar>(true);
        ASSERT_TRUE(home && bar);
    }
    engine::GameObject* find(const std::string& path) {
        return platform::headless::findObjectByPath(world(), path);
    }
    /// A gem counter, made with its text before it is enabled.
    GlobalCoin* counter() {
        engine::GameObject* o = world().createObject("Counter");
        o->setActive(false);
        auto* coin = o->addComponent<GlobalCoin>();
        coin->coinText = o->addComponent<engine::ui::Text>();
        // Enabling fills in the balance at once, without a step, so the text has to be attached by
        // now.
        o->setActive(true);
        return coin;
    }
    HomeScene* home = nullptr;
    LevelBar* bar = nullptr;
};

TEST_F(HomeScreen, ShowsTheLevelAndKeepsTheBalanceCurrent) {
    open(12, 340);
    EXPECT_EQ(home->levelText->text, "LEVEL 12");
    EXPECT_EQ(home->globalGemText->text, "340");
    Profile::Instance()->Coins(345);
    // No step in between: the change of balance reaches the text within the call.
    EXPECT_EQ(home->globalGemText->text, "345");
}

// Dots are described by letters: a = ahead, d = done, c = current; a capital marks the
// special icon in place of the number.
struct ChapterCase {
    int level;
    // Wider than a level, because the last chapter's numbers run past the largest int.
    std::vector<long long> numbers;
    std::string marks;
    // The share of the line behind the current dot. Five dots have four gaps, so the second dot
    // gives 1 / 4 = 0.25 and the fifth gives 1.
    float fill;
};

// Reads each dot by the order of its children: 0 ahead, 1 done, 2 current, 3 the number, 4 the
// special icon. Reordering them in the scene breaks this helper.
std::string marksOf(engine::Transform& dots) {
    std::string out;
    for (int i = 0; i < dots.childCount(); ++i) {
        engine::Transform& dot = *dots.child(i);
        char m = dot.child(0)->gameObject().activeSelf()   ? 'a'
                 : dot.child(1)->gameObject().activeSelf() ? 'd'
                 : dot.child(2)->gameObject().activeSelf() ? 'c'
                                                           : '?';
        bool special = dot.child(4)->gameObject().activeSelf();
        // Exactly one of number and special icon may be on; this is checked for each dot whenever
        // the marks are read.
        EXPECT_NE(special, dot.child(3)->gameObject().activeSelf());
        out += special ? char(std::toupper(m)) : m;
    }
    return out;
}

class ChapterBar : public HomeScreen, public ::testing::WithParamInterface<ChapterCase> {};

TEST_P(ChapterBar, NumbersTheChapterMarksItsDotsAndFillsTheLine) {
    const ChapterCase& c = GetParam();
    open(c.level);
    engine::Transform& dots = *bar->dotGroup;
    ASSERT_EQ(dots.childCount(), 5);
    EXPECT_EQ(bar->dotAmount, 5);
    std::vector<long long> numbers;
    // The number is read on the fifth dot too, where the special icon hides it: the bar still has
    // to fill it in.
    for (int i = 0; i < 5; ++i)
        numbers.push_back(std::stoll(
            dots.child(i)->child(3)->gameObject().getComponent<engine::ui::Text>()->text));
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(marksOf(dots), c.marks);
    EXPECT_FLOAT_EQ(bar->fill->fillAmount, c.fill);
    EXPECT_TRUE(bar->gameObject().activeSelf());
}

// Chapters are blocks of five, so level 7 belongs to the one starting at 6. Levels 5 and 6 sit on
// either side of a chapter's edge: the line goes from full back to empty and the numbers move on
// by five.
INSTANTIATE_TEST_SUITE_P(
    Levels, ChapterBar,
    ::testing::Values(ChapterCase{1, {1, 2, 3, 4, 5}, "caaaA", 0.f},
                      ChapterCase{5, {1, 2, 3, 4, 5}, "ddddC", 1.f},
                      ChapterCase{6, {6, 7, 8, 9, 10}, "caaaA", 0.f},
                      ChapterCase{7, {6, 7, 8, 9, 10}, "dcaaA", 0.25f},
                      // The largest level's chapter numbers dots past it.
                      ChapterCase{2147483647,
                                  {2147483646, 2147483647, 2147483648, 2147483649, 2147483650},
                                  "dcaaA",
                                  0.25f}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(HomeScreen, TheBarHidesBelowItsFirstLevel) {
    open(2);
    bar->startAppearLevel = 3;
    bar->Init(2);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    // The marks depend on each icon's own active flag, so they can be read even though the bar
    // around them is hidden.
    EXPECT_EQ(marksOf(*bar->dotGroup), "dcaaA") << "the rest still runs";
}

TEST_F(HomeScreen, ABarWithoutDotsSaysSo) {
    open(1);
    bar->dotGroup.reset();
    // Without its dots the bar must log one error and return, not crash.
    bar->Init(3);
    EXPECT_EQ(logs.count(engine::log::Level::Error, "Error: dotGroup is null!"), 1);
}

TEST_F(HomeScreen, TheEndOfALevelTurnsTheCurrentDotDone) {
    open(7);
    // The chapter runs from 6 to 10, so level 7 is the second dot.
    engine::Transform& seven = *bar->dotGroup->child(1);
    EventManager::Instance()->PostNotification(GameEvent::OnLevelEnd, nullptr);
    // The dot shrinks as soon as the event is posted, before any step.
    EXPECT_FLOAT_EQ(seven.localScale().x, 0.9f);
    // 72 steps are 1.2 s, which is 0.2 s into the pop: the dot must still show as current. Twelve
    // more bring it to 0.4 s, past the pop's end.
    step(60 + 12);  // 1 s of delay, then most of the 0.35 s pop
    EXPECT_TRUE(seven.child(2)->gameObject().activeSelf());
    step(12);
    EXPECT_FLOAT_EQ(seven.localScale().x, 1.1f);
    EXPECT_TRUE(seven.child(1)->gameObject().activeSelf());
    EXPECT_FALSE(seven.child(2)->gameObject().activeSelf());
    // No dot is current now. The next one stays ahead, since ending the level does not move the
    // bar on to level 8.
    EXPECT_EQ(marksOf(*bar->dotGroup), "ddaaA");
}

TEST_F(HomeScreen, ATouchThatStartsOnAButtonIsNotATapOutside) {
    open(1);
    // A button of the screen, as the settings and shop buttons are.
    engine::GameObject* b = world().createObject("Settings", &find("HomeCanvas")->transform());
    // 200 x 200, so it reaches 100 units from its centre; the second press below is 660 units away
    // from the first and misses it.
    b->addComponent<engine::ui::UIRect>()->sizeDelta = {200, 200};
    b->addComponent<engine::ui::Button>();
    step();
    platform.input.hold({540, 960});
    step();
    EXPECT_FALSE(home->TapOutsideUI());
    EXPECT_FALSE(home->clicked);
    // The release gets a step of its own, so the next hold counts as a new touch with its own
    // starting place.
    platform.input.release();
    step();
    platform.input.hold({540, 300});  // the play area, over the steering hint
    step();
    EXPECT_TRUE(home->TapOutsideUI());
    EXPECT_TRUE(home->clicked);
}

TEST_F(HomeScreen, TheFirstTouchIsTestedBeforeTheMouse) {
    open(1);
    engine::GameObject* b = world().createObject("Settings", &find("HomeCanvas")->transform());
    b->addComponent<engine::ui::UIRect>()->sizeDelta = {200, 200};
    b->addComponent<engine::ui::Button>();
    // Both inputs are down at once: the touch on the button, the mouse over the play area. Testing
    // the mouse first would report a tap outside, so the false below shows that the touch decides.
    platform.input.script = [](int64_t, engine::InputState& s) {
        s.touchCount = 1;
        s.touches[0].position = {540, 960};
        s.pointerHeld = true;
        s.pointerPosition = {540, 300};
    };
    step();
    EXPECT_FALSE(home->TapOutsideUI());
    platform.input.script = nullptr;
}

TEST_F(HomeScreen, APreviewedNumberShowsUntilTheBalanceChanges) {
    open(1, 40);
    GlobalCoin* coin = counter();
    EXPECT_EQ(coin->coinText->text, "40");
    // A preview changes only the text; the profile still holds 40. The steps below must not put
    // the old number back, while the next real change replaces the preview.
    EventManager::Instance()->PostNotification(GameEvent::OnPreviewCoin, nullptr, 250);
    EXPECT_EQ(coin->coinText->text, "250");
    step(10);
    EXPECT_EQ(coin->coinText->text, "250");
    Profile::Instance()->Coins(41);
    EXPECT_EQ(coin->coinText->text, "41");
}

TEST_F(HomeScreen, HidingOneBalanceWidgetLeavesTheOthersListening) {
    open(1, 10);
    std::vector<ProfileUI*> widgets;
    for (const char* name : {"A", "B"}) {
        engine::GameObject* o = world().createObject(name);
        // Unlike counter(), the object is active before it gets its text, so these widgets stay
        // blank until a balance change reaches them.
        auto* w = o->addComponent<ProfileUI>();
        w->coinText = o->addComponent<engine::ui::Text>();
        widgets.push_back(w);
    }
    GlobalCoin* coin = counter();
    step();
    // Hidden before the balance changes. It must take only its own listener away: dropping those
    // of the whole event would leave the other three texts stale.
    widgets[0]->gameObject().setActive(false);
    Profile::Instance()->Coins(77);
    // Still blank: a hidden widget does not hear the change.
    EXPECT_EQ(widgets[0]->coinText->text, "");
    EXPECT_EQ(widgets[1]->coinText->text, "77");
    EXPECT_EQ(coin->coinText->text, "77");
    EXPECT_EQ(home->globalGemText->text, "77");
    // Showing one tells every listener to refresh.
    widgets[1]->coinText->text.clear();
    // The text was emptied first, so the 77 can only come from the refresh that this call sets
    // off.
    widgets[1]->OnShow();
    EXPECT_EQ(widgets[1]->coinText->text, "77");
}

TEST_F(HomeScreen, SettingsOpenInPlaceOfEverything) {
    TempContent content;
    content.write("Scenes/Home.json",
                  R"({"roots": [{"name": "Home", "components": [{"type": "HomeScene"}]}]})");
    content.write("Scenes/SettingsScene.json", R"({"roots": [{"name": "Settings"}]})");
    // Starts the engine on the temporary content, so both scene files have to be written before
    // this. This Home holds nothing but its component, so opening the settings may not rely on
    // other widgets.
    start(content.root());
    world().loadScene("Home");
    step();
    world().findObjectOfType<HomeScene>()->OpenSettings();
    step();
    // A count of one shows that the settings replaced the home screen instead of being loaded on
    // top of it.
    ASSERT_EQ(world().sceneCount(), 1);
    EXPECT_EQ(world().sceneAt(0).name(), "SettingsScene");
}

}  // namespace
