#pragma once
// The pause of a run, for desktop play: Escape, the pause key (P unless rebound), the
// gamepad's start button, the HUD's pause button and the window going to the background open
// the overlay "Pause", which holds game time and sounds until the player resumes, restarts
// the level or goes home. It sits beside the run's states: the run stays in its state while
// it is paused. Lives in the gameplay scene, and hands the player's key choices to the input
// when a run is set up.

#include "engine/engine.h"

class PauseControl : public engine::Component {
public:
    static constexpr const char* kOverlayScene = "Pause";

    /// The pause control of the live run, if any.
    static PauseControl* Current();

    bool Paused() const { return paused_; }
    /// Stops game time and sounds and opens the overlay; only while the run is being played.
    void Pause();
    /// Closes the overlay; game time and sounds go on where they stopped.
    void Resume();
    /// Leaves the run for a fresh one of the same level, which starts at once.
    void Restart();
    /// Leaves the run for the home screen.
    void Home();

    void visitHandlers(engine::HandlerVisitor& v) override;

protected:
    void onCreate() override;
    void onFrame() override;
    void onLateFrame() override;
    void onPause(bool paused) override;
    void onDestroy() override;

private:
    static bool CanPause();
    static bool PausePressed();
    void HoldTime();
    void Leave();
    void ReleaseSounds();
    void StartIfRestarted();

    bool paused_ = false;
    bool leaving_ = false;
    /// The time scale to go on with when the player resumes.
    float timeScale_ = 1.f;
    /// A restart asked for: the next run starts once its home screen is up.
    inline static bool startNextRun_ = false;
};
