/*
 * Turns the public tween calls into nodes of the tween system, and later calls on a handle into
 * changes to the node it names. The factory functions pair a target with a property, and make()
 * creates the node and wraps its id and the system's id in a handle. No start value is read here;
 * playback captures it when it first renders the tween. Setters look the node up on each call, and
 * the timing ones also refuse a tween that sits in a sequence. Delay and loops must therefore be
 * set before a tween is added, while ease and callbacks can still change afterwards.
 */
#include "engine/tween/tween.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/widgets.h"

#include <cmath>

namespace engine::tween {

using detail::HandleAccess;
using detail::Node;
using detail::NodeId;
using detail::Target;
using detail::TweenSystem;

namespace {

// Null when there is no tween system or the tween is gone, which is what turns calls on old
// handles into no-ops.
Node* live(const TweenHandle& h) {
    TweenSystem* sys = TweenSystem::existing();
    return sys ? sys->find(h) : nullptr;
}

/// Timing belongs to the sequence a tween sits in.
Node* timingOf(const TweenHandle& h, const char* what) {
    // The sequence copied the delay and total length when the tween was placed, so a change now
    // would leave the node at odds with its entry. Null covers both a finished and a nested tween,
    // but only the nested one is logged.
    Node* n = live(h);
    if (n && n->parent.valid()) {
        log::warn("Tween: {} of a tween inside a sequence is ignored", what);
        return nullptr;
    }
    return n;
}

double checkedDuration(float duration) {
    // The comparison fails for NaN and negative values, and isfinite turns away infinity. Zero is
    // allowed: playback treats such a tween as over at once and renders it at its end.
    if (duration >= 0.f && std::isfinite(duration)) return duration;
    log::warn("Tween: duration {} is not valid; using 0", duration);
    return 0.0;
}

TweenHandle make(Target target, detail::Property property, float duration) {
    TweenSystem& sys = TweenSystem::current();
    NodeId id =
        sys.create(std::move(target), std::move(property), checkedDuration(duration), kDefaultEase);
    return HandleAccess::make<TweenHandle>(sys.id(), id);
}

TweenHandle onTransform(Transform& t, detail::Property property, float duration) {
    // The property keeps a plain pointer to the transform. Making the transform the target is what
    // guards it, because render checks that the target is alive before it captures or applies.
    return make(Target::of(t), std::move(property), duration);
}

}  // namespace

TweenHandle& TweenHandle::setEase(Ease ease) {
    // Ease is not timing, so this uses live() and also works on a tween inside a sequence. An
    // unknown ease leaves the previous one in place.
    if (Node* n = live(*this)) {
        if (isKnown(ease))
            n->ease = ease;
        else
            log::warn("Tween: unknown ease {} ignored", static_cast<int>(ease));
    }
    return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
    Node* n = timingOf(*this, "the delay");
    if (!n) return *this;
    // A tween counts as started at its first render, which comes after the delay, so the delay can
    // change while it is being waited out. It counts from the tween's start: changing 2 s to 3 s
    // after 1 s leaves 2 s to wait.
    if (n->started) {
        log::warn("Tween: the delay of a tween that has started is ignored");
    } else if (!(seconds >= 0.f) || std::isinf(seconds)) {
        log::warn("Tween: delay {} is not valid; ignored", seconds);
    } else {
        n->delay = seconds;
    }
    return *this;
}

TweenHandle& TweenHandle::setLoops(int loops, LoopType type) {
    Node* n = timingOf(*this, "the loops");
    if (!n) return *this;
    if (loops < -1) {
        log::warn("Tween: loop count {} is not valid; ignored", loops);
        return *this;
    }
    if (type != LoopType::Restart && type != LoopType::Yoyo && type != LoopType::Incremental) {
        log::warn("Tween: unknown loop type {}; restarting", static_cast<int>(type));
        type = LoopType::Restart;
    }
    // A stored 0 would make the total span 0 and end the tween at its first step after the delay.
    n->loops = loops == 0 ? 1 : loops;
    n->loopType = type;
    return *this;
}

TweenHandle& TweenHandle::setRealtime(bool realtime) {
    if (timingOf(*this, "the clock"))
        TweenSystem::existing()->setRealtime(HandleAccess::id(*this), realtime);
    return *this;
}

TweenHandle& TweenHandle::setAsleep(bool asleep) {
    if (timingOf(*this, "sleep"))
        TweenSystem::existing()->setAsleep(HandleAccess::id(*this), asleep);
    return *this;
}

bool TweenHandle::asleep() const {
    const Node* n = live(*this);
    return n && n->asleep;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    // There is one slot per event, so a second call replaces the first callback.
    if (Node* n = live(*this)) n->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::onUpdate(std::function<void()> fn) {
    // May be called from within the running callback: callNow empties the slot for the run and
    // puts the old function back only if the slot is still empty, so the new one stays.
    if (Node* n = live(*this)) n->onUpdate = std::move(fn);
    return *this;
}

void TweenHandle::kill(bool complete) {
    if (TweenSystem* sys = TweenSystem::existing(); sys && sys->find(*this))
        sys->kill(HandleAccess::id(*this), complete);
}

bool TweenHandle::active() const {
    return live(*this) != nullptr;
}

TweenHandle moveTo(Transform& t, Vec3 worldTarget, float duration) {
    // The start position is left at its default until capture() fills it in. A second move
    // appended to a sequence thus starts from where the first one left the transform.
    return onTransform(
        t, detail::TransformVec3{&t, detail::Vec3Channel::WorldPosition, worldTarget}, duration);
}

TweenHandle moveLocal(Transform& t, Vec3 localTarget, float duration) {
    return onTransform(
        t, detail::TransformVec3{&t, detail::Vec3Channel::LocalPosition, localTarget}, duration);
}

TweenHandle moveLocalX(Transform& t, float x, float duration) {
    return onTransform(t, detail::TransformAxis{&t, 0, x}, duration);
}

TweenHandle moveLocalY(Transform& t, float y, float duration) {
    return onTransform(t, detail::TransformAxis{&t, 1, y}, duration);
}

TweenHandle moveLocalZ(Transform& t, float z, float duration) {
    return onTransform(t, detail::TransformAxis{&t, 2, z}, duration);
}

TweenHandle rotateTo(Transform& t, Vec3 eulerDegrees, float duration, RotateMode mode) {
    // The false selects world rotation; rotateLocal passes true.
    return onTransform(t, detail::TransformRotation{&t, false, mode, eulerDegrees}, duration);
}

TweenHandle rotateLocal(Transform& t, Vec3 eulerDegrees, float duration, RotateMode mode) {
    return onTransform(t, detail::TransformRotation{&t, true, mode, eulerDegrees}, duration);
}

TweenHandle scaleTo(Transform& t, Vec3 scale, float duration) {
    return onTransform(t, detail::TransformVec3{&t, detail::Vec3Channel::LocalScale, scale},
                       duration);
}

TweenHandle scaleTo(Transform& t, float uniform, float duration) {
    return scaleTo(t, Vec3(uniform), duration);
}

TweenHandle jumpLocal(Transform& t, Vec3 localEnd, float jumpPower, int numJumps, float duration) {
    if (numJumps < 1) {
        log::warn("Tween: {} jumps is not valid; jumping once", numJumps);
        numJumps = 1;
    }
    return onTransform(t, detail::TransformJump{&t, localEnd, jumpPower, numJumps}, duration);
}

TweenHandle fade(ui::CanvasGroup& group, float alpha, float duration) {
    // The tween writes straight into the group's field, so the group itself must be the target:
    // its destruction stops the tween before the next write.
    return make(Target::of(group), detail::FloatField{&group.alpha, alpha}, duration);
}

TweenHandle colorTo(Object& owner, std::function<Color()> get, std::function<void(Color)> set,
                    Color end, float duration) {
    // Checked up front because capture() calls the getter without a test, and calling an empty
    // std::function throws. The empty handle returned can still be chained, with no effect.
    if (!get || !set) {
        log::warn("Tween: a colour tween needs both a getter and a setter");
        return {};
    }
    return make(Target::of(owner), detail::ColorAccessor{std::move(get), std::move(set), end},
                duration);
}

TweenHandle floatTo(Object& owner, std::function<float()> get, std::function<void(float)> set,
                    float end, float duration) {
    if (!get || !set) {
        log::warn("Tween: a float tween needs both a getter and a setter");
        return {};
    }
    // The owner only decides how long the tween lives. Other objects that the getter and setter
    // use are not watched and must outlive the tween.
    return make(Target::of(owner), detail::FloatAccessor{std::move(get), std::move(set), end},
                duration);
}

TweenHandle value(float from, float to, float duration, std::function<void(float)> onStep) {
    // With no target the tween counts as always alive, so whatever onStep refers to must last
    // until the tween finishes or is killed.
    return make({}, detail::FloatValue{from, to, std::move(onStep)}, duration);
}

TweenHandle delayedCall(float delay, std::function<void()> fn, bool realtime) {
    if (!(delay >= 0.f) || std::isinf(delay)) {
        log::warn("Tween: delayed call after {} s is not valid; calling at the next step", delay);
        delay = 0.f;
    }
    // The wait is the tween's duration, not its delay. With 2 s, the steps apply a property that
    // does nothing until 2 s have passed, and then onComplete runs fn. Appended to a sequence, the
    // call therefore takes up 2 s as its span.
    TweenHandle h = make({}, detail::NoProperty{}, delay);
    h.setEase(Ease::Linear).setRealtime(realtime).onComplete(std::move(fn));
    return h;
}

SequenceHandle sequence() {
    TweenSystem& sys = TweenSystem::current();
    return HandleAccess::make<SequenceHandle>(sys.id(), sys.createSequence());
}

void reserve(size_t spare) {
    TweenSystem::current().reserve(spare);
}

int killAll(const Object& target, bool complete) {
    TweenSystem* sys = TweenSystem::existing();
    // Without a tween system there is nothing to kill, so the count is 0.
    return sys ? sys->killAll(target, complete) : 0;
}

}  // namespace engine::tween
