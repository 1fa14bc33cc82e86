/*
 * Pins down the JSON form of the player's record in three ways: the exact text of a new record, a
 * round trip through ToJson and FromJson, and a reused UserDataWriter that must give the same text
 * as ToJson. FromJson can come back empty, so its result is asserted before it is read.
 */
#include "meta/user_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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
    // The values sit at the edges: a negative count, the largest 32-bit int, quotes that need
    // escaping and a fraction with no exact binary form.
    d.coins = -3;
    d.level = 2147483647;
    d.currentSkin = "Cat \"Tom\"";
    d.ownedSkins = {"Bulldog", "Cat"};
    d.skinProgress = 1.f / 6.f;
    d.unlockSkinIndex = 4;
    d.keyAmount = 2;

    auto back = UserData::FromJson(d.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), d.ToJson());
    // Compared exactly, because equal texts are not enough: a fraction cut to 0.1667 would read
    // back and be written the same way again.
    EXPECT_EQ(back->skinProgress, 1.f / 6.f);
}

TEST(UserData, AKeptWriterWritesEachRecordAsANewOneWould) {
    UserDataWriter writer;
    UserData d;
    EXPECT_EQ(writer.Write(d), UserData{}.ToJson());
    // Each change on the record before: what the writer keeps must never show through.
    const std::vector<std::function<void(UserData&)>> changes = {
        [](UserData& r) { r.coins = 120; },
        [](UserData& r) { r.ownedSkins = {"Bulldog", "Cat", "Panda"}; },
        [](UserData& r) { r.currentSkin = "A much longer skin name than the one before it"; },
        [](UserData& r) { r.currentSkin = "Cat"; },
        [](UserData& r) { r.ownedSkins = {"Rabbit"}; },
        [](UserData& r) { r.skinProgress = 1.f / 3.f; },
        [](UserData& r) { r.currentSkin = "bad \xc3\x28 text"; },
        [](UserData& r) { r.ownedSkins.clear(); },
        [](UserData& r) {
            r.vip = true;
            r.level = -5;
            r.keyAmount = 3;
        },
    };
    // The changes add up on one record. Going from a long name to "Cat", or from three skins to
    // one, would show any leftovers in the writer.
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i](d);
        EXPECT_EQ(writer.Write(d), d.ToJson()) << "after change " << i;
        auto back = UserData::FromJson(writer.Write(d));
        ASSERT_TRUE(back) << i;
        EXPECT_EQ(back->ownedSkins, d.ownedSkins) << i;
        EXPECT_EQ(back->coins, d.coins) << i;
    }
    // \xc3 opens a two-byte character but "(" cannot continue it, so only \xc3 becomes the
    // replacement character and "(" stays.
    EXPECT_NE(d.ToJson().find("bad \xef\xbf\xbd( text"), std::string::npos) << "bad UTF-8 replaced";
}
