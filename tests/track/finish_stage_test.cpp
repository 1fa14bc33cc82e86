// The building on the finish stage shows how rich the player ended: one of three looks.

#include "core/character.h"
#include "elements/player_behavior_controller.h"
#include "engine/material.h"
#include "support/run_fixture.h"
#include "track/finish_stage.h"


namespace {

// Runs on a loaded level, since the look is applied to a live stage from the status of the run's
// character.
class HouseLooks : public testing_support::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();  // the scene's materials come with it
        writeLevel(1, {{"A", 10, 10}});
        loadRun(1);
    }
};

TEST_F(HouseLooks, ShowingTheStagePicksTheLookOfTheWealthStatus) {
    ASSERT_TRUE(game());
    FinishStage& stage = *game()->finishStage;
    ASSERT_EQ(stage.houseMaterial.size(), 3u);
    ASSERT_TRUE(stage.Hrenderer);
    struct Case {
        welthStatus status;
        size_t look;
    };
    // The statuses fall into three bands: the two lowest share look 0, the two middle ones look 1
    // and the three highest look 2.
    const Case cases[] = {{welthStatus::Poor, 0},     {welthStatus::BelowNormal, 0},
                          {welthStatus::Normal, 1},   {welthStatus::BelewRich, 1},
                          {welthStatus::Rich, 2},     {welthStatus::Business, 2},
                          {welthStatus::Bling, 2}};
    for (const Case& c : cases) {
        // The look is picked when the stage becomes active, so the status has to change while it
        // is off. Without switching it off first, turning it on would be no change and the house
        // could keep the look of the previous case.
        stage.gameObject().setActive(false);
        game()->character->playerBehaviorController->welthStatus = c.status;
        stage.gameObject().setActive(true);
        auto shown = stage.Hrenderer->sharedMaterial();
        ASSERT_TRUE(shown) << engine::enumName(c.status);
        EXPECT_EQ(shown->name, stage.houseMaterial[c.look]) << engine::enumName(c.status);
    }
    // The three looks differ.
    EXPECT_NE(engine::loadMaterial(stage.houseMaterial[0])->color,
              engine::loadMaterial(stage.houseMaterial[2])->color);
}

}  // namespace
