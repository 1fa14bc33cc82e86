/*
 * Checks playback from the stored settings to the sound that comes out: a test writes settings
 * into the in-memory store, asks the SoundManager for a clip, then reads what the headless audio
 * recorded. The volume heard is the stored volume, held between 0 and 1, times the volume asked
 * for. Store and platform belong to the fixture, so no setting or played sound carries over to the
 * next test.
 */
#include "meta/sound_manager.h"

#include "meta/store_fixture.h"


using testing_support::StoreTest;

namespace {

// Every clip the game plays.
const char* const kClips[] = {"gem",       "DM-CGS-32", "DM-CGS-45", "hit-01",   "punch",
                              "DM-CGS-47", "DM-CGS-46", "DM-CGS-15", "DM-CGS-44"};

}  // namespace

class SoundManagerTest : public StoreTest {
protected:
    const std::vector<platform::headless::PlayedSound>& played() { return platform.audio.played; }
};

TEST_F(SoundManagerTest, PlaysOnAnAudioSourceOfItsOwnObject) {
    SoundManager* sound = SoundManager::Instance();
    ASSERT_TRUE(sound->sfxAS);
    EXPECT_EQ(&sound->sfxAS->gameObject(), &sound->gameObject());
}

TEST_F(SoundManagerTest, EveryClipOfTheGamePlaysAtTheStoredVolume) {
    // Written to the inner store, which the engine reads through the counting one. 0.5 stored
    // times 0.8 asked for gives the 0.4 expected below.
    memory.setFloat("soundVolume", 0.5f);
    for (const char* clip : kClips) SoundManager::Instance()->PlaySFX(clip, 0.8f);
    // Must stop the test on a mismatch, because the loop below uses the same index for kClips.
    ASSERT_EQ(played().size(), std::size(kClips));
    for (size_t i = 0; i < played().size(); ++i) {
        EXPECT_EQ(played()[i].name, kClips[i]);
        EXPECT_FLOAT_EQ(played()[i].volume, 0.4f);
    }
    EXPECT_EQ(logs.count(engine::log::Level::Error), 0);
    EXPECT_EQ(SoundManager::Instance()->Dict().size(), std::size(kClips));
}

TEST_F(SoundManagerTest, StoredVolumeOfZeroSilencesEverything) {
    memory.setFloat("soundVolume", 0.f);
    for (const char* clip : kClips) SoundManager::Instance()->PlaySFX(clip, 1.f);
    // A volume of 0 still plays each clip and leaves a record, unlike switching SoundOn off, which
    // leaves none.
    ASSERT_EQ(played().size(), std::size(kClips));
    for (const auto& p : played()) EXPECT_EQ(p.volume, 0.f) << p.name;
}

TEST_F(SoundManagerTest, StoredVolumeOutsideTheRangeIsHeldToIt) {
    struct Case {
        float stored;
        // -1 is held to 0. 3 is held to 1, so the 0.5 asked for is heard as 0.5, not 1.5.
        float heard;
    } cases[] = {{-1.f, 0.f}, {3.f, 0.5f}};
    for (const auto& c : cases) {
        memory.setFloat("soundVolume", c.stored);
        SoundManager::Instance()->PlaySFX("gem", 0.5f);
        EXPECT_FLOAT_EQ(played().back().volume, c.heard) << c.stored;
    }
}

TEST_F(SoundManagerTest, SoundOffPlaysNothing) {
    // A negative value counts as off just as 0 does, so a plain test for nonzero would fail here.
    for (int off : {0, -2}) {
        memory.setInt("SoundOn", off);
        SoundManager::Instance()->PlaySFX("gem", 1.f);
    }
    EXPECT_TRUE(played().empty());
    memory.setInt("SoundOn", 1);
    SoundManager::Instance()->PlaySFX("gem", 1.f);
    EXPECT_EQ(played().size(), 1u);
}

TEST_F(SoundManagerTest, MissingClipLogsOneLineAndIsTriedAgain) {
    SoundManager* sound = SoundManager::Instance();
    sound->PlaySFX("no-such-clip", 1.f);
    sound->PlaySFX("no-such-clip", 1.f);

    EXPECT_TRUE(played().empty());
    // A failed load leaves no entry behind, so the second call looks for the clip again and logs a
    // second error.
    EXPECT_EQ(sound->Dict().count("no-such-clip"), 0u);
    int errors = 0;
    for (const auto& e : logs.entries())
        if (e.level == engine::log::Level::Error) {
            EXPECT_EQ(e.text, "Sounds/no-such-clip not exist");
            ++errors;
        }
    EXPECT_EQ(errors, 2);
}

TEST_F(SoundManagerTest, TwoPlaysInOneFrameOverlap) {
    memory.setFloat("soundVolume", 0.6f);
    step();
    SoundManager::Instance()->PlaySFX("gem", 0.45f);
    SoundManager::Instance()->PlaySFX("gem", 0.45f);
    ASSERT_EQ(played().size(), 2u);
    for (const auto& p : played()) {
        EXPECT_EQ(p.name, "gem");
        EXPECT_FLOAT_EQ(p.volume, 0.45f * 0.6f);
        EXPECT_EQ(p.frame, played()[0].frame);
    }
}
