#pragma once
// What the bot reads of a level, as a player sees it ahead: every contact shape of an element,
// where it lies on the track (a box in distance, sideways offset and height) and what touching
// it is worth; and the box of the runner's own shapes around her body.

#include "core/bot/track_map.h"
#include "elements/element.h"
#include "engine/collider.h"

#include <optional>

#include <string_view>
#include <vector>

namespace bot {

enum class ThingKind { Reward, Harm, Deadly, Booster, Balloon, Offer };

/// A box in track space: along the level, sideways and up.
struct TrackBox {
    float d0 = 0.f, d1 = 0.f;
    float x0 = 0.f, x1 = 0.f;
    float y0 = 0.f, y1 = 0.f;
    void Add(const TrackPoint& p);
    void Merge(const TrackBox& other);
};

struct Thing {
    ThingKind kind = ThingKind::Reward;
    /// Worth of touching it, in the run's reward units (tenths of a gem); negative for harm.
    float value = 0.f;
    TrackBox box;
    engine::Ref<engine::Collider> shape;
    /// Whether it can still be touched.
    bool Live() const;
};

struct Worth {
    ThingKind kind;
    float value;
};

/// How the bot values touching an element; nothing for kinds that neither help nor hurt.
std::optional<Worth> WorthOf(const Element& element);

class LevelReading {
public:
    LevelReading(Level& level, const TrackMap& track, engine::GameObject& character,
                 engine::GameObject& head);

    /// Sorted by where they begin along the level.
    const std::vector<Thing>& Things() const { return things_; }
    /// The runner's shapes relative to her body (the head object): sideways, up, and along.
    const TrackBox& Player() const { return player_; }

private:
    std::vector<Thing> things_;
    TrackBox player_;
};

/// The world box of a contact shape located in track space around `frame`.
std::optional<TrackBox> ShapeBox(const engine::Collider& shape, const TrackFrame& frame);

}  // namespace bot
