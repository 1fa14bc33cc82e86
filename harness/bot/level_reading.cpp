/*
 * Turns a built level into boxes in track coordinates, each with a kind and a worth, and measures
 * the runner's own box in her body's frame. A collider passes through WorthOf, which decides
 * whether it counts, then through ShapeCorners, BoxOf and Sweep; cube obstacles are read
 * separately, one box per cube. Both ways append to things_, which is sorted once they are done.
 * Boxes and worths are fixed at reading time, while Live looks at the collider and the cube values
 * again at each call.
 */
#include "harness/bot/level_reading.h"

#include "elements/blob_elements.h"
#include "elements/bonus_coin_element.h"
#include "elements/box_obstacles.h"
#include "elements/collectibles.h"
#include "elements/obstacles.h"

#include <algorithm>
#include <cmath>

namespace bot {

namespace {

// The three low bits of i pick the signs: i = 5 (binary 101) gives +x, -y, +z. The corners go
// through the transform one by one, so a turned or scaled shape keeps its true extent.
std::vector<engine::Vec3> BoxCorners(const engine::Transform& t, engine::Vec3 center,
                                     engine::Vec3 half) {
    std::vector<engine::Vec3> out;
    out.reserve(8);
    for (int i = 0; i < 8; ++i)
        out.push_back(t.transformPoint(center + engine::Vec3((i & 1) ? half.x : -half.x,
                                                             (i & 2) ? half.y : -half.y,
                                                             (i & 4) ? half.z : -half.z)));
    return out;
}

// Starts at the first corner, since a box begun at zero would stretch to the track's origin. The
// corners must not be empty.
TrackBox BoxOf(const std::vector<engine::Vec3>& corners, const TrackFrame& frame) {
    TrackBox box = TrackBox::At(TrackMap::Locate(frame, corners.front()));
    for (const engine::Vec3& c : corners) box.Add(TrackMap::Locate(frame, c));
    return box;
}

const TrackFrame& FrameOf(const engine::GameObject& o, const TrackMap& track) {
    int part = track.PartIndex(o.getComponentInParent<LevelPart>());
    return track.NearestFrame(part, o.transform().position());
}

/// A moving part's shapes over the whole of its path or turn.
void Sweep(TrackBox& box, const std::vector<engine::Vec3>& corners, const TrackFrame& frame,
           const Element& element, const engine::Collider& shape) {
    if (auto* patrol = dynamic_cast<const PatrolObstacle*>(&element)) {
        const engine::GameObject* move = patrol->move.get();
        // A shape that does not hang from the moving part stays where it stands, so its resting
        // box is enough.
        if (!move || !shape.gameObject().transform().isChildOf(move->transform())) return;
        const engine::Transform* parent = move->transform().parent();
        for (const engine::Vec3& end : {patrol->start, patrol->end}) {
            // The ends are local positions of the moving part, so the shift is measured from where
            // it is now: at x = 1 with ends -2 and 2, the shifts are -3 and +1. The parent then
            // turns them into world space.
            engine::Vec3 local = end - move->transform().localPosition();
            engine::Vec3 shift = parent ? parent->transformVector(local) : local;
            for (const engine::Vec3& c : corners) box.Add(TrackMap::Locate(frame, c + shift));
        }
    } else if (auto* spin = dynamic_cast<const SpinObstacle*>(&element)) {
        const engine::GameObject* move = spin->move.get();
        if (!move || !shape.gameObject().transform().isChildOf(move->transform())) return;
        // Round and round about the moving part's own position: a disc.
        TrackPoint pivot = TrackMap::Locate(frame, move->transform().position());
        // The farthest corner sets the radius, with height left out: a corner 3 along and 4
        // sideways of the pivot gives 5. The box becomes the square around that disc and keeps its
        // own heights.
        float reach = 0.f;
        for (const engine::Vec3& c : corners) {
            TrackPoint p = TrackMap::Locate(frame, c);
            reach = std::max(reach, std::hypot(p.distance - pivot.distance, p.lateral - pivot.lateral));
        }
        box.Merge({pivot.distance - reach, pivot.distance + reach, pivot.lateral - reach,
                   pivot.lateral + reach, box.y0, box.y1});
    }
}

}  // namespace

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

// A negative slot stands for a whole shape, for which the collider alone decides. Otherwise the
// slot is a cube's index, and the cube counts while its value is above zero; an index past the end
// of the values is not live.
bool Thing::Live() const {
    const engine::Collider* s = shape.get();
    if (!s || !s->isActiveAndEnabled()) return false;
    if (slot < 0) return true;
    const CubeObstacle* c = cubes.get();
    return c && size_t(slot) < c->values.size() && c->values[size_t(slot)] > 0;
}

// The first match wins. Gains are positive and costs negative, so a food amount of 5 becomes 5 or
// -5 by its class. An empty result makes ReadShape leave the element out.
std::optional<Worth> WorthOf(const Element& e) {
    if (dynamic_cast<const CoinElement*>(&e)) return Worth{ThingKind::Reward, 1.f};
    if (auto* f = dynamic_cast<const healthyFoodElement*>(&e))
        return Worth{ThingKind::Reward, float(f->amount)};
    if (auto* f = dynamic_cast<const FastFoodElement*>(&e))
        return Worth{ThingKind::Harm, -float(f->amount)};
    if (dynamic_cast<const KeyElement*>(&e)) return Worth{ThingKind::Reward, 8.f};
    if (dynamic_cast<const BonusCoinElement*>(&e)) return Worth{ThingKind::Balloon, 10.f};
    std::string_view type = e.typeName();
    if (type == "BlobElement") return Worth{ThingKind::Reward, 10.f};
    // Only the blob body reacts to a gate: it grows through the gate's blob and shrinks
    // through its mace.
    if (auto* gate = dynamic_cast<const GateElement*>(&e)) {
        // With both models active the blob decides, as it is asked first.
        if (gate->blobModel && gate->blobModel->activeSelf()) return Worth{ThingKind::Reward, 5.f};
        if (gate->maceModel && gate->maceModel->activeSelf()) return Worth{ThingKind::Harm, -10.f};
        return std::nullopt;
    }
    if (type == "MaterialObstacle" || type == "BoxObstacle" || type == "CubeObstacle" ||
        type == "BreakObstacle")
        return Worth{ThingKind::Harm, -10.f};
    // Large enough to drown the other fixed worths: it takes 100,000 rewards of 10 to make up for
    // one.
    if (type == "SimpleObstacle" || type == "PatrolObstacle" || type == "SpinObstacle")
        return Worth{ThingKind::Deadly, -1e6f};
    if (type == "Kicker" || type == "Springs" || type == "SpeedUp")
        return Worth{ThingKind::Booster, 1.f};
    // The offer spans the road: the bot meets it whichever way it steers.
    if (type == "RvJump") return Worth{ThingKind::Offer, 0.f};
    return std::nullopt;
}

std::vector<engine::Vec3> ShapeCorners(const engine::Collider& shape) {
    engine::ShapeSpec s = shape.shape();
    engine::Vec3 half = s.size * 0.5f;
    if (s.kind == engine::ShapeSpec::Kind::Sphere) half = engine::Vec3(s.radius);
    if (s.kind == engine::ShapeSpec::Kind::Capsule) {
        half = engine::Vec3(s.radius);
        // The height includes the round ends, so half of it cannot be less than the radius: radius
        // 0.5 and height 2 give 1 along the axis, height 0.6 still gives 0.5. The clamp keeps the
        // axis a valid index.
        half[std::clamp(s.direction, 0, 2)] = std::max(s.radius, s.height * 0.5f);
    }
    return BoxCorners(shape.transform(), s.center, half);
}

void LevelReading::ReadShape(engine::Collider& shape, const Element& element,
                             const TrackMap& track) {
    auto worth = WorthOf(element);
    if (!worth) return;
    const TrackFrame& frame = FrameOf(shape.gameObject(), track);
    std::vector<engine::Vec3> corners = ShapeCorners(shape);
    Thing t{worth->kind, worth->value, BoxOf(corners, frame), {}, &shape, nullptr, -1};
    Sweep(t.box, corners, frame, element, shape);
    if (auto* balloon = dynamic_cast<const BonusCoinElement*>(&element))
        if (const engine::ParticleSystem* pop = balloon->earnCoinFx.get())
            t.target = TrackMap::Locate(frame, pop->transform().position());
    things_.push_back(t);
}

void LevelReading::ReadCubes(CubeObstacle& cubes, const TrackMap& track) {
    // One wide shape, but only the cubes that stand hurt: each is read as its own box.
    engine::Collider* shape = cubes.gameObject().getComponentInChildren<engine::Collider>(true);
    if (!shape) return;
    for (size_t i = 0; i < cubes.cubes.size(); ++i) {
        const engine::GameObject* cube = cubes.cubes[i].get();
        // An empty entry is skipped but still counted, so that the slot stays the index into the
        // cube values.
        if (!cube) continue;
        const TrackFrame& frame = FrameOf(*cube, track);
        // A unit cube about the object's origin; the transform's scale gives it its real size.
        auto corners = BoxCorners(cube->transform(), engine::Vec3(0.f), engine::Vec3(0.5f));
        things_.push_back({ThingKind::Harm, -10.f, BoxOf(corners, frame), {}, shape, &cubes,
                           static_cast<int>(i)});
    }
}

LevelReading::LevelReading(Level& level, const TrackMap& track, engine::GameObject& character,
                           engine::GameObject& head) {
    for (CubeObstacle* cubes : level.gameObject().getComponentsInChildren<CubeObstacle>(true))
        ReadCubes(*cubes, track);
    for (engine::Collider* shape :
         level.gameObject().getComponentsInChildren<engine::Collider>(true)) {
        const Element* element = shape->gameObject().getComponentInParent<Element>();
        // Cubes were read one by one above; their wide shape would otherwise be added again as a
        // single harm.
        if (!element || dynamic_cast<const CubeObstacle*>(element)) continue;
        ReadShape(*shape, *element, track);
    }
    // Ordered by near edge alone: a long box may still reach past the start of those after it.
    // Equal edges keep their reading order.
    std::stable_sort(things_.begin(), things_.end(),
                     [](const Thing& a, const Thing& b) { return a.box.d0 < b.box.d0; });

    // The runner's shapes, in her body's frame: sideways, up and along the track.
    const engine::Transform& root = character.transform();
    // Subtracted from points in the character's space, so the head has to be a direct child of the
    // character for the two to match.
    const engine::Vec3 body = head.transform().localPosition();
    bool any = false;
    for (engine::Collider* shape : character.getComponentsInChildren<engine::Collider>(false)) {
        for (const engine::Vec3& corner : ShapeCorners(*shape)) {
            engine::Vec3 p = root.inverseTransformPoint(corner) - body;
            TrackPoint q{p.z, p.x, p.y};
            if (!any) player_ = TrackBox::At(q);
            any = true;
            player_.Add(q);
        }
    }
    // Without a collider the runner is taken as 0.6 long, 0.6 wide and 1.8 high.
    if (!any) player_ = {-0.3f, 0.3f, -0.3f, 0.3f, 0.f, 1.8f};
}

}  // namespace bot
