#pragma once
// The running engine's tweens: a pool of records addressed by generation-checked ids, stepped
// once per frame in the tween stage. Records are freed only after the stage, so a tween can be
// killed from anywhere, its own callbacks included. A tween's time is read off the system's
// clocks (the sums of the frames' game and real time) rather than added up tween by tween, so
// a tween that sleeps costs nothing and wakes exactly where one that ran all along would be.

#include "engine/tween/node.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Time;
}

namespace engine::tween::detail {

/// Builds handles from ids and back.
struct HandleAccess {
    static NodeId id(const TweenHandle& h) { return {h.index_, h.generation_}; }
    static uint32_t system(const TweenHandle& h) { return h.system_; }
    template <class H>
    static H make(uint32_t system, NodeId id) {
        H h;
        h.system_ = system;
        h.index_ = id.index;
        h.generation_ = id.generation;
        return h;
    }
};

class TweenSystem {
public:
    explicit TweenSystem(const Time& time);
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// The running engine's system, made and hooked into its frame on first use.
    static TweenSystem& current();
    /// The running engine's system if it made one.
    static TweenSystem* existing();

    uint32_t id() const { return id_; }

    NodeId create(Target target, Property property, double duration, Ease ease);
    NodeId createSequence();
    /// The live node `id` names, or null when it finished, was killed or never was.
    Node* find(NodeId id) {
        if (id.index >= capacity_) return nullptr;
        Node& n = node(id);
        return n.used && !n.dead && n.generation == id.generation ? &n : nullptr;
    }
    /// The node of a handle made by this system.
    Node* find(const TweenHandle& h);

    void kill(NodeId id, bool complete);
    int killAll(const Object& target, bool complete);

    /// The seconds of game (or real) time the tween stages have stepped.
    double clock(bool realtime) const { return realtime ? realClock_ : gameClock_; }
    /// Moves a top-level tween onto the other clock, keeping the time it has run.
    void setRealtime(NodeId id, bool realtime);
    /// Sends a top-level tween to sleep or wakes it.
    void setAsleep(NodeId id, bool asleep);
    /// Room for `spare` tweens more than are alive now, records and lists alike.
    void reserve(size_t spare);

    // Building sequences (see sequence.cpp). Each refuses, with a warning, what cannot go in.
    enum class Placement { Append, Join, Insert };
    void place(NodeId sequence, NodeId child, Placement where, double at = 0.0);
    void appendInterval(NodeId sequence, double seconds);
    void appendCallback(NodeId sequence, std::function<void()> fn);

    /// One frame of tweens.
    void step();

    /// Tweens and sequences stepped by the frame (nested ones are stepped by their sequence).
    size_t runningCount() const { return running_.size() + incoming_.size(); }
    size_t sleepingCount() const { return sleeping_.size(); }

private:
    static constexpr uint32_t kChunk = 64;
    using Chunk = std::array<Node, kChunk>;

    Node& node(NodeId id) { return (*chunks_[id.index / kChunk])[id.index % kChunk]; }
    void addChunk();
    NodeId allocate();
    void markDead(NodeId id);
    void releaseDead();
    void unlistSleeper(Node& n);
    /// Lets go of a few sleeping tweens whose objects are gone, so that they do not pile up.
    void sweepSleepers();
    NodeId rootOf(NodeId id);

    // Playback (playback.cpp).
    bool targetsAlive(NodeId id);
    void advance(NodeId id);
    void render(NodeId id, double local, int increments);
    void moveSequence(NodeId id, double local, int increments);
    void moveWithinLoop(NodeId id, double toRaw, int increments);
    void moveEntries(NodeId id, double from, double to, bool includeFrom, int increments,
                     bool silent);
    void finish(NodeId id);
    /// Runs a callback kept in the node so that replacing it from inside is safe.
    void call(NodeId id, std::function<void()> Node::*callback) {
        if (node(id).*callback) callNow(id, callback);
    }
    void callNow(NodeId id, std::function<void()> Node::*callback);

    const Time& time_;
    uint32_t id_;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    uint32_t capacity_ = 0;  // slots in all chunks
    std::vector<uint32_t> free_;
    std::vector<NodeId> running_;
    std::vector<NodeId> incoming_;  // made during the stage: stepped from the next frame
    std::vector<NodeId> dead_;
    std::vector<NodeId> scratch_;
    std::vector<NodeId> sleeping_;
    size_t sweepCursor_ = 0;
    double gameClock_ = 0.0;
    double realClock_ = 0.0;
    bool stepping_ = false;
};

}  // namespace engine::tween::detail
