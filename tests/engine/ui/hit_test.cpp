/*
 * Checks where widgets land on the screen and which points count as being over the UI. The fixture
 * builds a 1080 x 1920 canvas, and its helpers hang widgets on it by anchors, pivot, position and
 * size. Layout tests pass a screen size to screenRectOf, while hit tests ask the input object,
 * which takes the size from its own state. Rectangles and points are in screen pixels, with y
 * going up. Hit tests run a step after building their widgets and before the first query.
 */
#include "engine/ui/button.h"
#include "engine/ui/hit_test.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::ScreenRect;
using engine::ui::UIRect;
using testing_support::EngineTest;

// Tests fill this by position, so the order of the fields matters. Left at its defaults it is a
// 100 x 100 square centred on the parent.
struct RectSpec {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f};
    Vec2 sizeDelta{100.f, 100.f};
};

class UIHit : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = make("Canvas");
        // This width is the reference for the scale: a screen 540 pixels wide shows the canvas at
        // 540 / 1080 = 0.5.
        canvas->addComponent<UIRect>()->sizeDelta = {1080.f, 1920.f};
    }

    GameObject* widget(const std::string& name, GameObject* parent, const RectSpec& s) {
        GameObject* o = make(name, parent);
        UIRect* r = o->addComponent<UIRect>();
        r->anchorMin = s.anchorMin;
        r->anchorMax = s.anchorMax;
        r->pivot = s.pivot;
        r->anchoredPosition = s.anchoredPosition;
        r->sizeDelta = s.sizeDelta;
        return o;
    }
    /// A 100 x 100 widget whose bottom-left corner is at (x, y) units of the canvas.
    GameObject* at(const std::string& name, float x, float y, GameObject* parent = nullptr) {
        // With anchors and pivot all 0, the position is the offset from the parent's bottom-left
        // corner; a null parent means the canvas.
        return widget(name, parent ? parent : canvas, {{0, 0}, {0, 0}, {0, 0}, {x, y}, {100, 100}});
    }
    void setScreen(Vec2 size) { engine->input().mutableState().screenSize = size; }
    bool over(Vec2 p) { return engine->input().isOverUI(p); }

    GameObject* canvas = nullptr;
};

void expectRect(const std::optional<ScreenRect>& r, Vec2 min, Vec2 max) {
    // ASSERT leaves only this helper when there is no rectangle, which keeps the lines below from
    // reading an empty optional; the calling test goes on.
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(r->min.x, min.x, 1e-3f);
    EXPECT_NEAR(r->min.y, min.y, 1e-3f);
    EXPECT_NEAR(r->max.x, max.x, 1e-3f);
    EXPECT_NEAR(r->max.y, max.y, 1e-3f);
}

struct LayoutCase {
    const char* name;
    Vec2 screen;
    Vec2 cornerMin, cornerMax;  // anchored bottom left, pivot bottom left
    Vec2 stripMin, stripMax;    // stretched along the top edge
    Vec2 centreMin, centreMax;  // centred, 400 x 400
    Vec2 badgeMin, badgeMax;    // beyond the centre's top-right corner
};

