/*
 * Places elements along their road segment and switches contact shapes off. UpdatePosition looks
 * up the group and segment links, then PlaceOn turns the summed distance into a fraction of the
 * segment and asks the segment for point and heading. Groups refresh their members from Init, and
 * a block group then shows or hides its parts.
 */
#include "elements/element.h"

#include "core/level_part.h"
#include "track/group_path.h"

#include <algorithm>

// A zero length needs no test of its own: 0 / 0 is not a number and fails the comparison, giving
// 0, while 5 / 0 is infinite and is cut to 1. A distance of 30 on a length of 120 gives 0.25.
float PlacementFraction(float distance, float length) {
    float q = distance / length;
    return q > 0.f ? std::min(q, 1.f) : 0.f;
}

// The sum climbs through the stored group links, so the enclosing groups must have had their
// UpdatePosition first. An element at 4 in a group at 20 gives 24.
float Element::Position() const {
    const GroupElement* group = groupElement.get();
    return group ? position + group->Position() : position;
}

void Element::UpdatePosition() {
    engine::GameObject* parent = gameObject().parent();
    groupElement.reset(parent ? parent->getComponent<GroupElement>() : nullptr);
    const engine::GameObject& searchFrom = groupElement ? *parent : gameObject();
    groupPath.reset(searchFrom.getComponentInParent<RoadCreator::GroupPath>());

    RoadCreator::GroupPath* segment = groupPath.get();
    // The links are refreshed even when nothing moves. Until the segment is initialized
    // `lastPosition` stays as it was, so a later call still places the element.
    if (!segment || !segment->Initialized() || position == lastPosition) return;
    PlaceOn(*segment);
    lastPosition = position;
}

void Element::PlaceOn(LevelPart& segment) {
    float t = PlacementFraction(Position(), segment.Length());
    transform().setPositionAndRotation(segment.GetPointAtTime(t), segment.GetDirectionAtTime(t));
}

void GroupElement::Init() {
    for (Element* e : gameObject().getComponentsInChildren<Element>()) e->UpdatePosition();
}

float GroupElement::GetLength() const {
    auto members = gameObject().getComponentsInChildren<Element>();
    return members.empty() ? 0.f : members.back()->Position();
}

void BlockElement::visitFields(engine::FieldVisitor& v) {
    GroupElement::visitFields(v);
    v.field("blocks", blocks);
    v.field("actives", actives);
}

void BlockElement::Init() {
    GroupElement::Init();
    // Keeps actives[i] in range below: with 3 blocks and 2 flags, the list becomes three times
    // false.
    if (actives.size() != blocks.size()) actives.assign(blocks.size(), false);
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i]) blocks[i]->setActive(actives[i]);
}

void GatherContactShapes(const engine::GameObject& object, std::vector<engine::Collider*>& out) {
    object.walk(
        [&out](engine::GameObject& o) {
            o.getComponents(out);
            return true;
        },
        false);
}

size_t CountContactShapes(const engine::GameObject& object) {
    size_t count = 0;
    object.walk(
        [&count](engine::GameObject& o) {
            for (const auto& c : o.components())
                if (!c->destroyPending() && dynamic_cast<const engine::Collider*>(c.get())) ++count;
            return true;
        },
        true);
    return count;
}

namespace {
// Gathered first, as switching a shape off runs its callbacks; the list is kept, and made
// with room before play, so that a pickup during play allocates nothing.
std::vector<engine::Collider*> gShapesToSwitchOff = [] {
    std::vector<engine::Collider*> v;
    v.reserve(64);
    return v;
}();
}  // namespace

void DisableContactShapes(const engine::GameObject& object) {
    std::vector<engine::Collider*>& shapes = gShapesToSwitchOff;
    shapes.clear();
    GatherContactShapes(object, shapes);
    for (engine::Collider* shape : shapes) shape->setEnabled(false);
}

ENGINE_REGISTER_COMPONENT(GroupElement, "GroupElement");
ENGINE_REGISTER_COMPONENT(BlockElement, "BlockElement");
ENGINE_REGISTER_COMPONENT(Item, "Item");
