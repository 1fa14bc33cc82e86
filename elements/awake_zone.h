#pragma once
// The elements that move on their own (patrols, spinners) are awake only near the runner.
// Further away their loops sleep, so that they cost nothing however long the level is; coming
// near, each wakes exactly where its loop stands by then. The zone is a sphere about her, as
// far as the camera sees and more: what sleeps is never drawn, touched or looked at.

#include "elements/element.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class AwakeZone {
public:
    /// Takes in the elements below `root` that move on their own, where they stand now (once
    /// they are placed); all of them awake.
    void Gather(const engine::GameObject& root);
    /// Keeps awake what lies within `radius` of `centre` and sends what lies well beyond to
    /// sleep. Cheap to call every frame: it looks again only once the centre has moved a few
    /// units, and then only at the elements around it.
    void Update(const engine::Vec3& centre, float radius);

    size_t ElementCount() const { return elements_.size(); }
    size_t AwakeCount() const { return awake_.size(); }

private:
    struct Mover {
        engine::Ref<Element> element;
        engine::Vec3 at{0.f};
        bool awake = true;
    };
    using CellKey = int64_t;
    CellKey KeyOf(int x, int z) const;
    int CellOf(float coordinate) const;
    void Build(float cellSize);
    void SetAwake(uint32_t index, bool awake);

    std::vector<Mover> elements_;
    std::unordered_map<CellKey, std::vector<uint32_t>> cells_;
    float cellSize_ = 0.f;
    std::vector<uint32_t> awake_;
    std::optional<engine::Vec3> lastCentre_;
    float lastRadius_ = 0.f;
};
