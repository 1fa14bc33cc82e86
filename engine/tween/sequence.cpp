// Building sequences: where each piece goes on the timeline.

#include "engine/log.h"
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

namespace detail {

namespace {

/// Keeps the timeline sorted by start; pieces that start together keep the order they came in.
void insertSorted(std::vector<Entry>& entries, Entry e) {
    // Searching for the first entry that starts strictly later puts a piece behind those with the
    // same start: with starts 0, 1, 1, 2, a new piece at 1 goes in at index 3. Playback walks this
    // vector in order when going forwards, so of two tweens that write the same value at one
    // instant, the later added has the last word.
    auto at = std::upper_bound(entries.begin(), entries.end(), e.at,
                               [](double t, const Entry& x) { return t < x.at; });
    entries.insert(at, std::move(e));
}

/// The sequence, when pieces may still be added to it.
Node* openSequence(TweenSystem& sys, NodeId id) {
    Node* s = sys.find(id);
    if (!s) return nullptr;
    // The first step marks a sequence as stepped even while it still waits out its delay, so a
    // delayed sequence is closed too. A nested one is closed because its parent has copied its
    // length into an entry, and later growth would not reach that copy.
    if (s->stepped || s->parent.valid()) {
        log::warn("Tween sequence: nothing can be added once it has started or been nested");
        return nullptr;
    }
    return s;
}

}  // namespace

void TweenSystem::place(NodeId sequence, NodeId child, Placement where, double at) {
    Node* s = openSequence(*this, sequence);
    if (!s) return;
    Node* c = find(child);
    if (!c) {
        log::warn("Tween sequence: the tween to add has already finished");
        return;
    }
    if (c->stepped || c->parent.valid()) {
        log::warn("Tween sequence: a tween that has started or sits in a sequence cannot be added");
        return;
    }
    // Both nodes are alive here, so comparing slot indices is enough. A longer cycle cannot get
    // this far: if the child already held this sequence, the sequence would have a parent and
    // openSequence would have refused it.
    for (NodeId up = sequence; up.valid(); up = node(up).parent) {
        if (up.index == child.index) {
            log::warn("Tween sequence: a sequence cannot contain itself");
            return;
        }
    }
    // The span below is duration times loops, so a count of -1 would give a negative length.
    if (c->loops < 0) {
        log::warn("Tween sequence: a nested tween cannot loop forever; it plays once");
        c->loops = 1;
    }
    // Written as a negated comparison so that NaN is caught along with negative times.
    if (!(at >= 0.0)) {
        log::warn("Tween sequence: insert time {} is not valid; using 0", at);
        at = 0.0;
    }
    switch (where) {
        case Placement::Append:
            at = s->duration;
            break;
        case Placement::Join:
            // This is the start of the last piece before its own delay is added. On an empty
            // timeline, append a 1 s tween with a 0.5 s delay: it runs from 0.5 to 1.5, yet a
            // tween joined to it without a delay starts at 0.
            at = s->lastInsertAt;
            break;
        case Placement::Insert:
            break;
    }
    Entry e;
    // The child's delay turns into a gap on the timeline, and render gets the child's time
    // measured from the end of that gap.
    e.at = at + c->delay;
    e.span = c->duration * c->loops;
    e.tween = child;
    // From here the entry holds copies of the child's delay and total length, so the child is
    // closed to timing changes and cannot be placed a second time.
    c->parent = sequence;
    c->stepped = true;
    // An inserted piece may end before the current end: at 1 s for 1 s on a 3 s timeline, the
    // length stays 3 and the next append goes in at 3.
    s->duration = std::max(s->duration, e.at + e.span);
    s->lastInsertAt = at;
    insertSorted(s->entries, std::move(e));
}

void TweenSystem::appendInterval(NodeId sequence, double seconds) {
    Node* s = openSequence(*this, sequence);
    if (!s) return;
    if (!(seconds >= 0.0) || std::isinf(seconds)) {
        log::warn("Tween sequence: interval {} is not valid; ignored", seconds);
        return;
    }
    // An interval counts as a piece for join, though it has no entry. After a 1 s interval on a 2
    // s timeline, a join starts at 2 and an append at 3.
    s->lastInsertAt = s->duration;
    s->duration += seconds;
}

void TweenSystem::appendCallback(NodeId sequence, std::function<void()> fn) {
    Node* s = openSequence(*this, sequence);
    if (!s) return;
    if (!fn) {
        log::warn("Tween sequence: empty callback ignored");
        return;
    }
    // The tween id stays unset, which is how moveEntries tells a callback from a tween. The
    // timeline does not grow, so a tween appended next starts at the same instant but is sorted
    // behind the callback.
    Entry e;
    e.at = s->duration;
    e.callback = std::move(fn);
    s->lastInsertAt = e.at;
    insertSorted(s->entries, std::move(e));
}

}  // namespace detail

using detail::HandleAccess;
using detail::TweenSystem;

namespace {

void placeIn(const SequenceHandle& s, const TweenHandle& t, TweenSystem::Placement where,
             double at = 0.0) {
    TweenSystem* sys = TweenSystem::existing();
    // A finished sequence is passed over silently, like other calls on a finished handle, while a
    // finished tween to add is logged.
    if (!sys || !sys->find(s)) return;
    if (!sys->find(t)) {
        log::warn("Tween sequence: the tween to add has already finished");
        return;
    }
    sys->place(HandleAccess::id(s), HandleAccess::id(t), where, at);
}

}  // namespace

SequenceHandle& SequenceHandle::append(TweenHandle t) {
    placeIn(*this, t, TweenSystem::Placement::Append);
    return *this;
}

SequenceHandle& SequenceHandle::join(TweenHandle t) {
    placeIn(*this, t, TweenSystem::Placement::Join);
    return *this;
}

SequenceHandle& SequenceHandle::insert(float at, TweenHandle t) {
    placeIn(*this, t, TweenSystem::Placement::Insert, at);
    return *this;
}

SequenceHandle& SequenceHandle::appendInterval(float seconds) {
    if (TweenSystem* sys = TweenSystem::existing(); sys && sys->find(*this))
        sys->appendInterval(HandleAccess::id(*this), seconds);
    return *this;
}

SequenceHandle& SequenceHandle::appendCallback(std::function<void()> fn) {
    if (TweenSystem* sys = TweenSystem::existing(); sys && sys->find(*this))
        sys->appendCallback(HandleAccess::id(*this), std::move(fn));
    return *this;
}

// This setter and those below do the work of the base class but return the sequence type, so that
// a chain can go on with append or join after them.
SequenceHandle& SequenceHandle::setEase(Ease ease) {
    TweenHandle::setEase(ease);
    return *this;
}

SequenceHandle& SequenceHandle::setDelay(float seconds) {
    TweenHandle::setDelay(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::setLoops(int loops, LoopType type) {
    TweenHandle::setLoops(loops, type);
    return *this;
}

SequenceHandle& SequenceHandle::setRealtime(bool realtime) {
    TweenHandle::setRealtime(realtime);
    return *this;
}

SequenceHandle& SequenceHandle::setAsleep(bool asleep) {
    TweenHandle::setAsleep(asleep);
    return *this;
}

SequenceHandle& SequenceHandle::onComplete(std::function<void()> fn) {
    TweenHandle::onComplete(std::move(fn));
    return *this;
}

SequenceHandle& SequenceHandle::onUpdate(std::function<void()> fn) {
    TweenHandle::onUpdate(std::move(fn));
    return *this;
}

}  // namespace engine::tween
