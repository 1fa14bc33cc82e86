// The screens and widgets that listen to the event bus while they are shown: shown again they
// listen once, hidden or destroyed not at all.

#include "meta/chest_room.h"
#include "meta/coin_widgets.h"
#include "meta/home_scene.h"
#include "meta/level_bar.h"
#include "meta/result_scene.h"
#include "meta/reward_skin.h"
#include "meta/settings.h"
#include "meta/shop_scene.h"
#include "rooms_fixture.h"

namespace {

using testing_support::RoomsTest;

// One listener under test: the scene that holds it and a way to get at it once that scene is open.
struct ScreenCase {
    const char* name;
    const char* scene;  // loaded first, unless empty
    // May return null, which the test catches. A plain function pointer takes both the scene
    // lookups and the function that builds its own widget.
    engine::Component* (*find)(engine::World&);
};

// GoogleTest finds this by its name and prints the case with it. Without it a failure would show
// the raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

template <class T>
engine::Component* shown(engine::World& world) {
    return world.findObjectOfType<T>();
}

engine::Component* madeBalanceWidget(engine::World& world) {
    engine::GameObject* o = world.createObject("Balance");
    // Built inactive so that the widget is first enabled when its `coinText` is already set.
    // Otherwise it could be told of a balance with no text to write to.
    o->setActive(false);
    auto* widget = o->addComponent<ProfileUI>();
    widget->coinText = o->addComponent<engine::ui::Text>();
    o->setActive(true);
    return widget;
}

class ScreenListeners : public RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        Settings::isCCPA_GDPR(true);
        // Far enough for the home screen's chapter bar to show.
        profile().Level(12);
    }
    /// Listeners on the bus, every event together; those of objects gone left out.
    size_t listening() {
        // Other objects listen too, so the sum is not zero when a screen is hidden. The tests
        // compare sums with each other instead of with fixed numbers.
        size_t n = 0;
        for (const auto& [type, list] : EventManager::Instance()->Listeners)
            for (const auto& listener : *list) n += listener.empty() ? 0 : 1;
        return n;
    }
    void postEveryEvent() {
        for (GameEvent e : {GameEvent::OnCoinChange, GameEvent::OnLevelChange,
                            GameEvent::OnLevelWarmup, GameEvent::OnLevelStart,
                            GameEvent::OnLevelEnd, GameEvent::OnPreviewCoin})
            EventManager::Instance()->PostNotification(e, nullptr, 7);
    }
};

class EachScreen : public ScreenListeners, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(EachScreen, ListensOnceWhileShownAndNotAtAllHiddenOrDestroyed) {
    if (*GetParam().scene) open(GetParam().scene);
    engine::Component* screen = GetParam().find(world());
    ASSERT_TRUE(screen);
    engine::GameObject& object = screen->gameObject();
    // The count with the screen hidden is the baseline for the rest of the test. It must be
    // strictly lower, or the screen was not listening at all and the later checks would prove
    // nothing.
    const size_t whileShown = listening();
    object.setActive(false);
    const size_t whileHidden = listening();
    EXPECT_LT(whileHidden, whileShown);
    // Two rounds, because a screen that registers on each showing without letting go would add one
    // more listener every time.
    for (int showing = 0; showing < 2; ++showing) {
        object.setActive(true);
        step();
        EXPECT_EQ(listening(), whileShown) << "shown again, time " << showing + 1;
        object.setActive(false);
        EXPECT_EQ(listening(), whileHidden);
    }
    // Destroyed while shown, so destruction itself has to end the listening, with no hiding before
    // it in the test.
    object.setActive(true);
    step();
    world().destroy(&object);
    step();
    EXPECT_EQ(listening(), whileHidden);
    // Nothing is compared afterwards: the point is that posting reaches no handler of the
    // destroyed screen.
    postEveryEvent();
    step();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EachScreen,
    ::testing::Values(ScreenCase{"Home", "Home", shown<HomeScene>},
                      ScreenCase{"ChapterBar", "Home", shown<LevelBar>},
                      ScreenCase{"Shop", "Shop", shown<ShopScene>},
                      ScreenCase{"ShopBalance", "Shop", shown<GlobalCoin>},
                      ScreenCase{"Result", "Result", shown<ResultScene>},
                      ScreenCase{"ChestRoom", "ChestRoom", shown<ChestRoom>},
                      ScreenCase{"RewardSkin", "RewardSkin", shown<RewardSkin>},
                      ScreenCase{"BalanceWidget", "", madeBalanceWidget}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenListeners, AHiddenOrDestroyedScreenIsNotToldOfTheBalance) {
    profile().Coins(340);
    open("Home");
    auto* home = world().findObjectOfType<HomeScene>();
    ASSERT_TRUE(home);
    engine::ui::Text& gems = *home->globalGemText;
    ASSERT_EQ(gems.text, "340");
    home->gameObject().setActive(false);
    // A marker the screen would overwrite with 345 if the change below still reached it.
    gems.text = "hidden";
    profile().Coins(345);
    EXPECT_EQ(gems.text, "hidden");
    home->gameObject().setActive(true);
    // No change is posted between showing and this check, so the screen must read the balance
    // itself when it is shown.
    EXPECT_EQ(gems.text, "345");
    profile().Coins(350);
    EXPECT_EQ(gems.text, "350");

    world().destroy(&home->gameObject());
    step();
    profile().Coins(360);
    EXPECT_EQ(gems.text, "350");
}

}  // namespace