class UILayout : public UIHit, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(UILayout, AnchorsPivotPositionAndSizePlaceEachRectangle) {
    const LayoutCase& c = GetParam();
    GameObject* corner = widget("Corner", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {200, 100}});
    // Anchored to both top corners, the strip takes its width from the parent, and sizeDelta.x
    // adds 0 to it. The pivot at the top lets its 200 units hang down, from 1920 to 1720.
    GameObject* strip = widget("Strip", canvas, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}});
    GameObject* centre =
        widget("Centre", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
    // Placed from the parent's top-right corner: the centre widget ends at (740, 1160), so 10
    // further on gives (750, 1170), and 50 x 50 ends at (800, 1220).
    GameObject* badge = widget("Badge", centre, {{1, 1}, {1, 1}, {0, 0}, {10, 10}, {50, 50}});
    GameObject* plain = make("Plain", centre);

    expectRect(engine::ui::screenRectOf(*corner, c.screen), c.cornerMin, c.cornerMax);
    expectRect(engine::ui::screenRectOf(*strip, c.screen), c.stripMin, c.stripMax);
    expectRect(engine::ui::screenRectOf(*centre, c.screen), c.centreMin, c.centreMax);
    expectRect(engine::ui::screenRectOf(*badge, c.screen), c.badgeMin, c.badgeMax);
    // An object without a rectangle of its own fills its parent.
    expectRect(engine::ui::screenRectOf(*plain, c.screen), c.centreMin, c.centreMax);
    // The canvas itself fills the given screen, even where that differs from its sizeDelta.
    expectRect(engine::ui::screenRectOf(*canvas, c.screen), {0, 0}, c.screen);
}

// On the tall screen the scale stays 1 while the canvas becomes 2400 units high, so its middle
// moves to y 1200 and the centred square spans 1000 to 1400.
INSTANTIATE_TEST_SUITE_P(Screens, UILayout,
                         ::testing::Values(LayoutCase{"Reference",
                                                      {1080, 1920},
                                                      {100, 50},
                                                      {300, 150},
                                                      {0, 1720},
                                                      {1080, 1920},
                                                      {340, 760},
                                                      {740, 1160},
                                                      {750, 1170},
                                                      {800, 1220}},
                                           // Half the width: everything at half size.
                                           LayoutCase{"Half",
                                                      {540, 960},
                                                      {50, 25},
                                                      {150, 75},
                                                      {0, 860},
                                                      {540, 960},
                                                      {170, 380},
                                                      {370, 580},
                                                      {375, 585},
                                                      {400, 610}},
                                           // A taller screen keeps the width's scale; the top edge
                                           // moves up with the screen.
                                           LayoutCase{"Taller",
                                                      {1080, 2400},
                                                      {100, 50},
                                                      {300, 150},
                                                      {0, 2200},
                                                      {1080, 2400},
                                                      {340, 1000},
                                                      {740, 1400},
                                                      {750, 1410},
                                                      {800, 1460}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The result is an empty optional, not an empty rectangle: Prop has an Image but no canvas above
// it.
TEST_F(UIHit, ObjectsOffEveryCanvasHaveNoScreenRectangle) {
    GameObject* world3d = make("Prop");
    world3d->addComponent<Image>();
    EXPECT_FALSE(engine::ui::screenRectOf(*world3d, {1080, 1920}).has_value());
}

// Big has its pivot at (540, 460); doubled about it, 100 x 100 becomes 200 x 200 from (440, 360).
// The child's 50 units at the corner double as well, to 100 pixels.
TEST_F(UIHit, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
    GameObject* big =
        widget("Big", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -500}, {100, 100}});
    big->transform().setLocalScale({2, 2, 1});
    GameObject* child = widget("Child", big, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50}});
    expectRect(engine::ui::screenRectOf(*big, {1080, 1920}), {440, 360}, {640, 560});
    expectRect(engine::ui::screenRectOf(*child, {1080, 1920}), {440, 360}, {540, 460});
}

struct HitCase {
    const char* name;
    Vec2 point;
    bool over;
};

