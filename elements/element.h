#pragma once
// Track elements: everything the runner meets on the road. An element's `position` is its
// distance along the road segment above it (relative to a group element that contains it);
// the segment turns that distance into a place and a heading on the road.

#include "engine/collider.h"
#include "engine/engine.h"

#include <vector>

class LevelPart;
class GroupElement;
namespace RoadCreator {
class GroupPath;
}

/// Marks what the player touches elements with; elements pass it on unchanged.
class IPlayerCollider {
public:
    virtual ~IPlayerCollider() = default;
};

/// Fraction of a segment of `length` at which something `distance` along it sits: clamped to
/// [0, 1], and 0 when the quotient is negative or not a number.
float PlacementFraction(float distance, float length);

class Element : public engine::Component {
public:
    /// Distance from the start of the road segment, including every enclosing group.
    float Position() const;
    /// Distance relative to the enclosing group element (or the segment without one).
    float LocalPosition() const { return position; }
    /// Nothing moves until the next placement.
    void SetPosition(float p) { position = p; }
    /// Refreshes the group and segment links and, when `position` changed since the last
    /// placement, moves the element onto its plain road segment.
    void UpdatePosition();
    /// Puts the element at its distance along `segment`, facing along the road.
    void PlaceOn(LevelPart& segment);

    /// Sets the element up for a run; called on every build of its segment.
    virtual void Init() = 0;
    /// The player touched the element.
    virtual void OnHit(IPlayerCollider* collider) = 0;
    /// Whether it keeps moving on its own (a loop of its parts): far from the runner such an
    /// element sleeps.
    virtual bool MovesOnItsOwn() const { return false; }
    /// Sends its own motion to sleep or wakes it; woken, it is where its loop stands by then.
    virtual void SetAwake(bool) {}

    void visitFields(engine::FieldVisitor& v) override { v.field("position", position); }

    float position = 0.f;
    /// Resolved by UpdatePosition: the nearest enclosing plain road segment, and the group
    /// element on the direct parent object.
    engine::Ref<RoadCreator::GroupPath> groupPath;
    engine::Ref<GroupElement> groupElement;

protected:
    /// Re-applies the set-up after an edit; a hook for content tools.
    virtual void ManualValidate() {}

private:
    float lastPosition = 0.001f;
};

/// A container whose member elements' positions are relative to it.
class GroupElement : public Element {
public:
    /// Refreshes the links of every active element from this object down, itself first.
    void Init() override;
    void OnHit(IPlayerCollider*) override {}
    /// Position of the last active element in the group, or 0 when there is none.
    float GetLength() const;
};

/// A group whose direct parts can be switched on and off.
class BlockElement : public GroupElement {
public:
    std::vector<engine::Ref<engine::GameObject>> blocks;
    /// actives[i] says whether blocks[i] is shown.
    std::vector<bool> actives;

    /// The group step, then shows exactly the blocks marked in `actives` (all hidden when its
    /// length does not match `blocks`).
    void Init() override;
    void ManualValidate() override { Init(); }

    void visitFields(engine::FieldVisitor& v) override;
};

/// An element kind without behaviour; one placed in a level does nothing.
class Item : public Element {
public:
    void Init() override {}
    void OnHit(IPlayerCollider*) override {}
};

/// Appends the contact shapes on `object` and its active descendants, depth first, to `out`
/// (which allocates nothing when it has room for them).
void GatherContactShapes(const engine::GameObject& object, std::vector<engine::Collider*>& out);
/// How many contact shapes `object` and all its descendants carry, active or not: room enough
/// for any later gathering.
size_t CountContactShapes(const engine::GameObject& object);
/// Switches off every contact shape on `object` and its active descendants.
void DisableContactShapes(const engine::GameObject& object);
