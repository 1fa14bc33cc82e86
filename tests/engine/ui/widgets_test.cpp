// Sliders, horizontal scroll views and the draw order the renderer and the pointer share.

#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "support/ui_fixture.h"

namespace {

using engine::Vec2;
using engine::ui::ScrollRect;
using engine::ui::Slider;
using engine::ui::UIRect;
using testing_support::UITest;
using testing_support::widgetJson;

// A 1000-unit slider across the middle of the canvas (x 40 to 1040) from 0 to 10, with a
// fill and a handle.
const std::string kSlider = widgetJson(
    "Volume", {540, 960}, {1000, 80},
    R"({"type": "Image"}, {"type": "Slider", "maxValue": 10, "value": 5,
        "fillRect": "Canvas/Volume/Fill", "handleRect": "Canvas/Volume/Handle",
        "onValueChanged": [{"target": "Listener", "handler": "Value"}]})",
    R"({"name": "Fill", "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 1],
                                         "pivot": [0, 0.5], "sizeDelta": [0, 0]}]},
       {"name": "Handle", "components": [{"type": "UIRect", "sizeDelta": [60, 100]}, {"type": "Image"}]})");

// Each test loads the slider afresh, so it starts at value 5 on a track from x 40 to 1040. A
// pointer at x gives the normalised place (x - 40) / 1000, and the value is ten times that.
class SliderTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        loadScreen("Screen", kSlider);
    }
    // Looked up again on each call and dereferenced unchecked, so a wrong path crashes the test
    // instead of failing an expectation.
    Slider& slider() { return *find("Canvas/Volume")->getComponent<Slider>(); }
    UIRect& rect(const std::string& path) { return *find(path)->getComponent<UIRect>(); }
};

TEST_F(SliderTest, ThePointerSetsTheValueByItsPlaceAcrossTheSlider) {
    EXPECT_FLOAT_EQ(slider().value(), 5.f);
    EXPECT_FLOAT_EQ(rect("Canvas/Volume/Fill").anchorMax.x, 0.5f);
    // (290 - 40) / 1000 = 0.25, which on the 0 to 10 range is 2.5. The new input takes effect in
    // the step that follows.
    platform.input.hold({290, 960});  // a quarter of the way along
    step();
    EXPECT_FLOAT_EQ(slider().value(), 2.5f);
    // The track ends at 1040, so the place is clamped to 1 and the value to 10. The fill's right
    // anchor and the handle's anchors carry the same normalised value.
    platform.input.hold({2000, 960});  // dragged past the end
    step();
    EXPECT_FLOAT_EQ(slider().value(), 10.f);
    EXPECT_FLOAT_EQ(rect("Canvas/Volume/Fill").anchorMax.x, 1.f);
    EXPECT_FLOAT_EQ(rect("Canvas/Volume/Handle").anchorMin.x, 1.f);
    platform.input.hold({2100, 960});  // no change, no call
    step();
    platform.input.release();
    step();
    // Three held positions but two calls: the move from 2000 to 2100 leaves the value at 10, and
    // neither it nor the release may notify.
    EXPECT_EQ(listener().values, (std::vector<float>{2.5f, 10.f}));
    EXPECT_TRUE(engine->input().pointerTakenByUI()) << "the slider's drag does not steer";
}

TEST_F(SliderTest, SettingWithoutNotifyMovesTheSliderButCallsNothing) {
    slider().SetValueWithoutNotify(7.5f);
    EXPECT_FLOAT_EQ(slider().value(), 7.5f);
    EXPECT_FLOAT_EQ(rect("Canvas/Volume/Handle").anchorMax.x, 0.75f);
    // Below the range, so it is clamped to 0 just as a pointer would be; the silent setter skips
    // the callback, not the limits.
    slider().SetValueWithoutNotify(-3.f);
    EXPECT_FLOAT_EQ(slider().value(), 0.f);
    EXPECT_TRUE(listener().values.empty());
    // This setter does notify. A list holding 4 alone also shows that the two silent calls left
    // nothing queued.
    slider().setValue(4.f);
    EXPECT_EQ(listener().values, std::vector<float>{4.f});
}

TEST_F(SliderTest, WholeNumbersRoundTheValue) {
    slider().wholeNumbers = true;
    // 0.33 of the range is 3.3, which rounds to 3. Rounding happens on the value, not on the
    // normalised input.
    slider().setNormalizedValue(0.33f);
    EXPECT_FLOAT_EQ(slider().value(), 3.f);
}

TEST_F(SliderTest, ALockedSliderIgnoresThePointer) {
    slider().interactable = false;
    // The same press that gives 2.5 on an unlocked slider.
    platform.input.hold({290, 960});
    step();
    EXPECT_FLOAT_EQ(slider().value(), 5.f);
}

