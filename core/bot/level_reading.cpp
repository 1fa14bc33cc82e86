/*
 * Turns a level's contact shapes into boxes in track space, each with a worth, and measures the
 * runner's own shapes as one box around her body. The constructor does this once: for a shape it
 * finds the element above it, asks WorthOf for the value and ShapeBox for the place, then sorts
 * the result by where the boxes begin. The boxes are not measured again afterwards; only Live goes
 * back to the shape, to tell whether it is still in play.
 */
#include "core/bot/level_reading.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bot {

namespace {

/// Reads one int field of a component by name.
class IntField final : public engine::FieldVisitor {
public:
    explicit IntField(std::string_view name) : name_(name) {}
    std::optional<int> found;
    // A field of that name that is not an int leaves `found` empty, so the fallback in Amount
    // applies.
    void value(std::string_view n, engine::ValuePtr v) override {
        if (n == name_)
            if (int* const* i = std::get_if<int*>(&v)) found = **i;
    }
    void enumeration(std::string_view, engine::EnumAccess&) override {}
    void reference(std::string_view, engine::RefAccess&) override {}
    void asset(std::string_view, engine::AssetAccess&) override {}
    void list(std::string_view, engine::ListAccess&) override {}
    void record(std::string_view, engine::RecordAccess&) override {}

private:
    // A view, not a copy: the text must outlive the visitor, as the literal in Amount does.
    std::string_view name_;
};

float Amount(const Element& e, float fallback) {
    IntField f("amount");
    // The visit hands out pointers to the fields, so it needs a non-const element; IntField only
    // reads through them.
    const_cast<Element&>(e).visitFields(f);
    return f.found ? float(*f.found) : fallback;
}

std::array<engine::Vec3, 8> Corners(const engine::Transform& t, engine::Vec3 center,
                                    engine::Vec3 half) {
    std::array<engine::Vec3, 8> out;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index pick the side in x, y and z: i = 5 gives +x, -y, +z.
        engine::Vec3 c = center + engine::Vec3((i & 1) ? half.x : -half.x,
                                               (i & 2) ? half.y : -half.y,
                                               (i & 4) ? half.z : -half.z);
        out[size_t(i)] = t.transformPoint(c);
    }
    return out;
}

/// A box of a shape in its object's local space.
std::optional<std::pair<engine::Vec3, engine::Vec3>> LocalBox(const engine::Collider& shape) {
    if (auto* box = dynamic_cast<const engine::BoxCollider*>(&shape))
        return std::make_pair(box->center, box->size * 0.5f);
    // A sphere counts as the cube around it, slightly larger than the real shape at the corners.
    if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&shape))
        return std::make_pair(sphere->center, engine::Vec3(sphere->radius));
    return std::nullopt;
}

}  // namespace

// Only ever grows the box, so it must be seeded with a real point first; a default box already
// contains 0 on all axes and would stretch back to it.
void TrackBox::Add(const TrackPoint& p) {
    d0 = std::min(d0, p.distance);
    d1 = std::max(d1, p.distance);
    x0 = std::min(x0, p.lateral);
    x1 = std::max(x1, p.lateral);
    y0 = std::min(y0, p.height);
    y1 = std::max(y1, p.height);
}

void TrackBox::Merge(const TrackBox& o) {
    d0 = std::min(d0, o.d0);
    d1 = std::max(d1, o.d1);
    x0 = std::min(x0, o.x0);
    x1 = std::max(x1, o.x1);
    y0 = std::min(y0, o.y0);
    y1 = std::max(y1, o.y1);
}

bool Thing::Live() const {
    const engine::Collider* s = shape.get();
    return s && s->isActiveAndEnabled();
}