class UIHitTable : public UIHit, public ::testing::WithParamInterface<HitCase> {
protected:
    // Widgets of 100 x 100 start 200 apart, so a point in the table cannot meet a neighbour of the
    // widget it is meant for.
    void SetUp() override {
        UIHit::SetUp();
        at("Image", 0, 0)->addComponent<Image>();
        at("Button", 200, 0)->addComponent<Button>();
        at("LockedButton", 400, 0)->addComponent<Button>()->interactable = false;
        at("Decoration", 600, 0)->addComponent<Image>()->raycastTarget = false;
        GameObject* hidden = at("Hidden", 800, 0);
        hidden->addComponent<Image>();
        hidden->setActive(false);
        at("DisabledImage", 0, 200)->addComponent<Image>()->setEnabled(false);

        GameObject* through = at("PassThrough", 200, 200);
        through->addComponent<CanvasGroup>()->blocksRaycasts = false;
        // Inner has no UIRect and so fills its parent. It would be hit at (250, 250) if the group
        // above it did not let points through.
        make("Inner", through)->addComponent<Image>();

        GameObject* locked = at("LockedGroup", 400, 200);
        locked->addComponent<CanvasGroup>()->interactable = false;
        make("Inner", locked)->addComponent<Button>();
        // A group that is not interactable still blocks with its images.
        widget("Blocked", locked, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {20, 20}})
            ->addComponent<Image>();

        // Scaled to 0, the rectangle shrinks to its pivot at (800, 200), so (850, 250), the middle
        // of its unscaled area, must miss.
        GameObject* gone = at("ZeroScale", 800, 200);
        gone->addComponent<Image>();
        gone->transform().setLocalScale({0, 0, 1});
        step();
    }
};

TEST_P(UIHitTable, OnlyActiveTargetImagesAndInteractableButtonsCount) {
    EXPECT_EQ(over(GetParam().point), GetParam().over) << GetParam().name;
}

// Edges count as inside: (100, 100) hits, x 101 does not. (405, 205) meets the small image in the
// locked group, while (450, 250) meets just the locked button. EmptySpace lies on the canvas,
// which takes no hits of its own.
INSTANTIATE_TEST_SUITE_P(
    Widgets, UIHitTable,
    ::testing::Values(HitCase{"Image", {50, 50}, true}, HitCase{"ImageEdge", {100, 100}, true},
                      HitCase{"JustOutsideTheImage", {101, 50}, false},
                      HitCase{"Button", {250, 50}, true}, HitCase{"LockedButton", {450, 50}, false},
                      HitCase{"Decoration", {650, 50}, false}, HitCase{"Hidden", {850, 50}, false},
                      HitCase{"DisabledImage", {50, 250}, false},
                      HitCase{"PassThroughGroup", {250, 250}, false},
                      HitCase{"ButtonInALockedGroup", {450, 250}, false},
                      HitCase{"ImageInALockedGroup", {405, 205}, true},
                      HitCase{"ZeroScale", {850, 250}, false},
                      HitCase{"EmptySpace", {540, 1500}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The image covers 100 to 200 canvas units. At half scale that is 50 to 100 pixels, so 75 hits and
// 125 misses; at double scale it is 200 to 400, so 390 hits and 150 misses.
TEST_F(UIHit, TheScreenSizeComesFromTheInputState) {
    at("Image", 100, 100)->addComponent<Image>();
    step();
    setScreen({540, 960});
    EXPECT_TRUE(over({75, 75}));
    EXPECT_FALSE(over({125, 125}));
    setScreen({2160, 3840});
    EXPECT_TRUE(over({390, 390}));
    EXPECT_FALSE(over({150, 150}));
}

// The first canvas is kept across loads, and the overlay, a second root with its own UIRect, is
// made after the switch to another scene; both must be searched.
TEST_F(UIHit, WidgetsOfEveryLoadedSceneAndOfSurvivingObjectsCount) {
    at("Image", 0, 0)->addComponent<Image>();
    world().surviveLoads(canvas);
    world().setActiveScene(world().createScene("Other"));
    GameObject* overlay = make("Overlay");
    overlay->addComponent<UIRect>()->sizeDelta = {1080, 1920};
    GameObject* image = at("Image", 500, 500, overlay);
    image->addComponent<Image>();
    step();
    EXPECT_TRUE(over({50, 50}));
    EXPECT_TRUE(over({550, 550}));
    // No step follows: deactivating has to count in the very next query.
    image->setActive(false);
    EXPECT_FALSE(over({550, 550}));
}

}  // namespace
