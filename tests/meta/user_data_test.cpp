/*
 * Checks the exact JSON text of a default user record and that a changed record survives writing
 * and reading.
 */
#include "meta/user_data.h"

#include <gtest/gtest.h>

TEST(UserData, NewRecordIsCompactJsonWithEveryMemberInOrder) {
    EXPECT_EQ(
        UserData{}.ToJson(),
        R"({"vip":false,"firstOpen":true,"rateShowed":false,"coins":0,"level":1,)"
        R"("currentSkin":"Bulldog","ownedSkins":[],"skinProgress":0.0,"unlockSkinIndex":0,"keyAmount":0})");
}

TEST(UserData, ChangedRecordReadsBackToTheSameValues) {
    UserData d;
    d.vip = true;
    d.firstOpen = false;
    d.rateShowed = true;
    d.coins = -3;
    // The largest 32-bit signed integer.
    d.level = 2147483647;
    d.currentSkin = "Cat \"Tom\"";
    d.ownedSkins = {"Bulldog", "Cat"};
    // 1/6 has no exact binary or short decimal form, so enough digits must be written to restore
    // the same float.
    d.skinProgress = 1.f / 6.f;
    d.unlockSkinIndex = 4;
    d.keyAmount = 2;

    auto back = UserData::FromJson(d.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), d.ToJson());
    EXPECT_EQ(back->skinProgress, 1.f / 6.f);
}
