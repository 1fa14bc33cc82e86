/*
 * Each make helper creates a new object, adds its component and sets the fields a build reads, but
 * leaves the build to the test, so that settings can still be changed before Init. Tests use the
 * returned pointers without deleting them.
 */
#pragma once
// Helpers to put road segments and elements into a headless engine's scene.

#include "elements/element.h"
#include "engine/mesh.h"
#include "support/engine_fixture.h"
#include "track/group_path.h"

#include <gtest/gtest.h>

#include <vector>

namespace track_testing {

/// An element that counts its set-ups.
class CountingElement : public Element {
public:
    // The count tells a set-up that was skipped from one that ran once or several times.
    void Init() override { ++inits; }
    void OnHit(IPlayerCollider*) override {}
    int inits = 0;
};

inline void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected,
                       float tolerance = 1e-4f) {
    // The tolerance applies to each axis on its own, not to the distance, and a failure names the
    // axis.
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of " << engine::toString(actual);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of " << engine::toString(actual);
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z of " << engine::toString(actual);
}

inline void ExpectSameRotation(const engine::Quat& actual, const engine::Quat& expected,
                               float degrees = 0.01f) {
    // Opposite quaternions describe the same turn, so the angle is compared and not the four
    // components.
    EXPECT_LT(engine::angleBetween(actual, expected), degrees);
}

class TrackTest : public testing_support::EngineTest {
protected:
    /// A segment with a mesh holder, not yet built.
    template <class Segment = RoadCreator::GroupPath>
    Segment* MakeSegment(std::vector<engine::Vec3> points, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = make("Segment", parent);
        auto* segment = o->addComponent<Segment>();
        // The holder is added after the segment, so a build must look it up itself.
        o->addComponent<engine::MeshFilter>();
        segment->points = std::move(points);
        return segment;
    }

    CountingElement* MakeElement(engine::GameObject* parent, float position) {
        auto* e = make("Element", parent)->addComponent<CountingElement>();
        // This is the element's own position field; its transform is left as it was made.
        e->position = position;
        return e;
    }

    GroupElement* MakeGroup(engine::GameObject* parent, float position) {
        auto* g = make("Group", parent)->addComponent<GroupElement>();
        g->position = position;
        return g;
    }
};

}  // namespace track_testing
