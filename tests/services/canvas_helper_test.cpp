/*
 * Checks how CanvasHelper turns the screen's safe area, less the room a banner takes, into the
 * anchors of a child named SafeArea. The fixture sets screen size and safe area directly in the
 * engine's input state, and the ad network's banner heights are scripted, so every expected anchor
 * is a pixel position divided by the screen size. Helpers also share a static event for size and
 * orientation changes, which one of them raises on behalf of all.
 */
#include "services/canvas_helper.h"

#include "engine/ui/layout.h"
#include "support/ads_fixture.h"

using testing_support::AdsTest;

namespace {

class CanvasHelperTest : public AdsTest {
protected:
    void SetUp() override {
        // The base set-up comes first because setScreen writes into the engine's input state.
        AdsTest::SetUp();
        // The safe area is x, y, width and height, with y counted from the bottom: it runs from 60
        // to 60 + 1800 = 1860, which leaves 60 pixels free at each end of the 1920.
        setScreen({1080.f, 1920.f}, {0.f, 60.f, 1080.f, 1800.f});
    }
    void setScreen(engine::Vec2 size, engine::Vec4 safe) {
        engine->input().mutableState().screenSize = size;
        engine->input().mutableState().safeArea = safe;
    }
    /// A screen canvas, with a "SafeArea" child that fills its anchors when asked for.
    CanvasHelper* canvas(bool withSafeArea) {
        engine::GameObject* root = make("Canvas");
        // The canvas stays inactive until its children and their anchors are in place, so the
        // helper first runs on a finished tree.
        root->setActive(false);
        root->addComponent<engine::ui::UIRect>()->sizeDelta = {1080.f, 1920.f};
        if (withSafeArea) {
            auto* area = make("SafeArea", root)->addComponent<engine::ui::UIRect>();
            area->anchorMin = {0.f, 0.f};
            area->anchorMax = {1.f, 1.f};
            // With no extra size the child's rectangle is exactly what its anchors span, so the
            // tests can read the result from the anchors alone.
            area->sizeDelta = {0.f, 0.f};
        }
        auto* other = make("Panel", root)->addComponent<engine::ui::UIRect>();
        // Only the lower anchor is changed. The upper one keeps its default of 0.5, and the test
        // without a SafeArea child relies on both staying like this.
        other->anchorMin = {0.25f, 0.25f};
        auto* helper = root->addComponent<CanvasHelper>();
        root->setActive(true);
        return helper;
    }
    static engine::ui::UIRect* child(CanvasHelper* h, const char* name) {
        return h->transform().find(name)->gameObject().getComponent<engine::ui::UIRect>();
    }
};

}  // namespace

TEST_F(CanvasHelperTest, WithoutABannerTheSafeAreaChildCoversTheScreensSafeArea) {
    build(1);
    // The first number is the room at the top, the second the room at the bottom. With both at
    // zero only the safe area counts.
    nets[0]->bannerPixels = {0.f, 0.f};
    CanvasHelper* h = canvas(true);
    step(3);
    auto rect = engine::ui::screenRectOf(child(h, "SafeArea")->gameObject(), {1080.f, 1920.f});
    ASSERT_TRUE(rect);
    EXPECT_NEAR(rect->min.x, 0.f, 1e-3f);
    EXPECT_NEAR(rect->min.y, 60.f, 1e-3f);
    EXPECT_NEAR(rect->max.x, 1080.f, 1e-3f);
    EXPECT_NEAR(rect->max.y, 1860.f, 1e-3f);
}

