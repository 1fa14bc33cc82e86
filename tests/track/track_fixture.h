#pragma once
// A headless engine and helpers to put road segments and elements into its scene.

#include "elements/element.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/mesh.h"
#include "platform/headless/headless_platform.h"
#include "track/group_path.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace track_testing {

/// An element that counts its set-ups.
class CountingElement : public Element {
  public:
    void Init() override { ++inits; }
    void OnHit(IPlayerCollider*) override {}
    int inits = 0;
};

inline void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected,
                       float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of " << engine::toString(actual);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of " << engine::toString(actual);
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z of " << engine::toString(actual);
}

inline void ExpectSameRotation(const engine::Quat& actual, const engine::Quat& expected,
                               float degrees = 0.01f) {
    EXPECT_LT(engine::angleBetween(actual, expected), degrees);
}

class TrackTest : public ::testing::Test {
  protected:
    TrackTest() : engine_(std::make_unique<engine::Engine>(platform_.services())) {}

    engine::World& world() { return engine_->world(); }
    engine::Engine& engine() { return *engine_; }

    engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
        return world().createObject(name, parent ? &parent->transform() : nullptr);
    }

    /// A segment with a mesh holder, not yet built.
    template <class Segment = RoadCreator::GroupPath>
    Segment* MakeSegment(std::vector<engine::Vec3> points, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = Make("Segment", parent);
        auto* segment = o->addComponent<Segment>();
        o->addComponent<engine::MeshFilter>();
        segment->points = std::move(points);
        return segment;
    }

    CountingElement* MakeElement(engine::GameObject* parent, float position) {
        auto* e = Make("Element", parent)->addComponent<CountingElement>();
        e->position = position;
        return e;
    }

    GroupElement* MakeGroup(engine::GameObject* parent, float position) {
        auto* g = Make("Group", parent)->addComponent<GroupElement>();
        g->position = position;
        return g;
    }

    platform::headless::HeadlessPlatform platform_;
    std::unique_ptr<engine::Engine> engine_;
    engine::log::Capture logs_;
};

}  // namespace track_testing
