// The music's own mixer on short loops at a low rate, where a fade is a few hundred frames:
// loops wrap sample for sample, a new loop takes over by a cross-fade, volume changes ramp,
// and pausing holds the music where it is.

#include "platform/desktop/music_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using platform::desktop::MusicLoop;
using platform::desktop::MusicMixer;

constexpr int kRate = 1000;
constexpr int kChannels = 2;
// Lengths are taken from the mixer's own constants, so the tests follow if those change.
constexpr size_t kFadeFrames = size_t(MusicMixer::kCrossFadeSeconds * kRate);
constexpr size_t kRampFrames = size_t(MusicMixer::kVolumeRampSeconds * kRate);
// A fade and a few frames more: each fade ends exactly on its level.
constexpr size_t kSettled = kFadeFrames + 10;

/// A loop whose frame i holds `value(i)` on both channels.
struct TestLoop {
    // The loop points into this object's own samples, so a copy would still point at the
    // original's. The mixer also goes on reading the loop after play(), so a TestLoop has to stay
    // alive and in place while it is heard.
    template <class Value>
    TestLoop(size_t frames, Value value, bool ready = true) {
        for (size_t i = 0; i < frames; ++i) samples.insert(samples.end(), kChannels, value(i));
        loop.samples = samples.data();
        loop.frames = frames;
        loop.ready = ready;
    }
    std::vector<int16_t> samples;
    MusicLoop loop;
};

// Returned without a copy, as C++17 guarantees for a temporary, so the pointer inside stays right.
TestLoop constant(int16_t value, size_t frames = 100, bool ready = true) {
    return TestLoop(frames, [value](size_t) { return value; }, ready);
}

class Mixer : public ::testing::Test {
protected:
    /// The left channel of the next `frames` frames, mixed over silence.
    std::vector<int> mix(size_t frames) {
        // mixInto() counts samples, not frames: 10 frames in stereo are 20. It adds to the buffer,
        // so the zeros make the result the music alone.
        std::vector<int16_t> out(frames * kChannels, 0);
        mixer.mixInto(out.data(), out.size());
        std::vector<int> left;
        for (size_t f = 0; f < frames; ++f) {
            EXPECT_EQ(out[f * kChannels], out[f * kChannels + 1]) << "frame " << f;
            left.push_back(out[f * kChannels]);
        }
        return left;
    }
    /// The frame before `change` and the `frames` after it.
    template <class Change>
    std::vector<int> across(Change change, size_t frames) {
        // Without the frame before the change, a jump right at the change would not show up in
        // biggestStep().
        std::vector<int> out = mix(1);
        change();
        std::vector<int> after = mix(frames);
        out.insert(out.end(), after.begin(), after.end());
        return out;
    }
    int biggestStep(const std::vector<int>& v) {
        int most = 0;
        for (size_t i = 1; i < v.size(); ++i) most = std::max(most, std::abs(v[i] - v[i - 1]));
        return most;
    }
    MusicMixer mixer{kRate, kChannels};
};

TEST_F(Mixer, ALoopFadesInThenPlaysRoundAndRoundSampleForSample) {
    TestLoop ramp(70, [](size_t i) { return int16_t(100 * i); });
    mixer.play(ramp.loop, 1.f);
    std::vector<int> in = mix(kSettled);
    EXPECT_EQ(in.front(), 0);
    // Only 60 frames are checked because the loop falls from 6900 to 0 after its 70th, a step that
    // belongs to the loop and not to the fade.
    EXPECT_LE(biggestStep({in.begin(), in.begin() + 60}), 100 + 1) << "from silence, softly";
    // 210 frames are three full rounds, so a sample lost or doubled at a wrap shifts what follows.
    // The position includes kSettled, since the loop was already running while it faded in.
    std::vector<int> heard = mix(210);
    for (size_t f = 0; f < heard.size(); ++f)
        EXPECT_EQ(heard[f], 100 * int((kSettled + f) % 70)) << "frame " << f;
}

TEST_F(Mixer, ANewLoopCrossFadesOverTheOldOne) {
    TestLoop a = constant(10000);
    TestLoop b = constant(-10000);
    mixer.play(a.loop, 1.f);
    mix(kSettled);
    std::vector<int> fade = across([&] { mixer.play(b.loop, 1.f); }, kSettled);
    EXPECT_NEAR(fade[kFadeFrames / 2], 0, 100) << "half of each";
    // The whole way is 20000; an even fade of 400 frames would move 50 a frame, and the limit of
    // 101 leaves room for a curve and for rounding.
    EXPECT_LE(biggestStep(fade), 20000 / int(kFadeFrames) * 2 + 1) << "no jump";
    std::vector<int> after = mix(50);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int s) { return s == -10000; }));
}