// Matches exact type names. An element whose name is not listed gives nothing, and the constructor
// then leaves its shapes out of the reading.
std::optional<Worth> WorthOf(const Element& element) {
    std::string_view type = element.typeName();
    if (type == "CoinElement") return Worth{ThingKind::Reward, 1.f};
    if (type == "healthyFoodElement") return Worth{ThingKind::Reward, Amount(element, 10.f)};
    if (type == "BlobElement") return Worth{ThingKind::Reward, 10.f};
    if (type == "KeyElement") return Worth{ThingKind::Reward, 8.f};
    if (type == "FastFoodElement") return Worth{ThingKind::Harm, -Amount(element, 10.f)};
    if (type == "MaterialObstacle" || type == "BoxObstacle" || type == "CubeObstacle" ||
        type == "BreakObstacle")
        return Worth{ThingKind::Harm, -10.f};
    // The size of this cost dwarfs what pickups can add up to in a plan, so a path through it
    // loses to one around it.
    if (type == "SimpleObstacle" || type == "PatrolObstacle" || type == "SpinObstacle")
        return Worth{ThingKind::Deadly, -1e6f};
    if (type == "Kicker" || type == "Springs" || type == "SpeedUp")
        return Worth{ThingKind::Booster, 1.f};
    if (type == "BonusCoinElement") return Worth{ThingKind::Balloon, 10.f};
    // Without a video to watch the offer freezes the run until the overlay is used.
    if (type == "RvJump") return Worth{ThingKind::Offer, -20.f};
    return std::nullopt;
}

std::optional<TrackBox> ShapeBox(const engine::Collider& shape, const TrackFrame& frame) {
    auto local = LocalBox(shape);
    if (!local) return std::nullopt;
    const engine::Transform& t = shape.transform();
    // The box starts as the single point of the shape's centre and then grows over the eight
    // corners, all located in the same track frame.
    TrackPoint c = TrackMap::Locate(frame, t.transformPoint(local->first));
    TrackBox box{c.distance, c.distance, c.lateral, c.lateral, c.height, c.height};
    for (const engine::Vec3& corner : Corners(t, local->first, local->second))
        box.Add(TrackMap::Locate(frame, corner));
    return box;
}

LevelReading::LevelReading(Level& level, const TrackMap& track, engine::GameObject& character,
                           engine::GameObject& head) {
    // Shapes that are inactive now are read too, because they may be switched on later; Live sorts
    // that out when a plan is made.
    for (engine::Collider* shape : level.gameObject().getComponentsInChildren<engine::Collider>(true)) {
        const Element* element = shape->gameObject().getComponentInParent<Element>();
        if (!element) continue;
        auto worth = WorthOf(*element);
        if (!worth) continue;
        int part = track.PartIndex(shape->gameObject().getComponentInParent<LevelPart>());
        const TrackFrame& frame =
            track.NearestFrame(part, shape->transform().position());
        auto box = ShapeBox(*shape, frame);
        if (!box) continue;
        things_.push_back({worth->kind, worth->value, *box, shape});
    }
    // FillGrid relies on this order to stop at the first thing that begins beyond its horizon.
    std::stable_sort(things_.begin(), things_.end(),
                     [](const Thing& a, const Thing& b) { return a.box.d0 < b.box.d0; });

    // The runner's shapes, in her body's frame: sideways, up and along the track.
    const engine::Transform& root = character.transform();
    engine::Vec3 body = head.transform().localPosition();
    bool any = false;
    for (engine::Collider* shape : character.getComponentsInChildren<engine::Collider>(false)) {
        auto local = LocalBox(*shape);
        if (!local) continue;
        for (const engine::Vec3& corner : Corners(shape->transform(), local->first, local->second)) {
            // Taking the head's local position away makes the box relative to the body, so the
            // planner can add a lane offset or a jump height to it directly.
            engine::Vec3 p = root.inverseTransformPoint(corner) - body;
            TrackPoint q{p.z, p.x, p.y};
            if (!any) player_ = {q.distance, q.distance, q.lateral, q.lateral, q.height, q.height};
            any = true;
            player_.Add(q);
        }
    }
    // With no box or sphere to measure, a body half a unit wide and long and 1.7 high stands in.
    if (!any) player_ = {-0.25f, 0.25f, -0.25f, 0.25f, 0.f, 1.7f};
}

}  // namespace bot
