#include "engine/contacts.h"

#include "engine/block_pool.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/guard.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

ContactWorld* gContactWorld = nullptr;

// Tree volumes of moving shapes are padded by this much, so that a shape creeping along
// rebuilds its place in the tree only now and then.
constexpr btScalar kTreeMargin = 0.25f;
// Below this a shape's extent counts as flat, which keeps the distance queries stable.
constexpr float kMinExtent = 1e-4f;
// A moving shape that has kept still this many steps (a second) counts as still again.
constexpr int kSettleSteps = 50;
// The tree of still shapes is rebuilt once this many (or a quarter of them) came in.
constexpr int kRebalanceInserts = 64;
constexpr int kBottomUpLeaves = 8;

// Bullet's trees allocate nodes for a shape that comes into a tree and free them when it
// leaves, and a shape of another kind is made when a slot is reused: from the block pool, all
// that goes on in play without the system allocator once the pool has grown.
void useBlockPool() {
    static const bool pointed = [] {
        btAlignedAllocSetCustom(&block_pool::allocate, &block_pool::release);
        return true;
    }();
    (void)pointed;
}

btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}

/// Keeps only whether the two shapes overlap: a fresh query per test, so no contact point
/// of an earlier step can linger.
class OverlapResult final : public btManifoldResult {
public:
    using btManifoldResult::btManifoldResult;
    bool overlapping = false;
    void addContactPoint(const btVector3&, const btVector3&, btScalar distance) override {
        if (distance <= 0.f) overlapping = true;
    }
};

}  // namespace

struct ContactWorld::Impl {
    struct Body {
        Collider* collider = nullptr;
        uint32_t generation = 0;
        bool queued = false;
        bool trigger = true;
        btCollisionObject object;
        std::unique_ptr<btConvexInternalShape> shape;
        // What the Bullet shape was last built from, in world units.
        ShapeSpec::Kind builtKind = ShapeSpec::Kind::Box;
        int builtDirection = -1;
        Vec3 builtDims{-1.f};
        btDbvtNode* leaf = nullptr;
        bool moving = false;  // its leaf is in the tree of moving shapes
        int idleSteps = 0;
        // Its tree volume meets no other shape's and it touches nothing: while so, moving
        // inside that volume cannot start a contact, and its test is skipped.
        bool lonely = false;
        uint32_t seen = 0;
        std::vector<uint32_t> touching;  // slots of the shapes it touches
    };
    struct Queued {
        uint32_t slot;
        uint32_t generation;
    };
    struct Notice {
        uint32_t a, ga, b, gb;
    };

    class Collect final : public btDbvt::ICollide {
    public:
        explicit Collect(std::vector<uint32_t>& out) : out_(out) {}
        void Process(const btDbvtNode* leaf) override {
            out_.push_back(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(leaf->data)));
        }