TEST_F(CanvasHelperTest, TheBannersRoomIsKeptFreeAndFollowedEveryTwoSeconds) {
    build(1);
    nets[0]->bannerPixels = {100.f, 0.f};  // a banner at the top, 100 pixels high
    CanvasHelper* h = canvas(true);
    step(3);
    engine::ui::UIRect* area = child(h, "SafeArea");
    // The top edge is the safe area's 1860 less the banner's 100, so 1760 / 1920. The bottom edge
    // stays at 60 because the banner takes nothing there.
    EXPECT_FLOAT_EQ(area->anchorMax.y, (60.f + 1800.f - 100.f) / 1920.f);
    EXPECT_FLOAT_EQ(area->anchorMin.y, 60.f / 1920.f);

    nets[0]->bannerPixels = {0.f, 150.f};  // now at the bottom
    // Together with the 3 frames before, this is just over one second, so the old anchors must
    // still stand.
    step(60);
    EXPECT_FLOAT_EQ(area->anchorMax.y, (60.f + 1800.f - 100.f) / 1920.f) << "not yet looked at";
    // Now 133 frames have passed, beyond the 120 of two seconds, and the helper has read the new
    // heights: the top is back at 1860 and the bottom rises to 60 + 150.
    step(70);
    EXPECT_FLOAT_EQ(area->anchorMax.y, 1860.f / 1920.f);
    EXPECT_FLOAT_EQ(area->anchorMin.y, (60.f + 150.f) / 1920.f);

    // A direct call takes effect at once and replaces the banner's room instead of adding to it:
    // the bottom becomes 60 + 40 = 100, with nothing left of the earlier 150.
    h->SetPixelsAccordingToBanner(30.f, 40.f);
    EXPECT_FLOAT_EQ(area->anchorMax.y, (1860.f - 30.f) / 1920.f);
    EXPECT_FLOAT_EQ(area->anchorMin.y, 100.f / 1920.f);
    EXPECT_FLOAT_EQ(area->anchorMin.x, 0.f);
    EXPECT_FLOAT_EQ(area->anchorMax.x, 1.f);
}

TEST_F(CanvasHelperTest, ACanvasWithoutASafeAreaChildIsLeftAlone) {
    build(1);
    CanvasHelper* h = canvas(false);
    step(3);
    // The call must also be harmless when there is no child to move, and must not fall back on
    // another child such as the panel.
    h->SetPixelsAccordingToBanner(30.f, 40.f);
    EXPECT_EQ(child(h, "Panel")->anchorMin, (engine::Vec2{0.25f, 0.25f}));
    EXPECT_EQ(child(h, "Panel")->anchorMax, (engine::Vec2{0.5f, 0.5f}));
}

TEST_F(CanvasHelperTest, TheFirstHelperWatchesTheScreenForAllOfThem) {
    CanvasHelper* first = canvas(true);
    CanvasHelper* second = canvas(true);
    int changes = 0;
    int sub = CanvasHelper::OnResolutionOrOrientationChanged.subscribe([&] { ++changes; });
    step(2);
    EXPECT_EQ(changes, 0);

    setScreen({1080.f, 1920.f}, {0.f, 0.f, 1080.f, 1920.f});  // the notch went away
    // Only the safe area changed. Both helpers follow within one frame, yet the event stays silent
    // because it is about size and orientation.
    step();
    EXPECT_FLOAT_EQ(child(first, "SafeArea")->anchorMin.y, 0.f);
    EXPECT_FLOAT_EQ(child(second, "SafeArea")->anchorMin.y, 0.f);
    EXPECT_EQ(changes, 0);

    setScreen({720.f, 1280.f}, {});  // smaller, still upright
    step();
    EXPECT_EQ(changes, 1);
    setScreen({1280.f, 720.f}, {});  // turned
    step();
    EXPECT_EQ(changes, 2) << "a turn is told once, though the size changed too";
    step(3);
    EXPECT_EQ(changes, 2);

    // When the first helper goes, the next one watches.
    world().destroy(&first->gameObject());
    // This frame lets the destruction take effect before the screen changes again.
    step();
    setScreen({720.f, 1280.f}, {});
    step();
    EXPECT_EQ(changes, 3);
    // The event is static and would otherwise keep a callback that refers to the local counter
    // after the test has ended.
    CanvasHelper::OnResolutionOrOrientationChanged.unsubscribe(sub);
}
