#pragma once
// The record kept for every tween, sequence and delayed call while it lives.

#include "engine/tween/ease.h"
#include "engine/tween/properties.h"
#include "engine/tween/tween.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::tween::detail {

/// Slot and generation: an id goes stale when its slot is reused.
struct NodeId {
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t index = kNone;
    uint32_t generation = 0;
    bool valid() const { return index != kNone; }
};

/// One piece of a sequence's timeline: a nested tween or a callback.
struct Entry {
    double at = 0.0;    // seconds from the start of the timeline
    double span = 0.0;  // all loops of the nested tween; 0 for a callback
    NodeId tween;
    std::function<void()> callback;
};

struct Node {
    uint32_t generation = 0;
    bool used = false;
    /// Killed or finished; the slot is freed after the tween stage.
    bool dead = false;
    bool isSequence = false;
    /// Start values read (the delay is over).
    bool started = false;
    /// Has been stepped or placed in a sequence: its timing is fixed.
    bool stepped = false;
    bool realtime = false;
    /// Not stepped until woken (see TweenHandle::setAsleep).
    bool asleep = false;
    /// In the list of tweens the stage steps (or about to join it).
    bool listed = false;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1 forever
    double delay = 0.0;
    double duration = 0.0;   // one loop; for a sequence, its timeline
    /// The clock (game or real, as the tween runs on) when it was made: the time since,
    /// delay included, is that clock's advance.
    double clockAtStart = 0.0;
    uint32_t sleepIndex = 0;  // its place among the sleeping tweens
    double lastLocal = 0.0;  // time after the delay at the last render
    int lastIncrements = 0;
    NodeId parent;
    Target target;
    Property property;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // Sequences: the timeline sorted by start, the place `join` uses, and the playhead.
    std::vector<Entry> entries;
    double lastInsertAt = 0.0;
    int loop = 0;
    double raw = 0.0;       // time within the current loop, before the ease
    double playhead = 0.0;  // where that puts the timeline, after the ease
    bool atLoopStart = true;
};

}  // namespace engine::tween::detail
