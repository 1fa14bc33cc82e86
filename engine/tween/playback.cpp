// Moving tweens along their timelines: delays, loops, eases, and the playhead of sequences.

#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>

namespace engine::tween::detail {

namespace {

// Slack for times summed from float frame steps, so that 30 frames of 1/60 s make 0.5 s.
constexpr double kEps = 1e-6;
// A step that crosses more loops than this skips the ones in between.
constexpr int kMaxLoopsPerStep = 100;

struct LoopPoint {
    int loop;
    double position;  // within the loop, in [0, duration]
};

/// All loops; a zero-length tween is over at once, however it loops.
double spanOf(const Node& n) {
    if (n.duration <= 0.0) return 0.0;
    return n.loops < 0 ? HUGE_VAL : n.duration * n.loops;
}

LoopPoint loopAt(const Node& n, double local) {
    if (n.duration <= 0.0) return {std::max(n.loops, 1) - 1, 0.0};
    if (n.loops > 0 && local + kEps >= n.duration * n.loops) return {n.loops - 1, n.duration};
    if (n.loops == 1) return {0, std::max(local, 0.0)};
    int loop = static_cast<int>((local + kEps) / n.duration);  // not negative: truncation floors
    return {loop, std::clamp(local - loop * n.duration, 0.0, n.duration)};
}

/// Changes a whole pass of `n` adds: what nested tweens carry over per loop of an
/// incremental sequence around them.
int changesPerPass(const Node& n) {
    switch (n.loopType) {
        case LoopType::Restart:
            return 1;
        case LoopType::Yoyo:
            return n.loops % 2 == 1 ? 1 : 0;
        case LoopType::Incremental:
            return std::max(n.loops, 1);
    }
    return 1;
}

bool runsBackwards(const Node& n, int loop) {
    return n.loopType == LoopType::Yoyo && loop % 2 == 1;
}

/// Where the playhead of sequence `s` stands on its timeline for a raw loop position.
double timelineAt(const Node& s, double raw) {
    if (s.duration <= 0.0) return 0.0;
    double t = raw / s.duration;
    if (runsBackwards(s, s.loop)) t = 1.0 - t;
    double eased = evaluate(s.ease, static_cast<float>(t)) * s.duration;
    return std::clamp(eased, 0.0, s.duration);
}

}  // namespace

void TweenSystem::callNow(NodeId id, std::function<void()> Node::*callback) {
    Node& n = node(id);
    auto fn = std::move(n.*callback);
    n.*callback = nullptr;
    fn();
    // The slot is not reused before the end of the stage; put the callback back unless it
    // was replaced meanwhile.
    Node& after = node(id);
    if (after.generation == id.generation && !(after.*callback)) after.*callback = std::move(fn);
}

bool TweenSystem::targetsAlive(NodeId id) {
    Node& n = node(id);
    if (!n.target.alive()) return false;
    for (const Entry& e : n.entries) {
        const Node* child = find(e.tween);
        if (child && !(child->isSequence ? targetsAlive(e.tween) : child->target.alive()))
            return false;
    }
    return true;
}

void TweenSystem::advance(NodeId id) {
    Node& n = node(id);
    // A sequence stops as soon as any target in it is gone, before its callbacks can run.
    if (!n.target.alive() || (n.isSequence && !targetsAlive(id))) {
        markDead(id);
        return;
    }
    n.stepped = true;
    const double elapsed = clock(n.realtime) - n.clockAtStart;
    if (elapsed + kEps < n.delay) return;
    double local = std::max(0.0, elapsed - n.delay);
    const bool finished = local + kEps >= spanOf(n);
    if (finished) local = spanOf(n);
    render(id, local, 0);
    if (!find(id)) return;
    call(id, &Node::onUpdate);
    if (finished && find(id)) finish(id);
}

void TweenSystem::finish(NodeId id) {
    markDead(id);
    call(id, &Node::onComplete);
}

void TweenSystem::render(NodeId id, double local, int increments) {
    Node& n = node(id);
    if (!n.target.alive()) {
        // A nested tween's target is gone: its sequence cannot go on safely.
        markDead(rootOf(id));
        return;
    }
    n.lastLocal = local;
    n.lastIncrements = increments;
    if (n.isSequence) {
        n.stepped = true;  // its timeline must not change while it plays
        if (!n.started) {
            n.started = true;
            n.loop = 0;
            n.raw = 0.0;
            n.playhead = 0.0;
            n.atLoopStart = true;
        }
        moveSequence(id, local, increments);
        return;
    }
    if (!n.started) {
        n.started = true;
        std::visit([](auto& p) { p.capture(); }, n.property);
        if (!find(id)) return;  // a getter killed it
    }
    LoopPoint at = loopAt(n, local);
    double t = n.duration > 0.0 ? at.position / n.duration : 1.0;
    if (runsBackwards(n, at.loop)) t = 1.0 - t;
    Progress p;
    p.linear = static_cast<float>(t);
    p.eased = evaluate(n.ease, p.linear);
    p.increments =
        increments * changesPerPass(n) + (n.loopType == LoopType::Incremental ? at.loop : 0);
    std::visit([&p](auto& prop) { prop.apply(p); }, n.property);
}

void TweenSystem::moveSequence(NodeId id, double local, int increments) {
    LoopPoint to = loopAt(node(id), local);
    int crossed = 0;
    while (node(id).loop != to.loop) {
        Node& s = node(id);
        const bool forward = s.loop < to.loop;
        if (++crossed > kMaxLoopsPerStep) {
            s.loop = to.loop;
            s.raw = forward ? 0.0 : s.duration;
            s.playhead = timelineAt(s, s.raw);
            s.atLoopStart = true;
            break;
        }
        moveWithinLoop(id, forward ? s.duration : 0.0, increments);
        if (!find(id)) return;
        Node& again = node(id);
        if (again.loopType == LoopType::Restart) {
            // Start over: put every nested tween back where this loop leaves it, quietly.
            double edge = forward ? again.duration : 0.0;
            moveEntries(id, edge, again.duration - edge, false, increments, true);
            if (!find(id)) return;
        }
        again.loop += forward ? 1 : -1;
        again.raw = forward ? 0.0 : again.duration;
        again.playhead = timelineAt(again, again.raw);
        again.atLoopStart = true;
    }
    moveWithinLoop(id, to.position, increments);
}

void TweenSystem::moveWithinLoop(NodeId id, double toRaw, int increments) {
    Node& s = node(id);
    const bool includeFrom = s.atLoopStart && (s.loopType != LoopType::Yoyo || s.loop == 0);
    const double from = s.playhead;
    const double to = timelineAt(s, toRaw);
    // Moved before anything nested runs, so that a callback that completes or restarts the
    // sequence starts from here.
    s.raw = toRaw;
    s.playhead = to;
    s.atLoopStart = false;
    int nested =
        increments * changesPerPass(s) + (s.loopType == LoopType::Incremental ? s.loop : 0);
    moveEntries(id, from, to, includeFrom, nested, false);
}

void TweenSystem::moveEntries(NodeId id, double from, double to, bool includeFrom, int increments,
                              bool silent) {
    const bool forward = to >= from;
    const double lo = std::min(from, to);
    const double hi = std::max(from, to);
    // The timeline is fixed once the sequence plays, so entries stay where they are.
    const size_t count = node(id).entries.size();
    for (size_t k = 0; k < count; ++k) {
        const Entry& e = node(id).entries[forward ? k : count - 1 - k];
        const double a = e.at;
        const double b = e.at + e.span;
        bool touched;
        if (forward)
            touched = a <= hi + kEps && (b > lo + kEps || (includeFrom && b >= lo - kEps));
        else
            touched = b >= lo - kEps && (a < hi - kEps || (includeFrom && a <= hi + kEps));
        if (!touched) continue;
        if (!e.tween.valid()) {
            if (!silent && e.callback) e.callback();
            if (!find(id)) return;
            continue;
        }
        NodeId child = e.tween;
        if (!find(child)) continue;  // killed on its own
        render(child, std::clamp(to - a, 0.0, e.span), increments);
        if (!find(id)) return;
        if (silent || !find(child)) continue;
        call(child, &Node::onUpdate);
        if (!find(id)) return;
        const bool reachedEnd = forward && b <= hi + kEps && (b > lo + kEps || includeFrom);
        if (reachedEnd && find(child)) call(child, &Node::onComplete);
        if (!find(id)) return;
    }
}

}  // namespace engine::tween::detail
