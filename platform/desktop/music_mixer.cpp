/*
 * Mixes up to three music loops into the device's buffer, each with its own fade, under one shared
 * volume. The control calls only set targets under the mutex; mixInto moves the fades and the
 * volume towards them frame by frame, then frees the voices that have faded out.
 */
#include "platform/desktop/music_mixer.h"

#include <algorithm>

namespace platform::desktop {

namespace {

constexpr int kMostChannels = 8;

// Moves by at most `step` and lands exactly on the target, so a finished fade really reaches 0.
float ramp(float value, float target, float step) {
    return value + std::clamp(target - value, -step, step);
}

}  // namespace

// Steps are per frame: at 48000 Hz a cross-fade takes 24000 frames and a full volume change 2400.
MusicMixer::MusicMixer(int sampleRate, int channels)
    : channels_(std::clamp(channels, 1, kMostChannels)),
      fadeStep_(1.f / (kCrossFadeSeconds * float(sampleRate))),
      volumeStep_(1.f / (kVolumeRampSeconds * float(sampleRate))) {}

MusicMixer::Voice* MusicMixer::voiceFor(const MusicLoop& loop) {
    for (Voice& v : voices_)
        if (v.loop == &loop) return &v;
    // Never null at the end: at most one of the three voices is current.
    Voice* chosen = nullptr;
    for (Voice& v : voices_) {
        if (!v.loop) return &v;
        // With every voice taken, the quietest of those fading out gives way.
        if (v.loop != current_ && (!chosen || v.fade < chosen->fade)) chosen = &v;
    }
    *chosen = Voice{};
    return chosen;
}

void MusicMixer::play(const MusicLoop& loop, float volume) {
    std::lock_guard lock(mutex_);
    // Looked up before `current_` changes, so the loop playing until now cannot be the one
    // evicted.
    Voice* v = voiceFor(loop);
    if (!v->loop) *v = Voice{&loop, 0, 0.f};
    current_ = &loop;
    targetVolume_ = std::clamp(volume, 0.f, 1.f);
}

void MusicMixer::setVolume(float volume) {
    std::lock_guard lock(mutex_);
    targetVolume_ = std::clamp(volume, 0.f, 1.f);
}

void MusicMixer::stop() {
    std::lock_guard lock(mutex_);
    current_ = nullptr;
}

void MusicMixer::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

void MusicMixer::mixInto(int16_t* out, size_t samples) {
    std::lock_guard lock(mutex_);
    if (paused_) return;
    const size_t frames = samples / size_t(channels_);
    // Checked once per buffer; `ready` is read before `frames`, which may still be changing until
    // then.
    std::array<bool, kVoices> audible{};
    for (size_t i = 0; i < kVoices; ++i)
        audible[i] = voices_[i].loop && voices_[i].loop->ready.load(std::memory_order_acquire) &&
                     voices_[i].loop->frames > 0;
    // The music before gives way only once the new loop can be heard.
    const bool handOver = !current_ || current_->ready.load(std::memory_order_acquire);

    for (size_t f = 0; f < frames; ++f) {
        volume_ = ramp(volume_, targetVolume_, volumeStep_);
        std::array<float, kMostChannels> sum{};
        for (size_t i = 0; i < kVoices; ++i) {
            if (!audible[i]) continue;
            Voice& v = voices_[i];
            // While the new loop loads, the others aim at their own fade and so hold still.
            float target = v.loop == current_ ? 1.f : handOver ? 0.f : v.fade;
            v.fade = ramp(v.fade, target, fadeStep_);
            const float gain = v.fade * volume_;
            const int16_t* in = v.loop->samples + v.position * size_t(channels_);
            for (int c = 0; c < channels_; ++c) sum[size_t(c)] += float(in[c]) * gain;
            if (++v.position == v.loop->frames) v.position = 0;
        }
        int16_t* o = out + f * size_t(channels_);
        for (int c = 0; c < channels_; ++c)
            o[c] = int16_t(std::clamp(float(o[c]) + sum[size_t(c)], -32768.f, 32767.f));
    }
    // The current voice stays even at fade 0, since it may still be waiting for its samples.
    for (Voice& v : voices_)
        if (v.loop && v.loop != current_ && v.fade <= 0.f) v = Voice{};
}

}  // namespace platform::desktop
