/*
 * Builds track objects from JSON text and checks the loaded fields, the geometry they give once
 * initialised, and what happens to values of the wrong kind. The first two tests share one level
 * text: one reads the built tree directly, the other a copy the world makes from it. The third has
 * its own text full of bad values. Build hands the test ownership of the tree, and Find picks a
 * component out of a tree by path.
 */
#include "engine/copy_fields.h"
#include "track/air_line.h"
#include "track/track_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::Vec3;
using RoadCreator::GroupPath;
using RoadCreator::GroupPath2;

// The tests below repeat these numbers, so change both together: the coin's 2 under the group's 4
// gives 6, and the slide's curve ends at 384 and -30.
const char* kJsonLevel = R"({"name": "Level", "children": [
  {"name": "Road", "components": [
     {"type": "GroupPath", "speed": 12, "points": [[0, 0, 0], [0, 0, 20], [10, 0, 30]],
      "turnCurvePercent": 0.3, "thickness": 2},
     {"type": "MeshFilter"}],
   "children": [{"name": "Group", "components": [{"type": "GroupElement", "position": 4}],
                 "children": [{"name": "Coin",
                               "components": [{"type": "GroupElement", "position": 2}]}]}]},
  {"name": "Slide", "components": [
     {"type": "GroupPath2", "offCurve": false, "thickness": 1,
      "curve": {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                         {"time": 384, "value": -30, "inTangent": 0, "outTangent": 0}]}},
     {"type": "MeshFilter"}]},
  {"name": "Air", "components": [
     {"type": "AirLine", "length": 60, "flyHeight": 4.5, "speed": 14,
      "flyCurve": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1},
                            {"time": 1, "value": 0}]}}],
   "children": [{"name": "Coin", "position": [1, 0, 0],
                 "components": [{"type": "GroupElement"}]}]}]})";

class TrackJsonTest : public track_testing::TrackTest {
protected:
    std::unique_ptr<engine::GameObject> Build(const std::string& text) {
        return engine->resources().buildTree(nlohmann::json::parse(text), "test level");
    }
    // Null means either that the path leads nowhere or that the object there has no T. Paths start
    // below the root, so "Road/Group" leaves out "Level".
    template <class T>
    static T* Find(engine::GameObject& root, std::string_view path) {
        engine::Transform* t = root.transform().find(path);
        return t ? t->gameObject().getComponent<T>() : nullptr;
    }
};

TEST_F(TrackJsonTest, LevelAssetSetsEverySegmentField) {
    auto tree = Build(kJsonLevel);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(logs.count(engine::log::Level::Warning), 0);
    EXPECT_EQ(logs.count(engine::log::Level::Error), 0);

    auto* road = Find<GroupPath>(*tree, "Road");
    ASSERT_NE(road, nullptr);
    EXPECT_FLOAT_EQ(road->Speed(), 12.f);
    EXPECT_EQ(road->points,
              (std::vector<Vec3>{Vec3(0.f), Vec3(0.f, 0.f, 20.f), Vec3(10.f, 0.f, 30.f)}));
    EXPECT_FLOAT_EQ(road->turnCurvePercent, 0.3f);
    EXPECT_FLOAT_EQ(road->thickness, 2.f);
    EXPECT_FLOAT_EQ(Find<GroupElement>(*tree, "Road/Group")->position, 4.f);

    auto* slide = Find<GroupPath2>(*tree, "Slide");
    ASSERT_NE(slide, nullptr);
    // The Slide object exists, so null here shows that a GroupPath2 is not found when a GroupPath
    // is asked for.
    EXPECT_EQ(Find<GroupPath>(*tree, "Slide"), nullptr);
    ASSERT_EQ(slide->curve.keys.size(), 2u);
    // Sampled at the time of the last key, where the curve must give that key's own value.
    EXPECT_FLOAT_EQ(slide->curve.Evaluate(384.f), -30.f);
    EXPECT_FLOAT_EQ(slide->thickness, 1.f);

    auto* air = Find<AirLine>(*tree, "Air");
    ASSERT_NE(air, nullptr);
    EXPECT_FLOAT_EQ(air->length, 60.f);
    EXPECT_FLOAT_EQ(air->flyHeight, 4.5f);
    EXPECT_FLOAT_EQ(air->Speed(), 14.f);
    ASSERT_EQ(air->flyCurve.keys.size(), 3u);
    EXPECT_FLOAT_EQ(air->flyCurve.Evaluate(0.5f), 1.f);
}

