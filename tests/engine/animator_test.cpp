/*
 * Checks what an animator remembers: a trigger holds for one frame, the history keeps each trigger
 * that was set, and floats and bools hold their latest value. The tests share one path: anim()
 * supplies the animator and step() ends the frame.
 */
#include "engine/animator.h"
#include "support/engine_fixture.h"

#include <string_view>
#include <vector>

namespace {

using testing_support::EngineTest;
using Views = std::vector<std::string_view>;

class AnimatorTriggers : public EngineTest {
protected:
    // Makes the animator on first use and returns the same one afterwards, so values set by
    // earlier calls in a test are still there.
    engine::Animator& anim() {
        if (!anim_) anim_ = make("runner")->addComponent<engine::Animator>();
        return *anim_;
    }
    engine::Animator* anim_ = nullptr;
};

TEST_F(AnimatorTriggers, ATriggerLastsUntilTheEndOfTheFrameAndCanBeSetAgain) {
    anim().setTrigger("SetLayerWaitRichTrigger");
    EXPECT_TRUE(anim().triggerSet("SetLayerWaitRichTrigger"));
    step();
    EXPECT_FALSE(anim().triggerSet("SetLayerWaitRichTrigger"));
    anim().setTrigger("SetLayerWaitRichTrigger");
    EXPECT_TRUE(anim().triggerSet("SetLayerWaitRichTrigger"));
    EXPECT_FALSE(anim().triggerSet("Win"));
}

TEST_F(AnimatorTriggers, AResetTriggerIsUnsetButStaysInTheHistory) {
    anim().setTrigger("Win");
    anim().setTrigger("Lose");
    anim().resetTrigger("Win");
    // Resetting a name that was never set must do nothing, and it must not enter the history.
    anim().resetTrigger("never set");
    EXPECT_FALSE(anim().triggerSet("Win"));
    EXPECT_TRUE(anim().triggerSet("Lose"));
    step();
    anim().setTrigger("Win");
    EXPECT_EQ(anim().triggerHistory(), (Views{"Win", "Lose", "Win"}));
}

TEST_F(AnimatorTriggers, ParametersSetAgainKeepTheirLatestValue) {
    anim().setFloat("SpeedOfTheRunnerInPlay", 0.25f);
    anim().setFloat("SpeedOfTheRunnerInPlay", 0.75f);
    anim().setBool("IsDancingAtTheFinish", true);
    anim().setBool("IsDancingAtTheFinish", false);
    EXPECT_EQ(anim().getFloat("SpeedOfTheRunnerInPlay"), 0.75f);
    EXPECT_FALSE(anim().getBool("IsDancingAtTheFinish"));
}

}  // namespace