    private:
        std::vector<uint32_t>& out_;
    };

    // Only for the rare case the distance query cannot settle; made on first need, since
    // its pools are megabytes that every start would otherwise touch.
    struct Narrowphase {
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher{&configuration};
        btDispatcherInfo info;
    };
    std::unique_ptr<Narrowphase> narrowphase;
    // Shapes that stay put live in one tree, shapes that move in another, so that moving
    // the player's body never walks the tree of the whole level.
    btDbvt still, moving;
    int stillInserts = 0;  // since the still tree was last rebalanced
    btAlignedObjectArray<const btDbvtNode*> stack;

    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<uint32_t> freeSlots;
    std::vector<Queued> queue, processing;
    std::vector<uint32_t> movers;  // slots with a leaf in `moving`
    std::vector<uint32_t> candidates;
    std::vector<Notice> notices;
    uint32_t nextGeneration = 1;
    uint32_t stamp = 0;
    size_t live = 0;

    Impl() {
        queue.reserve(256);
        processing.reserve(256);
        movers.reserve(64);
        candidates.reserve(64);
        notices.reserve(16);
        stack.reserve(128);
    }

    Body* body(uint32_t slot, uint32_t generation) const {
        if (slot >= bodies.size()) return nullptr;
        Body* b = bodies[slot].get();
        if (!b->collider || b->generation != generation) return nullptr;
        return b;
    }
    /// Taking part: registered and not on its way out with a destroyed object.
    static bool present(const Body& b) { return b.collider && !b.collider->destroyPending(); }

    void enqueue(uint32_t slot) {
        Body& b = *bodies[slot];
        if (b.queued) return;
        b.queued = true;
        queue.push_back({slot, b.generation});
    }

    static void unlink(std::vector<uint32_t>& list, uint32_t slot) {
        auto it = std::find(list.begin(), list.end(), slot);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    }
    static bool contains(const std::vector<uint32_t>& list, uint32_t slot) {
        return std::find(list.begin(), list.end(), slot) != list.end();
    }
    void separate(uint32_t a, uint32_t b) {
        unlink(bodies[a]->touching, b);
        unlink(bodies[b]->touching, a);
    }

    /// Brings the Bullet shape to the shape's kind and size in world units.
    static void build(Body& b, const ShapeSpec& spec, const Vec3& scale) {
        const Vec3 s = glm::abs(scale);
        Vec3 dims(0.f);
        switch (spec.kind) {
            case ShapeSpec::Kind::Box:
                dims = glm::max(glm::abs(spec.size) * s * 0.5f, Vec3(kMinExtent));
                break;
            case ShapeSpec::Kind::Sphere:
                dims.x = std::max(std::fabs(spec.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
                break;
            case ShapeSpec::Kind::Capsule: {
                const int axis = std::clamp(spec.direction, 0, 2);
                const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
                const float r = std::max(std::fabs(spec.radius) * across, kMinExtent);
                const float h = std::fabs(spec.height) * s[axis];
                dims = {r, std::max(h - 2.f * r, 0.f), 0.f};
                break;
            }
        }
        const int direction = spec.kind == ShapeSpec::Kind::Capsule ? spec.direction : -1;
        const bool sameKind = b.shape && b.builtKind == spec.kind && b.builtDirection == direction;
        if (sameKind && b.builtDims == dims) return;
        switch (spec.kind) {
            case ShapeSpec::Kind::Box:
                if (!sameKind) b.shape = std::make_unique<btBoxShape>(btVector3(1.f, 1.f, 1.f));
                // With no margin the box has sharp edges and exactly its size.
                b.shape->setMargin(0.f);
                b.shape->setImplicitShapeDimensions(toBt(dims));
                break;
            case ShapeSpec::Kind::Sphere:
                if (!sameKind) b.shape = std::make_unique<btSphereShape>(dims.x);
                static_cast<btSphereShape&>(*b.shape).setUnscaledRadius(dims.x);
                break;
            case ShapeSpec::Kind::Capsule:
                // The radius of a capsule is its margin, which cannot change: made anew.
                if (direction == 0)
                    b.shape = std::make_unique<btCapsuleShapeX>(dims.x, dims.y);
                else if (direction == 2)
                    b.shape = std::make_unique<btCapsuleShapeZ>(dims.x, dims.y);
                else
                    b.shape = std::make_unique<btCapsuleShape>(dims.x, dims.y);
                break;
        }
        b.builtKind = spec.kind;
        b.builtDirection = direction;
        b.builtDims = dims;
        b.object.setCollisionShape(b.shape.get());
    }

    static void* dataOf(uint32_t slot) {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(slot));
    }

    void removeLeaf(Body& b, uint32_t slot) {
        if (!b.leaf) return;
        if (b.moving) {
            moving.remove(b.leaf);
            unlink(movers, slot);
        } else {
            still.remove(b.leaf);
        }
        b.leaf = nullptr;
        b.moving = false;
        b.lonely = false;
    }

    /// Whether any shape but `slot` has a tree volume meeting `volume`; each one found is
    /// no longer lonely, since its volume now meets another.
    bool claimNeighbours(const btDbvtVolume& volume, uint32_t slot) {
        candidates.clear();
        Collect collect(candidates);
        still.collideTVNoStackAlloc(still.m_root, volume, stack, collect);
        moving.collideTVNoStackAlloc(moving.m_root, volume, stack, collect);
        bool found = false;
        for (uint32_t other : candidates)
            if (other != slot) {
                bodies[other]->lonely = false;
                found = true;
            }
        return found;
    }

    void refresh(Body& b, uint32_t slot) {
        Collider& c = *b.collider;
        const Transform& t = c.transform();
        const ShapeSpec spec = c.shape();
        build(b, spec, t.lossyScale());
        b.trigger = c.isTrigger;
        const Quat r = t.rotation();
        btTransform world(btQuaternion(r.x, r.y, r.z, r.w), toBt(t.transformPoint(spec.center)));
        b.object.setWorldTransform(world);
        btVector3 lo, hi;
        b.shape->getAabb(world, lo, hi);
        btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
        b.idleSteps = 0;
        bool leafChanged = true;
        if (!b.leaf) {
            // Placed for the first time: it stays put until it moves.
            b.leaf = still.insert(volume, dataOf(slot));
            ++stillInserts;
        } else if (!b.moving) {
            still.remove(b.leaf);
            volume.Expand(btVector3(kTreeMargin, kTreeMargin, kTreeMargin));
            b.leaf = moving.insert(volume, dataOf(slot));
            b.moving = true;
            movers.push_back(slot);
        } else {
            leafChanged = moving.update(b.leaf, volume, kTreeMargin);
        }
        if (leafChanged) b.lonely = !claimNeighbours(b.leaf->volume, slot) && b.touching.empty();
    }

    /// Shapes that have not moved for a while go back to the tree of those that stay put.
    void settle() {
        for (size_t i = movers.size(); i-- > 0;) {
            Body& b = *bodies[movers[i]];
            if (++b.idleSteps < kSettleSteps) continue;
            const btDbvtVolume volume = b.leaf->volume;
            moving.remove(b.leaf);
            b.leaf = still.insert(volume, dataOf(movers[i]));
            b.moving = false;
            ++stillInserts;
            movers[i] = movers.back();
            movers.pop_back();
        }
        // Shapes come in along the road, in order, which leaves the tree lopsided.
        if (stillInserts >= std::max(kRebalanceInserts, still.m_leaves / 4)) {
            still.optimizeTopDown(kBottomUpLeaves);
            stillInserts = 0;
        }
    }

    /// Whether two shapes overlap. Spheres and capsules are a point or a segment grown by
    /// their margin; boxes have none: the distance between the cores tells it, and no
    /// penetration depth is needed.
    bool overlap(Body& a, Body& b) {
        btGjkEpaSolver2::sResults r;
        const btTransform& ta = a.object.getWorldTransform();
        const btTransform& tb = b.object.getWorldTransform();
        if (btGjkEpaSolver2::Distance(a.shape.get(), ta, b.shape.get(), tb,
                                      tb.getOrigin() - ta.getOrigin(), r))
            return r.distance <= a.shape->getMargin() + b.shape->getMargin();
        if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
        return overlapByContactPoints(a, b);  // a degenerate case the distance could not settle
    }

    bool overlapByContactPoints(Body& a, Body& b) {
        if (!narrowphase) narrowphase = std::make_unique<Narrowphase>();
        btCollisionDispatcher& dispatcher = narrowphase->dispatcher;
        btCollisionObjectWrapper wa(nullptr, a.shape.get(), &a.object, a.object.getWorldTransform(),
                                    -1, -1);
        btCollisionObjectWrapper wb(nullptr, b.shape.get(), &b.object, b.object.getWorldTransform(),
                                    -1, -1);
        btCollisionAlgorithm* algorithm =
            dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (!algorithm) return false;
        OverlapResult result(&wa, &wb);
        algorithm->processCollision(&wa, &wb, narrowphase->info, &result);
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
        return result.overlapping;
    }

    /// Tests a shape that moved against every shape whose volume meets its own.
    void collide(uint32_t slot) {
        Body& a = *bodies[slot];
        const uint32_t mark = ++stamp;
        btVector3 lo, hi;
        a.shape->getAabb(a.object.getWorldTransform(), lo, hi);
        const btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
        candidates.clear();
        Collect collect(candidates);
        still.collideTVNoStackAlloc(still.m_root, volume, stack, collect);
        moving.collideTVNoStackAlloc(moving.m_root, volume, stack, collect);
        // In the order the shapes came in, not the order the trees happen to hold them in:
        // contacts that start in the same step are told alike however the trees were built.
        std::sort(candidates.begin(), candidates.end());
        for (uint32_t other : candidates) {
            if (other == slot) continue;
            Body& b = *bodies[other];
            if (!present(b) || &b.collider->gameObject() == &a.collider->gameObject()) continue;
            b.seen = mark;
            const bool was = contains(a.touching, other);
            const bool now = (a.trigger || b.trigger) && overlap(a, b);
            if (now && !was) {
                a.touching.push_back(other);
                b.touching.push_back(slot);
                notices.push_back({slot, a.generation, other, b.generation});
            } else if (!now && was) {
                separate(slot, other);
            }
        }
        // Partners whose volumes no longer meet this one's no longer touch it.
        for (size_t i = a.touching.size(); i-- > 0;) {
            const uint32_t other = a.touching[i];
            if (bodies[other]->seen != mark) separate(slot, other);
        }
        if (a.touching.empty() && candidates.size() <= 1)
            a.lonely = !claimNeighbours(a.leaf->volume, slot);
    }

    bool stillTouching(uint32_t a, uint32_t ga, uint32_t b, uint32_t gb) const {
        const Body* x = body(a, ga);
        const Body* y = body(b, gb);
        return x && y && present(*x) && present(*y) && contains(x->touching, b);
    }

    /// Tells the components of `self`'s object that it started touching `other`.
    void tell(uint32_t self, uint32_t gs, uint32_t other, uint32_t go) {
        if (!stillTouching(self, gs, other, go)) return;
        GameObject& object = bodies[self]->collider->gameObject();
        // Handlers may add components or switch shapes off: walk by index and look again
        // before every call.
        for (size_t k = 0; k < object.components().size(); ++k) {
            if (!stillTouching(self, gs, other, go)) return;
            Component* c = object.components()[k].get();
            if (!c->isActiveAndEnabled() || c->destroyPending()) continue;
            Collider& otherShape = *bodies[other]->collider;
            guarded("Trigger contact", [&] { c->onTriggerEnter(otherShape); });
        }
    }

    void step() {
        processing.swap(queue);
        queue.clear();
        for (const Queued& q : processing)
            if (Body* b = body(q.slot, q.generation)) {
                b->queued = false;
                if (present(*b)) refresh(*b, q.slot);
            }
        settle();
        for (const Queued& q : processing)
            if (Body* b = body(q.slot, q.generation); b && present(*b) && b->leaf && !b->lonely)
                collide(q.slot);
        processing.clear();
        // Handlers run last: what they switch on, off or move is seen at the next step.
        for (size_t i = 0; i < notices.size(); ++i) {
            const Notice n = notices[i];
            tell(n.a, n.ga, n.b, n.gb);
            tell(n.b, n.gb, n.a, n.ga);
        }
        notices.clear();
    }
};