TEST_F(TrackJsonTest, CopiedLevelBuildsAndChains) {
    auto tree = Build(kJsonLevel);
    // The components are looked up in the copy, not in the tree, so the checks that follow show
    // that scalars and curve keys survive the copying.
    engine::GameObject* level = world().instantiate(*tree);
    auto* road = Find<GroupPath>(*level, "Road");
    auto* slide = Find<GroupPath2>(*level, "Slide");
    auto* air = Find<AirLine>(*level, "Air");
    ASSERT_TRUE(road && slide && air);
    EXPECT_FLOAT_EQ(road->thickness, 2.f);
    ASSERT_EQ(slide->curve.keys.size(), 2u);
    ASSERT_EQ(air->flyCurve.keys.size(), 3u);

    // The pieces are chained front to back. Each is placed at the end point and out direction of
    // the one before, so that one must be initialised first, and the slide gets its points from
    // its curve before Init.
    road->Init();
    slide->GeneratePointsFromCurve();
    slide->transform().setPositionAndRotation(road->EndPoint(),
                                              engine::lookRotation(road->OutDirection()));
    slide->Init();
    // Both neighbours are set before Init. The road serves as the piece after the air line as
    // well, so three pieces are enough.
    air->Backward = slide;
    air->Next = road;
    air->transform().setPositionAndRotation(slide->EndPoint(),
                                            engine::lookRotation(slide->OutDirection()));
    air->Init();

    // Mesh depth comes from the asset.
    const engine::Mesh& mesh = *road->RoadMesh();
    EXPECT_NEAR(mesh.vertices[0].y - mesh.vertices[2].y, 2.f, 1e-5f);
    EXPECT_EQ(Find<engine::MeshFilter>(*level, "Road")->sharedMesh(), road->RoadMesh());
    // The coin sits 4 + 2 units into the road.
    auto* coin = Find<GroupElement>(*level, "Road/Group/Coin");
    EXPECT_FLOAT_EQ(coin->Position(), 6.f);
    track_testing::ExpectNear(coin->transform().position(),
                              road->GetPointAtTime(6.f / road->Length()));
    // The slide ends 384 units on and 30 down along the road's out direction.
    track_testing::ExpectNear(
        slide->EndPoint(), road->EndPoint() + road->OutDirection() * 384.f + Vec3(0.f, -30.f, 0.f),
        1e-3f);
    // The asset gives this coin an x of 1 on the object itself. That sideways offset must stay,
    // while y and z are expected to come from the arc.
    auto* airCoin = Find<GroupElement>(*level, "Air/Coin");
    EXPECT_FLOAT_EQ(airCoin->transform().localPosition().x, 1.f);
    // The arc point is brought into the air line's own space, because it is compared with the
    // coin's local position.
    const Vec3 onArc = air->transform().inverseTransformPoint(air->GetPointAtTime(0.2f));
    track_testing::ExpectNear(airCoin->transform().localPosition(), Vec3(1.f, onArc.y, onArc.z),
                              1e-3f);
}

TEST_F(TrackJsonTest, BadValuesAreLoggedAndKeepTheirDefaults) {
    auto tree = Build(R"({"name": "Bad", "children": [
      {"name": "Road", "components": [{"type": "GroupPath", "thickness": "deep",
                                       "turnCurvePercent": [1], "points": [[0, 0], [0, 0, 5]]}]},
      {"name": "Slide", "components": [{"type": "GroupPath2", "offCurve": "yes",
                                        "curve": [1, 2]}]},
      {"name": "Air", "components": [{"type": "AirLine", "flyCurve": 3, "length": "far",
                                      "flyHeight": 2}]}]})");
    ASSERT_NE(tree, nullptr);
    // One warning for each bad value, no more and no fewer. The list entry is named by its index,
    // since [0, 0] is one number short of a Vec3 while the entry after it is good.
    for (const char* field : {"'thickness'", "'turnCurvePercent'", "points[0]", "'offCurve'",
                              "'curve'", "'flyCurve'", "'length'"})
        EXPECT_EQ(logs.count(engine::log::Level::Warning, field), 1) << field;

    auto* road = Find<GroupPath>(*tree, "Road");
    // These are the defaults of GroupPath. They differ from the 2 and 0.3 in the shared level, so
    // a default cannot pass for a loaded value there.
    EXPECT_FLOAT_EQ(road->thickness, 5.f);
    EXPECT_FLOAT_EQ(road->turnCurvePercent, 0.2f);
    // A bad list entry keeps the zero default; the rest of the list still loads.
    EXPECT_EQ(road->points, (std::vector<Vec3>{Vec3(0.f), Vec3(0.f, 0.f, 5.f)}));

    auto* slide = Find<GroupPath2>(*tree, "Slide");
    EXPECT_FALSE(slide->offCurve);
    EXPECT_TRUE(slide->curve.keys.empty());

    auto* air = Find<AirLine>(*tree, "Air");
    EXPECT_FLOAT_EQ(air->length, 100.f);
    // A good value between bad ones still loads: one bad field does not stop the rest of its
    // component.
    EXPECT_FLOAT_EQ(air->flyHeight, 2.f);
    // The default here is a constant curve with keys, unlike the slide's curve, which stays empty.
    EXPECT_EQ(air->flyCurve, engine::FloatCurve::Constant(0.f, 1.f, 1.f));
}

}  // namespace
