/*
 * Hands out tween records from a growing pool, steps the listed ones once per frame and recycles
 * those that ended. A new id goes on the running list, or on the incoming one while a step is
 * under way, so the list being walked does not grow. Killing marks a record and its children dead;
 * the end of a step frees the slot and raises its generation, so old ids stop matching. The listed
 * flag, shared by sleeping, waking and tidying, keeps an id from being listed twice.
 */
#include "engine/tween/tween_system.h"

#include "engine/engine.h"

#include <algorithm>
#include <cmath>

namespace engine::tween::detail {

namespace {

// One system per engine; the engine's teardown drops it, so a new engine starts with none.
std::unique_ptr<TweenSystem> gSystem;
// Outlives each system, so a handle kept from an earlier engine carries a different id and find
// turns it down.
uint32_t gLastSystemId = 0;

constexpr size_t kReserved = 1024;
// Sleeping tweens looked at per stage for objects that are gone.
constexpr size_t kSleepersSweptPerStep = 2;

}  // namespace

TweenSystem::TweenSystem(const Time& time) : time_(time), id_(++gLastSystemId) {
    running_.reserve(kReserved);
    incoming_.reserve(kReserved);
    dead_.reserve(kReserved);
    scratch_.reserve(kReserved);
    free_.reserve(kReserved);
    sleeping_.reserve(kReserved);
}

TweenSystem& TweenSystem::current() {
    if (!gSystem) {
        Engine& engine = Engine::current();
        gSystem = std::make_unique<TweenSystem>(engine.time());
        engine.addStageHook(Stage::Tweens, [] {
            if (gSystem) gSystem->step();
        });
        engine.addTeardownHook([] { gSystem.reset(); });
    }
    return *gSystem;
}

TweenSystem* TweenSystem::existing() {
    return gSystem.get();
}

void TweenSystem::addChunk() {
    auto base = static_cast<uint32_t>(chunks_.size() * kChunk);
    chunks_.push_back(std::make_unique<Chunk>());
    capacity_ += kChunk;
    for (std::vector<NodeId>* list : {&running_, &incoming_, &dead_, &scratch_, &sleeping_})
        list->reserve(capacity_);
    free_.reserve(capacity_);
    // Pushed from high to low, so the lowest index is handed out first: the second chunk pushes
    // 127 down to 64 and allocate takes 64.
    for (uint32_t i = kChunk; i-- > 0;) free_.push_back(base + i);
}

void TweenSystem::reserve(size_t spare) {
    while (free_.size() < spare) addChunk();
}

NodeId TweenSystem::allocate() {
    if (free_.empty()) addChunk();
    uint32_t index = free_.back();
    free_.pop_back();
    NodeId id{index, 0};
    Node& n = (*chunks_[index / kChunk])[index % kChunk];
    id.generation = n.generation;
    n.used = true;
    return id;
}

NodeId TweenSystem::create(Target target, Property property, double duration, Ease ease) {
    NodeId id = allocate();
    Node& n = node(id);
    n.target = std::move(target);
    n.property = std::move(property);
    n.duration = duration;
    n.ease = ease;
    // Made during the stage, it is first stepped by the next one: its time starts after this
    // stage's step of the clock, as it does for one made later in the frame.
    n.clockAtStart = gameClock_;
    n.listed = true;
    (stepping_ ? incoming_ : running_).push_back(id);
    return id;
}

NodeId TweenSystem::createSequence() {
    NodeId id = create({}, NoProperty{}, 0.0, Ease::Linear);
    node(id).isSequence = true;
    return id;
}

Node* TweenSystem::find(const TweenHandle& h) {
    return HandleAccess::system(h) == id_ ? find(HandleAccess::id(h)) : nullptr;
}

NodeId TweenSystem::rootOf(NodeId id) {
    while (true) {
        NodeId up = node(id).parent;
        if (!up.valid()) return id;
        id = up;
    }
}

void TweenSystem::markDead(NodeId id) {
    Node* n = find(id);
    if (!n) return;
    // It leaves the sleepers now, because the record may be recycled before the sweep reaches it
    // and node() does not check generations.
    if (n->asleep) unlistSleeper(*n);
    n->dead = true;
    dead_.push_back(id);
    for (const Entry& e : n->entries)
        if (e.tween.valid()) markDead(e.tween);
}

void TweenSystem::kill(NodeId id, bool complete) {
    Node* n = find(id);
    if (!n) return;
    if (!complete || !targetsAlive(id)) {  // a gone target is not touched
        markDead(id);
        return;
    }
    // With loops at zero or less it ends at the close of the current loop: a duration of 2 and a
    // lastLocal of 5 give (2 + 1) * 2 = 6. The 1e-6 counts a loop missed only by rounding as done.
    double end = n->loops > 0 ? n->duration * n->loops
                              : (std::floor(n->lastLocal / n->duration + 1e-6) + 1.0) * n->duration;
    // 0 / 0 gives NaN, which fails the comparison, so the negated test catches it where end < 0.0
    // would not.
    if (!(end >= 0.0)) end = 0.0;  // a zero-length tween that loops forever
    render(id, end, n->lastIncrements);
    if (find(id)) finish(id);
}

int TweenSystem::killAll(const Object& target, bool complete) {
    // Collect first: callbacks run by completing may start new tweens on the same object,
    // and those are not part of this call.
    scratch_.clear();
    for (uint32_t i = 0; i < capacity_; ++i) {
        Node& n = (*chunks_[i / kChunk])[i % kChunk];
        if (n.used && !n.dead && n.target.matches(target)) scratch_.push_back({i, n.generation});
    }
    // Taken out of the member, so a killAll called from a callback fills its own list rather than
    // this one.
    auto found = std::move(scratch_);
    int killed = 0;
    for (NodeId id : found) {
        if (!find(id)) continue;
        kill(id, complete);
        ++killed;
    }
    scratch_ = std::move(found);
    return killed;
}

void TweenSystem::setRealtime(NodeId id, bool realtime) {
    Node* n = find(id);
    if (!n || n->realtime == realtime) return;
    // Keeps the elapsed time: with the game clock at 10, a start at 7 and the real clock at 20,
    // the new start is 20 - (10 - 7) = 17.
    n->clockAtStart = clock(realtime) - (clock(n->realtime) - n->clockAtStart);
    n->realtime = realtime;
}

void TweenSystem::setAsleep(NodeId id, bool asleep) {
    Node* n = find(id);
    if (!n || n->parent.valid() || n->asleep == asleep) return;
    n->asleep = asleep;
    if (asleep) {
        // It leaves the stepped list when the stage next tidies it.
        n->sleepIndex = static_cast<uint32_t>(sleeping_.size());
        sleeping_.push_back(id);
        return;
    }
    unlistSleeper(*n);
    // Still listed when it slept and woke before a tidy; pushing it again would step it twice a
    // frame.
    if (!n->listed) {
        n->listed = true;
        (stepping_ ? incoming_ : running_).push_back(id);
    }
}

void TweenSystem::unlistSleeper(Node& n) {
    // The last sleeper fills the hole, so removal costs the same at any length; the order changes,
    // and the moved node must learn its new index.
    const uint32_t at = n.sleepIndex;
    if (at >= sleeping_.size()) return;
    const NodeId last = sleeping_.back();
    sleeping_[at] = last;
    node(last).sleepIndex = at;
    sleeping_.pop_back();
}

void TweenSystem::sweepSleepers() {
    for (size_t k = 0; k < kSleepersSweptPerStep && !sleeping_.empty(); ++k) {
        if (sweepCursor_ >= sleeping_.size()) sweepCursor_ = 0;
        const NodeId id = sleeping_[sweepCursor_++];
        if (!targetsAlive(id)) markDead(id);
    }
}

void TweenSystem::step() {
    stepping_ = true;
    // Both clocks move before any tween does, so all tweens in this step read the same time.
    gameClock_ += time_.deltaTime();
    realClock_ += time_.unscaledDeltaTime();
    for (size_t i = 0; i < running_.size(); ++i) {
        NodeId id = running_[i];
        Node* n = find(id);
        if (n && !n->parent.valid() && !n->asleep) advance(id);
    }
    sweepSleepers();
    stepping_ = false;
    // Drops dead, nested and sleeping ids. Clearing listed lets setAsleep put a sleeper back when
    // it wakes.
    auto gone = [this](NodeId id) {
        Node* n = find(id);
        if (n && !n->parent.valid() && !n->asleep) return false;
        if (n) n->listed = false;
        return true;
    };
    std::erase_if(running_, gone);
    for (NodeId id : incoming_)
        if (!gone(id)) running_.push_back(id);
    incoming_.clear();
    releaseDead();
}

void TweenSystem::releaseDead() {
    for (NodeId id : dead_) {
        Node& n = node(id);
        if (!n.used || n.generation != id.generation) continue;
        Node fresh;
        fresh.generation = n.generation + 1;
        fresh.entries = std::move(n.entries);  // keeps its storage for the next sequence
        fresh.entries.clear();
        n = std::move(fresh);
        free_.push_back(id.index);
    }
    dead_.clear();
}

}  // namespace engine::tween::detail