ContactWorld::ContactWorld() {
    useBlockPool();
    impl_ = std::make_unique<Impl>();
}

ContactWorld::~ContactWorld() = default;

ContactWorld& ContactWorld::current() {
    if (!gContactWorld) {
        Engine& engine = Engine::current();
        gContactWorld = new ContactWorld();
        engine.addStageHook(Stage::FixedStep, [] {
            if (gContactWorld) gContactWorld->step();
        });
        // Torn down after every object (and so every shape) is gone.
        engine.addTeardownHook([] {
            delete gContactWorld;
            gContactWorld = nullptr;
        });
    }
    return *gContactWorld;
}

bool ContactWorld::exists() {
    return gContactWorld != nullptr;
}

void ContactWorld::add(Collider& shape) {
    if (shape.contactSlot_ >= 0) return;
    Impl& m = *impl_;
    uint32_t slot;
    if (!m.freeSlots.empty()) {
        slot = m.freeSlots.back();
        m.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(m.bodies.size());
        m.bodies.push_back(std::make_unique<Impl::Body>());
        // Room for its partners now, so that a first touch during play allocates nothing,
        // and for its slot among the free ones, so that switching it off allocates nothing.
        // A blob of six parts can meet one shape with all of them at once.
        m.bodies.back()->touching.reserve(8);
        if (m.freeSlots.capacity() < m.bodies.size()) m.freeSlots.reserve(m.bodies.capacity());
    }
    Impl::Body& b = *m.bodies[slot];
    b.collider = &shape;
    b.generation = m.nextGeneration++;
    b.queued = false;
    b.touching.clear();
    b.lonely = false;
    shape.contactSlot_ = static_cast<int>(slot);
    ++m.live;
    shape.transform().setWatcher(this);
    m.enqueue(slot);
}

