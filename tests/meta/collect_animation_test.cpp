// The burst of icons that flies to the balance counter.

#include "meta/collect_animation.h"
#include "engine/ui/layout.h"
#include "support/ui_fixture.h"

namespace {

using testing_support::UITest;
using testing_support::widgetJson;

// The burst sits at (100, 500) and the counter 1000 units above it: 10 world units, one second
// at a move speed of 10.
const std::string kBurst =
    widgetJson("Counter", {100, 1500}, {80, 80}, "") + "," +
    widgetJson(
        "Burst", {100, 500}, {80, 80},
        R"({"type": "CollectAnimation", "target": "Canvas/Counter", "amount": 10, "radius": 150,
                   "stepEvent": [{"target": "Listener", "handler": "Value"}],
                   "completeEvent": [{"target": "Listener", "handler": "Hit"}]})",
        widgetJson("Icon", {40, 40}, {40, 40}, R"({"type": "Image"})"));

// Each test starts from a freshly loaded burst that has not played. The tests count time in steps
// of a sixtieth of a second.
class Burst : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        loadScreen("Screen", kBurst);
        burst = find("Canvas/Burst")->getComponent<CollectAnimation>();
    }
    // Counts the copies switched on themselves, whatever the state of their parents; the template
    // is not in this list.
    int shownIcons() {
        int n = 0;
        for (auto& icon : burst->icons) n += icon->gameObject().activeSelf();
        return n;
    }
    CollectAnimation* burst = nullptr;
};

TEST_F(Burst, MakesHiddenCopiesOfItsTemplate) {
    ASSERT_EQ(burst->icons.size(), 10u);
    // The template stays as child 0, followed by the ten copies.
    EXPECT_EQ(burst->transform().childCount(), 11);
    EXPECT_FALSE(burst->transform().child(0)->gameObject().activeSelf());
    EXPECT_EQ(shownIcons(), 0);
}

TEST_F(Burst, IconsArriveOneByOneAndTheEndComesBeforeTheLastOfThem) {
    std::vector<std::pair<float, double>> steps;
    double completedAt = -1;
    double start = engine->time().realtimeSinceStartup();
    burst->Collect(
        [&] { completedAt = engine->time().realtimeSinceStartup() - start; },
        [&](float p) { steps.emplace_back(p, engine->time().realtimeSinceStartup() - start); },
        10.f);
    // A third of a second in: every icon is out, and the first arrival is not due until 1.6 s.
    step(20);
    EXPECT_EQ(shownIcons(), 10);
    step(180);
    ASSERT_EQ(steps.size(), 10u);
    for (size_t i = 0; i < steps.size(); ++i) {
        // Progress runs from 0 for the first arrival to 1 for the tenth, so the divisor is the
        // number of icons less one.
        EXPECT_FLOAT_EQ(steps[i].first, float(i) / 9.f);
        // Out for 0.6 s, then 0.08 s apart, each taking the second to the counter.
        EXPECT_NEAR(steps[i].second, 0.6 + 0.08 * double(i) + 1.0, 1.5 / 60.0);
    }
    // 2.1 s, while the tenth icon lands at 0.6 + 0.72 + 1.0 = 2.32 s. Code that waits for the end
    // callback must expect further step calls after it.
    EXPECT_NEAR(completedAt, 1.0 + 0.6 + 0.05 * 10, 1.5 / 60.0);
    EXPECT_LT(completedAt, steps.back().second);
    EXPECT_EQ(shownIcons(), 0);
    // The scene's own callbacks follow the code's.
    EXPECT_EQ(listener().values.size(), 10u);
    EXPECT_EQ(listener().calls, std::vector<std::string>{"Hit"});
}

TEST_F(Burst, AnIconLandsOnTheCounter) {
    std::vector<engine::Vec2> landed;
    // The end callback is left empty, which must be accepted. The step callback has to run while
    // the arriving icon is still shown: were it hidden first, the loop would pick one still on its
    // way and the position below would be wrong.
    burst->Collect(
        {},
        [&](float) {
            for (auto& icon : burst->icons)
                if (icon->gameObject().activeSelf() && landed.empty())
                    landed.push_back(
                        engine::ui::screenRectOf(icon->gameObject(), {1080, 1920})->center());
        },
        10.f);
    step(200);
    ASSERT_FALSE(landed.empty());
    EXPECT_NEAR(landed[0].x, 100.f, 1e-2f);
    EXPECT_NEAR(landed[0].y, 1500.f, 1e-2f);
}

TEST_F(Burst, PlaysByItselfWhenAskedAfterItsDelay) {
    // Switched off while the fields are set, because enabling is what starts the automatic play
    // and reads them.
    burst->gameObject().setActive(false);
    burst->autoStart = true;
    burst->delay = 0.5f;
    burst->moveSpeed = 20.f;
    burst->gameObject().setActive(true);
    // 25 steps are 0.42 s, short of the delay; ten more make 0.58 s, just past it.
    step(25);
    EXPECT_EQ(shownIcons(), 0);
    step(10);
    EXPECT_EQ(shownIcons(), 10);
    // Half a second of travel at speed 20: the end 2.1 s (0.5 + 0.5 + 0.6 + 0.5) after enabling.
    step(85);
    // 120 steps, or 2.0 s, have passed, so the end is still a tenth of a second away. The ten
    // steps below pass it at 2.17 s.
    EXPECT_TRUE(listener().calls.empty());
    step(10);
    EXPECT_EQ(listener().calls, std::vector<std::string>{"Hit"});
}

}  // namespace
