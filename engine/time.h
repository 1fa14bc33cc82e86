#pragma once
// The engine's clocks. Each frame the backend reports how much real time passed; the scaled
// clock follows the time scale, the smoothed one evens out the real frame time (and is then
// scaled), and real time ignores the time scale. Headless runs report exactly 1/60 s a frame.

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kHeadlessFrame = 1.f / 60.f;
    static constexpr float kDefaultFixedStep = 0.02f;

    /// Scaled time of the last frame (0 at a time scale of 0).
    float deltaTime() const { return deltaTime_; }
    /// Smoothed frame time, scaled.
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    /// Real time of the last frame, whatever the time scale.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled seconds since start-up.
    double time() const { return time_; }
    /// Real seconds since start-up.
    double realtimeSinceStartup() const { return realTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0.f ? 0.f : s; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0.f ? s : kDefaultFixedStep; }
    int64_t frameCount() const { return frameCount_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    /// Starts a frame that took `realSeconds`; returns the number of fixed steps to run.
    int beginFrame(float realSeconds);

private:
    float deltaTime_ = 0.f;
    float smoothDeltaTime_ = 0.f;
    float smoothedReal_ = 0.f;
    float unscaledDeltaTime_ = 0.f;
    double time_ = 0.0;
    double realTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    float timeScale_ = 1.f;
    float fixedDeltaTime_ = kDefaultFixedStep;
    int64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
};

}  // namespace engine
