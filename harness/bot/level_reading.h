#pragma once
// What the bot reads of a level, as a player sees it ahead: every contact shape of an element,
// where it lies on the track (a box in distance, sideways offset and height) and what touching
// it is worth; and the box of the runner's own shapes around her body. Moving obstacles are
// read as the whole room they sweep.

#include "harness/bot/track_map.h"
#include "elements/element.h"
#include "engine/collider.h"

#include <optional>
#include <vector>

class CubeObstacle;

namespace bot {

enum class ThingKind { Reward, Harm, Deadly, Booster, Balloon, Offer };

/// A box in track space: along the level, sideways and up.
struct TrackBox {
    float d0 = 0.f, d1 = 0.f;
    float x0 = 0.f, x1 = 0.f;
    float y0 = 0.f, y1 = 0.f;
    static TrackBox At(const TrackPoint& p) {
        return {p.distance, p.distance, p.lateral, p.lateral, p.height, p.height};
    }
    void Add(const TrackPoint& p);
    void Merge(const TrackBox& other);
};

struct Worth {
    ThingKind kind;
    float value;  // in the run's reward units (tenths of a gem); negative for harm
};

/// How the bot values touching an element; nothing for kinds that neither help nor hurt.
std::optional<Worth> WorthOf(const Element& element);

struct Thing {
    ThingKind kind = ThingKind::Reward;
    float value = 0.f;
    TrackBox box;
    /// Where a balloon must be reached (its centre).
    TrackPoint target;
    engine::Ref<engine::Collider> shape;
    /// A cube of a cube obstacle stands (and hurts) while its value is above 0.
    engine::Ref<CubeObstacle> cubes;
    int slot = -1;
    /// Whether it can still be touched.
    bool Live() const;
};

class LevelReading {
public:
    LevelReading(Level& level, const TrackMap& track, engine::GameObject& character,
                 engine::GameObject& head);

    /// Sorted by where they begin along the level.
    const std::vector<Thing>& Things() const { return things_; }
    /// The runner's shapes relative to her body (the head object): sideways, up, and along.
    const TrackBox& Player() const { return player_; }

private:
    void ReadShape(engine::Collider& shape, const Element& element, const TrackMap& track);
    void ReadCubes(CubeObstacle& cubes, const TrackMap& track);

    std::vector<Thing> things_;
    TrackBox player_;
};

/// The corners of a shape's bounding box in world space.
std::vector<engine::Vec3> ShapeCorners(const engine::Collider& shape);

}  // namespace bot
