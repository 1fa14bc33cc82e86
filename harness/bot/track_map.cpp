/*
 * Lays the parts of a level end to end on one distance axis and samples frames along each. A world
 * point is placed in two steps: NearestFrame picks a sample, then Locate projects the point onto
 * its axes. DistanceAfter needs only the parts' bounds and speeds, which are copied at
 * construction, so later changes to the level do not show here.
 */
#include "harness/bot/track_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bot {

TrackMap::TrackMap(Level& level) {
    float start = 0.f;
    for (LevelPart* part : level.levelParts) {
        float length = part->Length();
        PartSamples samples{part, {}, start, start + length, part->speed};
        // At least two samples keep the division by count - 1 valid. A length of 1.2 gives
        // ceil(2.4) + 1 = 4 samples, 0.4 apart, both ends included.
        int count = std::max(2, static_cast<int>(std::ceil(length / kSampleStep)) + 1);
        samples.frames.reserve(size_t(count));
        for (int k = 0; k < count; ++k) {
            float t = float(k) / float(count - 1);
            engine::Quat q = part->GetDirectionAtTime(t);
            TrackFrame f;
            f.position = part->GetPointAtTime(t);
            f.forward = q * engine::kForward;
            f.right = q * engine::kRight;
            f.up = q * engine::kUp;
            f.distance = start + t * length;
            samples.frames.push_back(f);
        }
        parts_.push_back(std::move(samples));
        start += length;
    }
}

int TrackMap::PartIndex(const LevelPart* part) const {
    for (size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].part == part) return static_cast<int>(i);
    return -1;
}

const TrackFrame& TrackMap::NearestFrame(int index, const engine::Vec3& world) const {
    static const TrackFrame none;
    const TrackFrame* best = &none;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (index >= 0 && static_cast<int>(i) != index) continue;
        for (const TrackFrame& f : parts_[i].frames) {
            engine::Vec3 d = world - f.position;
            float squared = glm::dot(d, d);
            // On a tie the earlier sample stays, so at a seam the earlier part wins.
            if (squared < bestDistance) {
                bestDistance = squared;
                best = &f;
            }
        }
    }
    return *best;
}

float TrackMap::DistanceAfter(float from, float seconds, float speed) const {
    float d = from;
    for (const PartSamples& p : parts_) {
        if (p.end <= d) continue;
        // The part holding `from` uses the given speed. From 10 at speed 4, a part ending at 12
        // takes 0.5 s; the other 0.5 s of one second at a next part's speed 6 gives 15.
        float v = std::max(p.start < from + 1e-4f ? speed : p.speed, 0.1f);
        float need = (p.end - d) / v;
        if (need >= seconds) return d + seconds * v;
        seconds -= need;
        d = p.end;
    }
    // Beyond the last part the runner would go on at the speed she has.
    return d + seconds * std::max(speed, 0.1f);
}

TrackPoint TrackMap::Locate(const TrackFrame& frame, const engine::Vec3& world) {
    engine::Vec3 d = world - frame.position;
    return {frame.distance + glm::dot(d, frame.forward), glm::dot(d, frame.right),
            glm::dot(d, frame.up)};
}

}  // namespace bot