TEST_F(Mixer, TheOldLoopPlaysOnUntilTheNewOneIsDecoded) {
    TestLoop a = constant(10000);
    TestLoop b = constant(-10000, 100, false);
    mixer.play(a.loop, 1.f);
    mix(kSettled);
    mixer.play(b.loop, 1.f);
    // Two fades' length with the old loop untouched: the fade must not begin before the new loop
    // is ready.
    std::vector<int> waiting = mix(2 * kFadeFrames);
    EXPECT_TRUE(std::all_of(waiting.begin(), waiting.end(), [](int s) { return s == 10000; }));
    // Setting the flag is enough, with no second play(), because the mixer looks at the loop
    // itself.
    b.loop.ready = true;
    mix(kSettled);
    EXPECT_EQ(mix(1).front(), -10000);
}

TEST_F(Mixer, ALoopCalledBackWhileFadingOutGoesOnFromWhereItIs) {
    TestLoop ramp(1000, [](size_t i) { return int16_t(10 * i); });
    // A silent loop, so that what is heard comes from the ramp and gives away its position.
    TestLoop other = constant(0);
    mixer.play(ramp.loop, 1.f);
    mix(kSettled);
    mixer.play(other.loop, 1.f);
    mix(kFadeFrames / 5);
    mixer.play(ramp.loop, 1.f);
    mix(kSettled);
    // The loop moves on during its fade-out as well, so all three stretches count. One started
    // afresh would be at kSettled.
    const size_t frame = kSettled + kFadeFrames / 5 + kSettled;
    EXPECT_EQ(mix(1).front(), 10 * int(frame % 1000)) << "not from its start";
}

TEST_F(Mixer, VolumeChangesRampOverAFewMilliseconds) {
    TestLoop a = constant(20000);
    mixer.play(a.loop, 1.f);
    mix(kSettled);
    std::vector<int> ramp = across([&] { mixer.setVolume(0.25f); }, kRampFrames);
    // The real change is 15000, from 20000 to 5000, so the limit is a third wider than an even
    // ramp needs.
    EXPECT_LE(biggestStep(ramp), 20000 / int(kRampFrames) + 1) << "no click";
    EXPECT_NEAR(mix(1).front(), 5000, 1);
    // Unlimited, 7 x 20000 would clip at 32767, so hearing 20000 shows that the volume itself is
    // held to 1.
    mixer.setVolume(7.f);
    mix(kRampFrames);
    EXPECT_EQ(mix(1).front(), 20000) << "held to full volume";
}

TEST_F(Mixer, PausedItAddsNothingAndResumesWhereItWas) {
    TestLoop ramp(1000, [](size_t i) { return int16_t(10 * i); });
    mixer.play(ramp.loop, 1.f);
    mix(kSettled);
    mixer.setPaused(true);
    std::vector<int> paused = mix(300);
    EXPECT_TRUE(std::all_of(paused.begin(), paused.end(), [](int s) { return s == 0; }));
    mixer.setPaused(false);
    // The 300 paused frames do not count. There is no modulo here, so kSettled has to stay below
    // the loop's 1000 frames.
    EXPECT_EQ(mix(1).front(), 10 * int(kSettled));
}

TEST_F(Mixer, StopFadesOutToSilence) {
    TestLoop a = constant(10000);
    mixer.play(a.loop, 1.f);
    mix(kSettled);
    std::vector<int> out = across([&] { mixer.stop(); }, kSettled);
    EXPECT_LE(biggestStep(out), 10000 / int(kFadeFrames) + 1);
    std::vector<int> after = mix(100);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int s) { return s == 0; }));
}

TEST_F(Mixer, AddsToWhatIsThereAndClipsRatherThanWrapping) {
    TestLoop loud = constant(30000);
    mixer.play(loud.loop, 1.f);
    mix(kSettled);
    // 10000 + 30000 = 40000 does not fit in 16 bits; wrapped it would be -25536, clipped it is
    // 32767.
    std::vector<int16_t> out(10 * kChannels, 10000);
    mixer.mixInto(out.data(), out.size());
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 32767; }));
}

TEST_F(Mixer, ManyChangesInARowEndOnTheLastLoopAsked) {
    TestLoop a = constant(1000);
    TestLoop b = constant(2000);
    TestLoop c = constant(4000);
    TestLoop d = constant(8000);
    // A tenth of a fade between calls means each new loop arrives while earlier ones are still
    // fading, and b is called back after it was replaced.
    for (TestLoop* loop : {&a, &b, &c, &d, &b}) {
        mixer.play(loop->loop, 1.f);
        mix(kFadeFrames / 10);
    }
    mix(2 * kFadeFrames);
    // Any loop still sounding beside b would add to the 2000.
    EXPECT_EQ(mix(1).front(), 2000);
}

}  // namespace
