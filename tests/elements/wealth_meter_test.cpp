/*
 * Checks how a run's points turn into what the player sees: the status, the bar, the number, the
 * animator values and the shown outfit. The fixture writes levels that differ in their threshold,
 * a test loads one and steps whole frames, and then changes the points through the meter or a blob
 * pickup. The timed tests count frames at 60 per second, so 31 frames lie just past the 0.5 s at
 * which a cue ends.
 */
#include "core/character.h"
#include "elements/blob_elements.h"
#include "elements/player_behavior_controller.h"
#include "support/run_fixture.h"

namespace {

using testing_support::RunTest;

class WealthMeter : public RunTest {
protected:
    // The levels must be written before a test calls loadRun with their number. The last argument
    // is the threshold, so loadRun(1) gives 100 and loadRun(3) gives none.
    void SetUp() override {
        RunTest::SetUp();
        writeLevel(1, {{"A", 1000, 10}}, 100);
        writeLevel(2, {{"A", 1000, 10}}, 1000);
        writeLevel(3, {{"A", 1000, 10}}, 0);
    }
    // Follows the game and character pointers without a check, so call it, and anim() which builds
    // on it, only after loadRun.
    PlayerBehaviorController& meter() { return *game()->character->playerBehaviorController; }
    engine::Animator& anim() { return *meter().anim; }
    // Returns the index of the one active outfit, -1 when none is active and -2 when several are.
    // Neither negative value equals a status, so a comparison with a status fails in both cases.
    int outfitShown() {
        engine::Transform& outfits = meter().outFitParent->transform();
        int shown = -1;
        for (int i = 0; i < outfits.childCount(); ++i)
            if (outfits.child(i)->gameObject().activeSelf()) shown = shown == -1 ? i : -2;
        return shown;
    }
};

TEST_F(WealthMeter, StartsAtAQuarterOfTheThresholdAndShowsItOnceStarted) {
    loadRun(1);
    EXPECT_EQ(meter().pointTheshold, 100);
    // A quarter of 100, already set by loading; the text, bar and outfit are checked only after
    // the first step.
    EXPECT_EQ(meter().currentPoint, 25);
    step();  // the meter's start shows the values
    EXPECT_EQ(meter().welthStatus, welthStatus::BelowNormal);
    EXPECT_EQ(meter().statusTxt->text, "25");
    EXPECT_FLOAT_EQ(meter().fill->fillAmount, 0.25f);
    EXPECT_EQ(outfitShown(), 1);
}

struct PointsCase {
    int threshold;
    int points;
    welthStatus status;
    // Expected both for the bar and for the animator's "Rich" value.
    float fill;
    const char* text;
};

class MeterDisplay : public WealthMeter, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(MeterDisplay, PointsSelectStatusBarAndNumber) {
    const PointsCase& c = GetParam();
    // Only 1000 picks level 2 and everything else runs on level 1, so a row with a new threshold
    // needs a level of its own here.
    loadRun(c.threshold == 1000 ? 2 : 1);
    step();
    // Sets the points directly, without Increase or Decrease, so ChangeStatus alone has to bring
    // the display up to date.
    meter().currentPoint = c.points;
    meter().ChangeStatus();
    EXPECT_EQ(meter().welthStatus, c.status);
    EXPECT_FLOAT_EQ(meter().fill->fillAmount, c.fill);
    EXPECT_EQ(meter().statusTxt->text, c.text);
    EXPECT_FLOAT_EQ(anim().getFloat("Rich"), c.fill);
    EXPECT_EQ(outfitShown(), static_cast<int>(c.status));
}

// 20 and 21 lie on either side of the edge between Poor and BelowNormal. The bar stays within 0
// and 1 while the number does not: 150 of 100 fills it to 1 and -10 leaves it at 0. The text has
// at least two digits ("05") and groups thousands ("1,234").
INSTANTIATE_TEST_SUITE_P(
    Cases, MeterDisplay,
    ::testing::Values(PointsCase{100, 20, welthStatus::Poor, 0.2f, "20"},
                      PointsCase{100, 21, welthStatus::BelowNormal, 0.21f, "21"},
                      PointsCase{100, 60, welthStatus::Normal, 0.6f, "60"},
                      PointsCase{100, 80, welthStatus::BelewRich, 0.8f, "80"},
                      PointsCase{100, 150, welthStatus::Rich, 1.f, "150"},
                      PointsCase{100, 5, welthStatus::Poor, 0.05f, "05"},
                      PointsCase{100, -10, welthStatus::Poor, 0.f, "-10"},
                      PointsCase{1000, 1234, welthStatus::Rich, 1.f, "1,234"}));

TEST_F(WealthMeter, APickupThatKeepsTheStatusGivesOnlyItsOwnCue) {
    loadRun(1);
    step(20);  // the start's own cue (Rich at creation, BelowNormal once shown) is over
    EXPECT_FALSE(anim().getBool("good"));
    meter().Increase(10);
    EXPECT_EQ(meter().currentPoint, 35);
    EXPECT_EQ(meter().welthStatus, welthStatus::BelowNormal);
    EXPECT_FALSE(anim().getBool("good"));  // no status change: no "good" cue
    EXPECT_FLOAT_EQ(anim().layerWeight(2), 0.9f);
    EXPECT_EQ(anim().triggerHistory().back(), "pickpocket");
    EXPECT_TRUE(meter().moneyColletPS->isPlaying());
    step(31);  // 0.5 s later the cue and the particles end
    EXPECT_FLOAT_EQ(anim().layerWeight(2), 0.f);
    EXPECT_FALSE(meter().moneyColletPS->isPlaying());
}

TEST_F(WealthMeter, TwoPickupsEndTheParticlesAfterTheFirstAndTheCueAfterTheSecond) {
    loadRun(1);
    step();
    meter().Increase(10);
    step(18);              // 0.3 s
    meter().Increase(30);  // 65: Normal, a status change
    EXPECT_TRUE(anim().getBool("good"));
    // 18 + 13 = 31 frames since the first pickup, but only 13 since the second.
    step(13);  // 0.5 s after the first: its particle stop still fires
    EXPECT_FALSE(meter().moneyColletPS->isPlaying());
    EXPECT_FLOAT_EQ(anim().layerWeight(2), 0.9f);  // the cue waits for 0.5 s after the second
    step(18);
    EXPECT_FLOAT_EQ(anim().layerWeight(2), 0.f);
    EXPECT_FALSE(anim().getBool("good"));
}

TEST_F(WealthMeter, LossesUseTheirOwnLayerAndNeverEndTheRun) {
    loadRun(1);
    game()->Play();
    step();
    meter().Decrease(nullptr, 40);
    // 25 - 40 = -15: the points may go below zero, and the run still plays on until Death is
    // called.
    EXPECT_EQ(meter().currentPoint, -15);
    EXPECT_EQ(meter().welthStatus, welthStatus::Poor);
    EXPECT_FLOAT_EQ(anim().layerWeight(1), 0.9f);
    EXPECT_TRUE(meter().moneyLosePS->isPlaying());
    EXPECT_TRUE(game()->IsPlaying());
    step(31);
    EXPECT_FLOAT_EQ(anim().layerWeight(1), 0.f);
    meter().Death(nullptr, 0);
    EXPECT_EQ(game()->stateManager.CurrentStateKey(), StateKey(Gameplay::GameState::Lose));
}

TEST_F(WealthMeter, ALevelWithoutAThresholdShowsAnEmptyBar) {
    loadRun(3);
    step();
    // The points start at a quarter of 0, so a plain division would be 0 / 0; the bar must read 0
    // and not NaN.
    EXPECT_FLOAT_EQ(meter().fill->fillAmount, 0.f);
    EXPECT_EQ(meter().welthStatus, welthStatus::Poor);
}

TEST_F(WealthMeter, BlobPickupsAddTenAndBubbleMaterialReachesBlobAndGateElements) {
    loadRun(1);
    step();
    engine::GameObject* blob = world().createObject("blob", &game()->transform());
    auto* b = blob->addComponent<BlobElement>();
    b->render = blob->addComponent<engine::MeshRenderer>();
    engine::GameObject* hidden = world().createObject("hiddenBlob", &game()->transform());
    auto* hb = hidden->addComponent<BlobElement>();
    hb->render = hidden->addComponent<engine::MeshRenderer>();
    // Switched off only after its renderer is set, so that it differs from the first blob in
    // nothing but being inactive.
    hidden->setActive(false);
    engine::GameObject* gate = world().createObject("gate", &game()->transform());
    auto* g = gate->addComponent<GateElement>();
    g->render = gate->addComponent<engine::MeshRenderer>();
    gate->setActive(false);

    auto bubble = std::make_shared<engine::Material>();
    game()->SetBubbleElementMaterial(bubble);
    EXPECT_EQ(b->render->sharedMaterial(), bubble);
    EXPECT_NE(hb->render->sharedMaterial(), bubble);  // only active blob elements
    EXPECT_EQ(g->render->sharedMaterial(), bubble);   // gates, active or not

    b->OnHit(nullptr);
    EXPECT_FALSE(blob->activeSelf());
    // 25 from the start plus 10 for the blob.
    EXPECT_EQ(meter().currentPoint, 35);
    EXPECT_EQ(platform.audio.played.back().name, "DM-CGS-32");
    EXPECT_FLOAT_EQ(platform.audio.played.back().volume, 0.8f);
}

}  // namespace
