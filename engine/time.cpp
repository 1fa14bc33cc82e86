/*
 * Advances the scaled, real and smoothed clocks by one frame and works out how many fixed steps
 * are due.
 */
#include "engine/time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kMaxFixedStepsPerFrame = 8;
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

int Time::beginFrame(float realSeconds) {
    realSeconds = std::max(realSeconds, 0.f);
    unscaledDeltaTime_ = realSeconds;
    smoothedReal_ =
        frameCount_ == 0 ? realSeconds : smoothedReal_ + (realSeconds - smoothedReal_) * 0.2f;
    deltaTime_ = realSeconds * timeScale_;
    smoothDeltaTime_ = smoothedReal_ * timeScale_;
    time_ += deltaTime_;
    realTime_ += realSeconds;
    ++frameCount_;

    fixedAccumulator_ += deltaTime_;
    int steps = static_cast<int>(std::floor(fixedAccumulator_ / fixedDeltaTime_ + kTimeEpsilon));
    fixedAccumulator_ = std::max(0.0, fixedAccumulator_ - steps * double(fixedDeltaTime_));
    // The accumulator has already given up every step, so the excess is dropped: 1 s of scaled
    // time at 0.02 s runs 8 of 50.
    return std::min(steps, kMaxFixedStepsPerFrame);
}

}  // namespace engine
