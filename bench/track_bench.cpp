// Building a level's road: samples, frames and mesh for every segment, and the road mesh on
// its own.

#include "engine/game_object.h"
#include "engine/mesh.h"
#include "track/group_path.h"
#include "track/road_mesh.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using engine::Vec3;

/// Ten segments of about 40 units each: straights, single turns and S-bends in turn.
std::vector<std::vector<Vec3>> MixedRoad400() {
    std::vector<std::vector<Vec3>> roads;
    for (int i = 0; i < 10; ++i) {
        // Ten segments give i % 3 == 0 four times (0, 3, 6, 9), so the road has four straights,
        // three turns and three S-bends. The turn's points span 20 + 20 units, the S-bend's about
        // 12 + 14.5 + 14.
        switch (i % 3) {
            case 0:
                roads.push_back({Vec3(0.f), Vec3(0.f, 0.f, 40.f)});
                break;
            case 1:
                roads.push_back({Vec3(0.f), Vec3(0.f, 0.f, 20.f), Vec3(10.f, 0.f, 37.3f)});
                break;
            default:
                roads.push_back({Vec3(0.f), Vec3(0.f, 0.f, 12.f), Vec3(-8.f, 1.f, 24.f),
                                 Vec3(-8.f, 1.f, 38.f)});
                break;
        }
    }
    return roads;
}

// The objects own the components that `segments` points to, so the raw pointers are good only
// while `objects` keeps its entries.
struct Level {
    std::vector<std::unique_ptr<engine::GameObject>> objects;
    std::vector<RoadCreator::GroupPath*> segments;
};

Level MakeLevel() {
    Level level;
    for (auto& points : MixedRoad400()) {
        auto o = std::make_unique<engine::GameObject>("Segment");
        auto* segment = o->addComponent<RoadCreator::GroupPath>();
        o->addComponent<engine::MeshFilter>();
        segment->points = points;
        level.segments.push_back(segment);
        // Moving the unique_ptr leaves the GameObject where it is on the heap, so the segment
        // pointer stored just before stays valid.
        level.objects.push_back(std::move(o));
    }
    return level;
}

void BM_BuildRoad400(benchmark::State& state) {
    Level level = MakeLevel();
    size_t vertices = 0;
    for (auto _ : state) {
        // Reset on each pass so that the count ends as one road's vertices; the rate counter below
        // multiplies by the iterations itself.
        vertices = 0;
        for (auto* segment : level.segments) {
            segment->CreateRoad();
            vertices += segment->RoadMesh()->vertices.size();
        }
        benchmark::ClobberMemory();
    }
    const auto segments = static_cast<double>(level.segments.size());
    // The inverted rate is time per segment: with 10 segments and 200 us an iteration it shows 20
    // us.
    state.counters["per_segment"] = benchmark::Counter(
        segments, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["vertices_per_s"] = benchmark::Counter(
        static_cast<double>(vertices), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_BuildRoad400)->Unit(benchmark::kMicrosecond);

// Next to the writer's own rate, the same bytes (positions, normals, texture coordinates,
// index lists and the ups handed back) copied by memcpy between kept buffers, timed in turn
// with each build: memcpy_ratio is the writer's speed as a share of a plain copy's.
void BM_RoadMesh(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::vector<Vec3> samples;
    // Samples lie 0.5 apart along z and sway up to 5 units in x, so 80 of them reach z = 39.5 and
    // 8000 reach 3999.5.
    for (int64_t i = 0; i < state.range(0); ++i)
        samples.emplace_back(std::sin(0.01f * static_cast<float>(i)) * 5.f, 0.f,
                             0.5f * static_cast<float>(i));
    std::vector<Vec3> ups;
    size_t vertices = 0;
    std::vector<unsigned char> from, to;
    Clock::duration building{}, copying{};
    for (auto _ : state) {
        // Emptied before the clock is read; clear keeps the vector's capacity from the pass
        // before.
        ups.clear();
        const auto t0 = Clock::now();
        auto mesh = RoadCreator::BuildRoadMesh(samples, 3.f, 5.f, ups);
        benchmark::DoNotOptimize(mesh.get());
        const auto t1 = Clock::now();
        // The samples are the same on every pass, so the first mesh gives the byte count for all.
        // Filling both buffers here, between the two timed spans, also touches their memory before
        // the first copy is timed.
        if (from.empty()) {
            size_t bytes = mesh->vertices.size() * sizeof(Vec3) + mesh->normals.size() * sizeof(Vec3) +
                           mesh->uv.size() * sizeof(engine::Vec2) + ups.size() * sizeof(Vec3);
            for (const auto& list : mesh->subMeshes) bytes += list.size() * sizeof(uint32_t);
            from.assign(bytes, 1);
            to.assign(bytes, 0);
        }
        const auto t2 = Clock::now();
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        building += t1 - t0;
        copying += t3 - t2;
        vertices = mesh->vertices.size();
    }
    state.counters["vertices_per_s"] = benchmark::Counter(
        static_cast<double>(vertices), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes"] = static_cast<double>(from.size());
    // Both totals cover the same passes, so their quotient needs no division by iterations: 2 ms
    // of copying against 10 ms of building gives 0.2. The max keeps the divisor above zero.
    state.counters["memcpy_ratio"] =
        static_cast<double>(copying.count()) / static_cast<double>(std::max<Clock::rep>(building.count(), 1));
}
BENCHMARK(BM_RoadMesh)->Arg(80)->Arg(800)->Arg(8000)->Unit(benchmark::kMicrosecond);

void BM_SegmentQueries(benchmark::State& state) {
    Level level = MakeLevel();
    // Index 2 is the first S-bend, the four-point shape. Its road is built once, ahead of the
    // loop, so only the queries are timed.
    RoadCreator::GroupPath* segment = level.segments[2];
    segment->CreateRoad();
    float t = 0.f;
    for (auto _ : state) {
        // Steps of 0.001 sweep the whole segment in about a thousand passes, and the wrap keeps t
        // within 0 to 1.
        t += 0.001f;
        if (t > 1.f) t = 0.f;
        benchmark::DoNotOptimize(segment->GetPointAtTime(t));
        benchmark::DoNotOptimize(segment->GetDirectionAtTime(t));
    }
}
BENCHMARK(BM_SegmentQueries);

}  // namespace
