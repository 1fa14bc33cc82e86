#pragma once
// Tweens: values that move from where they are to a target over time, with an ease, a delay,
// loops and callbacks; sequences that chain them on one timeline; and delayed calls.
//
// Every tween is stepped once per frame in the engine's tween stage, on game time (stopped by
// a time scale of 0) unless set to real time. A tween created during a frame gets its first
// step in that frame's tween stage (one made from a tween callback waits for the next frame),
// and reads its start value when it starts, after its delay. A tween whose target (or owner)
// is destroyed stops without touching it and calls nothing.
//
//   auto s = tween::sequence();
//   s.append(tween::moveLocal(t, b, 1.f).setEase(Ease::Linear).setDelay(0.5f))
//    .append(tween::moveLocal(t, a, 1.f).setEase(Ease::Linear).setDelay(0.5f))
//    .setLoops(-1);

#include "engine/math.h"
#include "engine/tween/ease.h"

#include <cstdint>
#include <functional>

namespace engine {
class Object;
class Transform;
namespace ui {
class CanvasGroup;
}
}  // namespace engine

namespace engine::tween {

namespace detail {
struct HandleAccess;
}

/// What a tween does at the end of each loop: start over, run back, or go on from its end.
enum class LoopType { Restart, Yoyo, Incremental };
ENGINE_ENUM_NAMES(LoopType, "Restart", "Yoyo", "Incremental")

/// Fast turns the shortest way; FastBeyond360 moves the Euler angles numerically, so a turn
/// to (0, 720, 0) spins twice.
enum class RotateMode { Fast, FastBeyond360 };
ENGINE_ENUM_NAMES(RotateMode, "Fast", "FastBeyond360")

/// Weak, cheap to copy; every call on a finished (or empty) tween is a no-op. The timing
/// setters (delay, loops, real time) have no effect on a tween inside a sequence, whose
/// timeline decides.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle& setEase(Ease ease);
    /// Once, before the first loop; no effect once the tween has started.
    TweenHandle& setDelay(float seconds);
    /// -1 loops forever; 0 counts as 1.
    TweenHandle& setLoops(int loops, LoopType type = LoopType::Restart);
    /// Advance on real time, ignoring the time scale.
    TweenHandle& setRealtime(bool realtime = true);
    /// A sleeping tween is not stepped: what it moves stays where it is and nothing is called.
    /// Woken, it takes up its timeline where the time passed meanwhile has brought it, in one
    /// step, as after one long frame: a loop wakes exactly as it would be had it run all along.
    /// No effect on a tween inside a sequence.
    TweenHandle& setAsleep(bool asleep = true);
    bool asleep() const;
    /// After the last loop (for a tween inside a sequence: each time the timeline passes its
    /// end going forwards).
    TweenHandle& onComplete(std::function<void()> fn);
    /// After every step that moves it (not while it waits out its delay).
    TweenHandle& onUpdate(std::function<void()> fn);
    /// Stops the tween. With `complete` it first jumps to the end (the end of the current
    /// loop when it loops forever) and runs onComplete; otherwise nothing more is called.
    void kill(bool complete = false);
    bool active() const;
    explicit operator bool() const { return active(); }

protected:
    friend struct detail::HandleAccess;
    uint32_t system_ = 0;
    uint32_t index_ = UINT32_MAX;
    uint32_t generation_ = 0;
};

/// A timeline of tweens, intervals and callbacks, played as one tween: its ease applies to the
/// whole timeline (each tween inside keeps its own), and its loops replay the whole timeline.
/// Pieces go in before the sequence or the tween added has had its first step (build it in
/// one go); a tween's delay takes room on the timeline in front of it. A sequence loops
/// forever only at the top: a nested tween that asks to is played once. Any target in
/// it being destroyed stops the whole sequence; killAll stops only the tweens it names.
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;

    /// After everything so far.
    SequenceHandle& append(TweenHandle t);
    /// Alongside the last appended (or inserted) piece.
    SequenceHandle& join(TweenHandle t);
    /// At `at` seconds from the start of the timeline.
    SequenceHandle& insert(float at, TweenHandle t);
    SequenceHandle& appendInterval(float seconds);
    SequenceHandle& appendCallback(std::function<void()> fn);

    SequenceHandle& setEase(Ease ease);
    SequenceHandle& setDelay(float seconds);
    SequenceHandle& setLoops(int loops, LoopType type = LoopType::Restart);
    SequenceHandle& setRealtime(bool realtime = true);
    SequenceHandle& setAsleep(bool asleep = true);
    SequenceHandle& onComplete(std::function<void()> fn);
    SequenceHandle& onUpdate(std::function<void()> fn);

private:
    friend struct detail::HandleAccess;
};

TweenHandle moveTo(Transform& t, Vec3 worldTarget, float duration);
TweenHandle moveLocal(Transform& t, Vec3 localTarget, float duration);
/// One axis of the local position; the other axes stay free for other tweens.
TweenHandle moveLocalX(Transform& t, float x, float duration);
TweenHandle moveLocalY(Transform& t, float y, float duration);
TweenHandle moveLocalZ(Transform& t, float z, float duration);
TweenHandle rotateTo(Transform& t, Vec3 eulerDegrees, float duration,
                     RotateMode mode = RotateMode::Fast);
TweenHandle rotateLocal(Transform& t, Vec3 eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Fast);
TweenHandle scaleTo(Transform& t, Vec3 scale, float duration);
TweenHandle scaleTo(Transform& t, float uniform, float duration);
/// Moves the local position to `localEnd` while the height rises and falls `numJumps`
/// times, each peak `jumpPower` above the straight path. The ease shapes the straight path;
/// the jumps are spread evenly over the duration.
TweenHandle jumpLocal(Transform& t, Vec3 localEnd, float jumpPower, int numJumps, float duration);
TweenHandle fade(ui::CanvasGroup& group, float alpha, float duration);
/// Tweens a value reached through `get` and `set`; stops when `owner` is destroyed.
TweenHandle colorTo(Object& owner, std::function<Color()> get, std::function<void(Color)> set,
                    Color end, float duration);
TweenHandle floatTo(Object& owner, std::function<float()> get, std::function<void(float)> set,
                    float end, float duration);
/// A value from `from` to `to`, handed to `onStep` at every step.
TweenHandle value(float from, float to, float duration, std::function<void(float)> onStep);
/// Calls `fn` once after `delay` seconds of game time (of real time with `realtime`).
TweenHandle delayedCall(float delay, std::function<void()> fn, bool realtime = false);
SequenceHandle sequence();
/// Makes room for `spare` more tweens alive at once than there are now, so that starting
/// them later (in play) allocates nothing.
void reserve(size_t spare);
/// Kills every tween of that object, the tweens of its transform and components included:
/// pass the object, its transform or one of its components. Returns how many were killed.
int killAll(const Object& target, bool complete = false);

}  // namespace engine::tween