// A full-width viewport whose content is three 1080-unit pages side by side; the middle
// page carries a button.
const std::string kPages = widgetJson(
    "Scroll", {540, 960}, {1080, 1000},
    R"({"type": "Image"}, {"type": "ScrollRect", "content": "Canvas/Scroll/Content",
        "onValueChanged": [{"target": "Listener", "handler": "Value"}]})",
    R"({"name": "Content", "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 1],
        "pivot": [0, 0.5], "sizeDelta": [3240, 0]}],
        "children": [)" +
        widgetJson("Wear", {1620, 500}, {600, 600},
                   R"({"type": "Image"}, {"type": "Button", "onClick": [{"target": "Listener",
                       "handler": "Hit"}]})") +
        "]}");

// The content is 3240 wide in a 1080 viewport, so it can travel 2160 units. Normalised positions
// in these tests are the distance scrolled divided by 2160.
class ScrollTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        loadScreen("Screen", kPages);
    }
    ScrollRect& scroll() { return *find("Canvas/Scroll")->getComponent<ScrollRect>(); }
};

TEST_F(ScrollTest, TheNormalisedPositionRunsFromTheFirstPageToTheLast) {
    EXPECT_FLOAT_EQ(scroll().horizontalNormalizedPosition(), 0.f);
    EXPECT_FLOAT_EQ(scroll().contentWidth(), 3240.f);
    scroll().setHorizontalNormalizedPosition(0.5f);
    // The middle page fills the screen: the content's left edge is one page to the left.
    auto content = engine::ui::screenRectOf(*find("Canvas/Scroll/Content"), {1080, 1920});
    // Half of the 2160 units of travel is 1080, and the content moves left as the position grows,
    // hence the minus sign.
    EXPECT_NEAR(content->min.x, -1080.f, 1e-3f);
    EXPECT_FLOAT_EQ(scroll().horizontalNormalizedPosition(), 0.5f);
    scroll().setHorizontalNormalizedPosition(3.f);
    EXPECT_FLOAT_EQ(scroll().horizontalNormalizedPosition(), 1.f);
    // The listener hears the clamped 1, not the 3 that was asked for, and setting the position
    // from code notifies just as scrolling does.
    EXPECT_EQ(listener().values, (std::vector<float>{0.5f, 1.f}));
}

TEST_F(ScrollTest, ADragMovesTheContentWithThePointerAndItGlidesToAStop) {
    // 540 pixels to the left in a sixth of a second.
    for (int i = 0; i <= 10; ++i) {
        // The first pass only presses at x 900; the ten after it move 54 pixels each, 540 in
        // total. 540 / 2160 = 0.25, so the content follows the pointer one to one.
        platform.input.hold({900.f - 54.f * float(i), 900.f});
        step();
    }
    EXPECT_NEAR(scroll().horizontalNormalizedPosition(), 0.25f, 1e-4f);
    // The pointer moves 54 pixels per sixtieth of a second, or 3240 per second to the left, so the
    // bound leaves a wide margin.
    EXPECT_LT(scroll().velocity.x, -1000.f);
    platform.input.release();
    step();
    // Read after the release step, which must already have carried the content beyond where the
    // pointer left it.
    float released = scroll().horizontalNormalizedPosition();
    EXPECT_GT(released, 0.25f) << "let go while moving fast, it glides on";
    step(30);
    EXPECT_GT(scroll().horizontalNormalizedPosition(), released);
    // Ten seconds of glide. The speed must end at exactly zero rather than an ever smaller
    // remainder, otherwise the position compared below would keep creeping.
    step(600);
    EXPECT_EQ(scroll().velocity.x, 0.f);
    float rest = scroll().horizontalNormalizedPosition();
    step(10);
    EXPECT_EQ(scroll().horizontalNormalizedPosition(), rest);
    EXPECT_LE(rest, 1.f);
}

TEST_F(ScrollTest, TheContentNeverLeavesTheViewportsEdges) {
    // The content already rests at its left edge, so pulling it right has nowhere to go.
    drag({100, 900}, {1000, 900}, 5);
    EXPECT_FLOAT_EQ(scroll().horizontalNormalizedPosition(), 0.f);
    // Switched off before the second drag so that its release leaves no speed behind. That drag
    // covers 6000 units, far more than the 2160 available, and must stop at the last page.
    scroll().inertia = false;
    drag({1000, 900}, {-5000, 900}, 5);
    EXPECT_FLOAT_EQ(scroll().horizontalNormalizedPosition(), 1.f);
    EXPECT_EQ(scroll().velocity.x, 0.f) << "without inertia nothing glides";
}

TEST_F(ScrollTest, ATapOnAPageButtonClicksButADragThatStartsOnItScrolls) {
    // Brings the middle page into view. The button sits at x 1620 in the content, so it lands at
    // 1620 - 1080 = 540 on screen, which is where the drag below starts.
    scroll().setHorizontalNormalizedPosition(0.5f);
    EXPECT_TRUE(tap("Canvas/Scroll/Content/Wear"));
    EXPECT_EQ(listener().calls, std::vector<std::string>{"Hit"});
    scroll().inertia = false;
    drag({540, 960}, {240, 960}, 6);
    // The list still holds just the tap's call: once the press turns into a scroll, its release no
    // longer counts as a click.
    EXPECT_EQ(listener().calls, std::vector<std::string>{"Hit"}) << "the drag clicked the button";
    // 300 pixels of drag add 300 / 2160, about 0.139, to the starting 0.5. Inertia is off, so no
    // glide blurs the sum.
    EXPECT_NEAR(scroll().horizontalNormalizedPosition(), 0.5f + 300.f / 2160.f, 1e-4f);
}

