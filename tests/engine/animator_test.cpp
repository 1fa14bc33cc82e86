/*
 * Checks how the animator stores what the game sets on it. Floats and bools hold their latest
 * value, while a trigger lasts until the frame ends or it is reset, and each setting of a trigger
 * stays in a history in order. Names are reused across frames and kinds, and made long and many,
 * to show that stored names and values survive growth.
 */
#include "engine/animator.h"
#include "support/engine_fixture.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

using testing_support::EngineTest;
using Views = std::vector<std::string_view>;

class AnimatorTriggers : public EngineTest {
protected:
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
    // Resetting a trigger that was never set is harmless and adds nothing to the history.
    anim().resetTrigger("never set");
    EXPECT_FALSE(anim().triggerSet("Win"));
    EXPECT_TRUE(anim().triggerSet("Lose"));
    step();
    anim().setTrigger("Win");
    // The history records settings, not names: "Win" appears twice, and its reset neither removes
    // the first entry nor adds one.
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

TEST_F(AnimatorTriggers, ManyAndLongNamesKeepTheirValuesAndTheHistoryItsNames) {
    // More parameters and longer names than the room made for them at the start.
    std::vector<std::string> names;
    // The letter repeats 1, 21 or 41 times and the number follows, which keeps every name
    // distinct. For i = 5 it is 41 times 'f' and then "5".
    for (int i = 0; i < 40; ++i)
        names.push_back(std::string(static_cast<size_t>(1 + i % 3 * 20), 'a' + i % 26) + std::to_string(i));
    // One name gets a value of each kind, so a store that mixed up the kinds would return wrong
    // values below.
    for (size_t i = 0; i < names.size(); ++i) {
        anim().setFloat(names[i], static_cast<float>(i));
        anim().setBool(names[i], i % 2 == 0);
        anim().setTrigger(names[i]);
    }
    step();
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(anim().getFloat(names[i]), static_cast<float>(i)) << names[i];
        EXPECT_EQ(anim().getBool(names[i]), i % 2 == 0) << names[i];
        EXPECT_FALSE(anim().triggerSet(names[i])) << names[i];
        // The views are read after all 40 names were added, so they must still point at intact
        // text.
        ASSERT_EQ(anim().triggerHistory()[i], names[i]);
    }
    // The same name is three parameters, one of each kind.
    anim().setFloat("Rich", 0.5f);
    EXPECT_FALSE(anim().getBool("Rich"));
    EXPECT_FALSE(anim().triggerSet("Rich"));
}

}  // namespace
