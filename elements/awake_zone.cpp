#include "elements/awake_zone.h"

#include <algorithm>
#include <cmath>

namespace {
bool Finite(const engine::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The zone is looked at again once the centre has moved this far; what lies within the radius
// plus this is then awake, so nothing within the radius is ever asleep in between. Only what
// lies beyond the radius plus twice this is sent to sleep, so that an element at the edge
// does not wake and sleep by turns.
constexpr float kRecheckDistance = 10.f;
}  // namespace

void AwakeZone::Gather(const engine::GameObject& root) {
    elements_.clear();
    cells_.clear();
    cellSize_ = 0.f;
    awake_.clear();
    lastCentre_.reset();
    for (Element* e : root.getComponentsInChildren<Element>(true)) {
        // One that stands nowhere (broken content) stays awake: it cannot be far.
        if (!e->MovesOnItsOwn() || !Finite(e->transform().position())) continue;
        awake_.push_back(static_cast<uint32_t>(elements_.size()));
        elements_.push_back({e, e->transform().position(), true});
    }
}

int AwakeZone::CellOf(float coordinate) const {
    return static_cast<int>(std::clamp(std::floor(coordinate / cellSize_), -1e9f, 1e9f));
}

AwakeZone::CellKey AwakeZone::KeyOf(int x, int z) const {
    return (static_cast<CellKey>(x) << 32) ^ static_cast<CellKey>(static_cast<uint32_t>(z));
}

void AwakeZone::Build(float cellSize) {
    cells_.clear();
    cellSize_ = cellSize;
    for (uint32_t i = 0; i < elements_.size(); ++i) {
        const engine::Vec3& at = elements_[i].at;
        cells_[KeyOf(CellOf(at.x), CellOf(at.z))].push_back(i);
    }
}

void AwakeZone::SetAwake(uint32_t index, bool awake) {
    Mover& m = elements_[index];
    m.awake = awake;
    if (Element* e = m.element.get()) e->SetAwake(awake);
}

void AwakeZone::Update(const engine::Vec3& centre, float radius) {
    if (elements_.empty() || !Finite(centre)) return;
    // A radius that is no number keeps everything awake.
    if (std::isnan(radius)) radius = HUGE_VALF;
    if (lastCentre_ && radius == lastRadius_ &&
        glm::distance(centre, *lastCentre_) < kRecheckDistance)
        return;
    lastCentre_ = centre;
    lastRadius_ = radius;
    const float wakeRadius = radius + kRecheckDistance;
    const float sleepRadius = radius + 2.f * kRecheckDistance;
    // Cells as wide as the zone: all it holds lies in the centre's cell and the eight around.
    if (cellSize_ < sleepRadius) Build(sleepRadius);

    for (size_t k = awake_.size(); k-- > 0;) {
        const uint32_t i = awake_[k];
        if (glm::distance(elements_[i].at, centre) <= sleepRadius) continue;
        SetAwake(i, false);
        awake_[k] = awake_.back();
        awake_.pop_back();
    }
    const int cx = CellOf(centre.x), cz = CellOf(centre.z);
    for (int x = cx - 1; x <= cx + 1; ++x)
        for (int z = cz - 1; z <= cz + 1; ++z) {
            auto cell = cells_.find(KeyOf(x, z));
            if (cell == cells_.end()) continue;
            for (uint32_t i : cell->second) {
                if (elements_[i].awake || glm::distance(elements_[i].at, centre) > wakeRadius)
                    continue;
                SetAwake(i, true);
                awake_.push_back(i);
            }
        }
}