class DrawOrder : public UITest {};

TEST_F(DrawOrder, LaterScenesAndThenSurvivingObjectsAreDrawnOver) {
    loadScreen("Screen", widgetJson("A", {100, 100}, {50, 50}, "") + "," +
                             widgetJson("B", {100, 100}, {50, 50}, "",
                                        widgetJson("B1", {0, 0}, {10, 10}, "")));
    // The last argument keeps the first scene loaded; that is why two canvases show up in the
    // list.
    loadScreen("Top", widgetJson("C", {100, 100}, {50, 50}, ""), true);
    engine::GameObject* overlay = make("Overlay");
    overlay->addComponent<UIRect>()->sizeDelta = {1080, 1920};
    // A surviving object leaves its scene's order and comes after both loaded scenes, so it is
    // drawn on top although no scene was loaded after it was made.
    world().surviveLoads(overlay);
    // An inactive child of A, which must not be collected.
    make("Hidden", find("Canvas/A"))->setActive(false);

    std::vector<engine::ui::Widget> widgets;
    engine::ui::collectWidgets(world(), {1080, 1920}, widgets);
    std::vector<std::string> names;
    for (const auto& w : widgets) names.push_back(w.object->name());
    // Within a scene a parent comes before its children, and a child before its parent's next
    // sibling. Entries later in the list cover earlier ones.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Canvas", "A", "B", "B1", "Canvas", "C", "Overlay"}));
}

TEST_F(DrawOrder, CanvasGroupsMultiplyAlphaAndPassOnTheirLocks) {
    loadScreen("Screen",
               widgetJson("Faded", {540, 960}, {500, 500},
                          R"({"type": "CanvasGroup", "alpha": 0.5, "interactable": false})",
                          widgetJson("Inner", {0, 0}, {100, 100},
                                     R"({"type": "CanvasGroup", "alpha": 0.5,
                                         "blocksRaycasts": false})")));
    std::vector<engine::ui::Widget> widgets;
    engine::ui::collectWidgets(world(), {1080, 1920}, widgets);
    // The canvas is entry 0, Faded 1 and Inner 2.
    ASSERT_EQ(widgets.size(), 3u);
    EXPECT_FLOAT_EQ(widgets[1].alpha, 0.5f);
    EXPECT_FALSE(widgets[1].interactable);
    // Inner's own setting must not travel up to its parent: groups act downwards only.
    EXPECT_TRUE(widgets[1].blocksRaycasts);
    // 0.5 from Faded times Inner's own 0.5.
    EXPECT_FLOAT_EQ(widgets[2].alpha, 0.25f);
    // Inner's group does not lock itself; the lock comes down from Faded.
    EXPECT_FALSE(widgets[2].interactable);
    EXPECT_FALSE(widgets[2].blocksRaycasts);
}

TEST_F(DrawOrder, AWideScreenFitsTheReferenceHeightAndKeepsEdgesAnchored) {
    // 1280 x 720: 720 / 1920 = 0.375 pixels per unit; the canvas is 3413 units wide.
    loadScreen("Screen",
               R"({"name": "Centre", "components": [{"type": "UIRect", "sizeDelta": [400, 400]}]},
                            {"name": "Corner", "components": [{"type": "UIRect", "anchorMin": [1, 1],
                             "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [200, 100]}]})");
    auto centre = engine::ui::screenRectOf(*find("Canvas/Centre"), {1280, 720});
    // 400 units at 0.375 are 150 pixels, so the square reaches 75 to each side of the screen
    // centre (640, 360).
    EXPECT_NEAR(centre->min.x, 640 - 75, 1e-3f);
    EXPECT_NEAR(centre->max.y, 360 + 75, 1e-3f);
    auto corner = engine::ui::screenRectOf(*find("Canvas/Corner"), {1280, 720});
    // Anchor and pivot are both the top right corner, so the widget stays flush with it however
    // wide the canvas gets. Its 200 x 100 units become 75 x 37.5 pixels.
    EXPECT_NEAR(corner->max.x, 1280, 1e-3f);
    EXPECT_NEAR(corner->min.x, 1280 - 75, 1e-3f);
    EXPECT_NEAR(corner->min.y, 720 - 37.5f, 1e-3f);
}

TEST_F(DrawOrder, ALocalPositionOffsetMovesAWidgetLikeItsAnchoredPosition) {
    loadScreen("Screen", widgetJson("Icon", {100, 100}, {50, 50}, ""));
    // The offset adds to the anchored (100, 100), giving (130, 80). The screen has the reference
    // size, so units and pixels are equal here.
    find("Canvas/Icon")->transform().setLocalPosition({30, -20, 0});
    auto r = engine::ui::screenRectOf(*find("Canvas/Icon"), {1080, 1920});
    EXPECT_NEAR(r->center().x, 130, 1e-3f);
    EXPECT_NEAR(r->center().y, 80, 1e-3f);
}

}  // namespace
