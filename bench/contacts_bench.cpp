// One contact step with the player's body moving along a stretch of 500 element shapes,
// with and without 4,500 more shapes far away; the cost should not follow the far ones.

#include "alloc_counter.h"
#include "engine/collider.h"
#include "engine/contacts.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/headless/headless_platform.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kNear = 500;
constexpr float kSpacing = 2.f;  // along the road, between rows of shapes
constexpr float kStretch = kNear / 3 * kSpacing;

class Counter : public engine::Component {
public:
    int64_t contacts = 0;
    void onTriggerEnter(engine::Collider&) override { ++contacts; }
};

/// Element shapes in three lanes, one row every kSpacing along z from `from`.
void Lay(engine::World& world, int count, float from) {
    for (int i = 0; i < count; ++i) {
        engine::GameObject* o = world.createObject("Element");
        o->setLayer(10);
        const float lane = static_cast<float>(i % 3 - 1) * 2.f;
        o->transform().setPosition({lane, 0.8f, from + static_cast<float>(i / 3) * kSpacing});
        if (i % 2)
            o->addComponent<engine::BoxCollider>()->setSize({0.8f, 0.8f, 0.8f});
        else
            o->addComponent<engine::SphereCollider>()->setRadius(0.45f);
    }
}

void BM_ContactStep(benchmark::State& state) {
    engine::log::setQuiet(true);
    platform::headless::HeadlessPlatform platform;
    engine::Engine e(platform.services());
    Lay(e.world(), kNear, 0.f);
    Lay(e.world(), static_cast<int>(state.range(0)) - kNear, 10 * kStretch);
    engine::GameObject* body = e.world().createObject("Body");
    body->setLayer(9);
    auto* capsule = body->addComponent<engine::CapsuleCollider>();
    capsule->setCenter({0.f, 0.9f, 0.f});
    capsule->setRadius(0.3f);
    capsule->setHeight(1.8f);
    auto* counter = body->addComponent<Counter>();
    engine::ContactWorld& contacts = engine::ContactWorld::current();
    contacts.step();  // every shape placed once

    // She runs at 10 units a second and weaves across the lanes, a fixed step at a time.
    float z = 0.f, t = 0.f;
    int64_t steps = 0;
    const int64_t before = bench::allocationCount();
    for (auto _ : state) {
        z += 0.2f;
        t += 0.02f;
        if (z > kStretch) z = 0.f;
        body->transform().setPosition({2.5f * std::sin(t), 0.f, z});
        contacts.step();
        ++steps;
    }
    state.counters["shapes"] = static_cast<double>(contacts.shapeCount());
    state.counters["contacts/step"] =
        static_cast<double>(counter->contacts) / static_cast<double>(steps);
    state.counters["allocs/step"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_ContactStep)
    ->Arg(kNear)
    ->Arg(5000)
    ->Repetitions(9)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kNanosecond);

}  // namespace