void ContactWorld::remove(Collider& shape) {
    if (shape.contactSlot_ < 0) return;
    Impl& m = *impl_;
    const auto slot = static_cast<uint32_t>(shape.contactSlot_);
    Impl::Body& b = *m.bodies[slot];
    while (!b.touching.empty()) m.separate(slot, b.touching.back());
    m.removeLeaf(b, slot);
    b.collider = nullptr;
    b.queued = false;
    shape.contactSlot_ = -1;
    m.freeSlots.push_back(slot);
    --m.live;
    // The object stays watched while another of its shapes takes part.
    bool watched = false;
    for (const auto& c : shape.gameObject().components())
        if (auto* other = dynamic_cast<Collider*>(c.get()); other && other->contactSlot_ >= 0)
            watched = true;
    if (!watched) shape.transform().setWatcher(nullptr);
}

void ContactWorld::reshape(Collider& shape) {
    if (shape.contactSlot_ >= 0) impl_->enqueue(static_cast<uint32_t>(shape.contactSlot_));
}

void ContactWorld::step() {
    impl_->step();
}

size_t ContactWorld::shapeCount() const {
    return impl_->live;
}

bool ContactWorld::touching(const Collider& a, const Collider& b) const {
    if (a.contactSlot_ < 0 || b.contactSlot_ < 0) return false;
    const Impl::Body& x = *impl_->bodies[static_cast<size_t>(a.contactSlot_)];
    return Impl::contains(x.touching, static_cast<uint32_t>(b.contactSlot_));
}

void ContactWorld::transformChanged(Transform& t) {
    for (const auto& c : t.gameObject().components())
        if (auto* shape = dynamic_cast<Collider*>(c.get()); shape && shape->contactSlot_ >= 0)
            impl_->enqueue(static_cast<uint32_t>(shape->contactSlot_));
}

}  // namespace engine
