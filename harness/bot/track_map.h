#pragma once
// The track of a built level as a player reads it: every part sampled every half unit of
// travel, with the frame the runner faces there. A world point is located as a distance from
// the start of the level, a sideways offset and a height above the road.

#include "core/level.h"

#include <vector>

namespace bot {

/// Where a world point lies relative to the track.
struct TrackPoint {
    float distance = 0.f;  // along the level, as Level::GlobalTravelDistance counts it
    float lateral = 0.f;   // to the runner's right
    float height = 0.f;    // above the road
};

/// The runner's frame at one sample of a part.
struct TrackFrame {
    engine::Vec3 position{0.f};
    engine::Vec3 forward{0.f, 0.f, 1.f};
    engine::Vec3 right{1.f, 0.f, 0.f};
    engine::Vec3 up{0.f, 1.f, 0.f};
    float distance = 0.f;
};

class TrackMap {
public:
    static constexpr float kSampleStep = 0.5f;

    /// Samples every part of a level that has been set up.
    explicit TrackMap(Level& level);

    /// The index of `part` in the level, or -1.
    int PartIndex(const LevelPart* part) const;
    /// Nearest sample of part `index` (of any part when -1) to a world point.
    const TrackFrame& NearestFrame(int index, const engine::Vec3& world) const;
    static TrackPoint Locate(const TrackFrame& frame, const engine::Vec3& world);
    /// Distance the runner has reached `seconds` after being at `from`, going at `speed`
    /// until the end of her part and at each later part's own speed after it.
    float DistanceAfter(float from, float seconds, float speed) const;

private:
    struct PartSamples {
        const LevelPart* part;
        std::vector<TrackFrame> frames;
        float start;
        float end;
        float speed;
    };
    std::vector<PartSamples> parts_;
};

}  // namespace bot
