/*
 * Loads and unloads scenes in a running world and checks which are listed, when each request
 * finishes and what happens to the objects. Requests only take effect in step(), which runs a
 * frame, so the tests ask first, step, and then look. Ref handles are held across the steps
 * because they turn empty when their object is destroyed. Later tests add scene files whose
 * components refer to other objects, to see that the references lead into the loaded scene.
 */
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineTest;
using testing_support::TempContent;

class Scenes : public EngineTest {
protected:
    void SetUp() override {
        content.write("Scenes/A.json", R"({"roots": [{"name": "a1"}, {"name": "a2"}]})");
        // A scene file without "roots" is itself the single root object, here b1.
        content.write("Scenes/B.json", R"({"name": "b1"})");
        start(content.root());
    }
    // Names in the world's own order, so the comparisons check the order of loading as well as the
    // set.
    std::vector<std::string> loaded() {
        std::vector<std::string> names;
        for (int i = 0; i < world().sceneCount(); ++i) names.push_back(world().sceneAt(i).name());
        return names;
    }
    TempContent content;
};

using Names = std::vector<std::string>;

TEST_F(Scenes, SingleReplacesEverySceneAndAdditiveAddsOne) {
    world().loadScene("A", engine::LoadMode::Single);
    step();
    EXPECT_EQ(loaded(), (Names{"A"}));
    ASSERT_TRUE(world().findScene("A"));
    EXPECT_EQ(world().findScene("A")->roots().size(), 2u);
    world().loadScene("B", engine::LoadMode::Additive);
    step();
    EXPECT_EQ(loaded(), (Names{"A", "B"}));
    EXPECT_EQ(world().activeScene()->name(), "A");  // additive loads leave the active scene
    world().loadScene("B", engine::LoadMode::Single);
    step();
    EXPECT_EQ(loaded(), (Names{"B"}));
    EXPECT_EQ(world().activeScene()->name(), "B");
}

// Both are requested in the same frame. The first step finishes A alone, and B follows in the
// second, so code that waits for an asynchronous load must let at least one more frame pass.
TEST_F(Scenes, SynchronousLoadsFinishThisFrameAndAsynchronousOnesTheNext) {
    auto sync = world().loadScene("A");
    auto async = world().loadSceneAsync("B", engine::LoadMode::Additive);
    step();
    EXPECT_TRUE(sync->isDone());
    EXPECT_FALSE(async->isDone());
    EXPECT_EQ(loaded(), (Names{"A"}));
    step();
    EXPECT_TRUE(async->isDone());
    EXPECT_EQ(loaded(), (Names{"A", "B"}));
}

TEST_F(Scenes, UnloadIsAsynchronousAndDestroysTheScenesObjects) {
    world().loadScene("A");
    world().loadScene("B", engine::LoadMode::Additive);
    step();
    engine::Ref<engine::GameObject> b1(world().findScene("B")->find("b1"));
    ASSERT_TRUE(b1);
    auto op = world().unloadSceneAsync(*world().findScene("B"));
    step();
    // The unload is still pending after the first step, so the scene's objects can be used until
    // the second.
    EXPECT_TRUE(b1);
    step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(b1);
    EXPECT_EQ(loaded(), (Names{"A"}));
}

TEST_F(Scenes, ObjectsMarkedToSurviveOutliveSingleLoads) {
    world().loadScene("A");
    step();
    engine::Ref<engine::GameObject> keep(world().findScene("A")->find("a1"));
    // a2 shares the scene with a1 but is not marked, so it shows that only the marked root is
    // carried over.
    engine::Ref<engine::GameObject> lose(world().findScene("A")->find("a2"));
    engine::GameObject* child = make("child", keep.get());
    world().surviveLoads(child);  // the whole root survives
    world().loadScene("B");
    step();
    EXPECT_TRUE(keep);
    EXPECT_FALSE(lose);
    // Surviving moves the root out of A into a scene of its own, which is why replacing A does not
    // destroy it.
    EXPECT_EQ(keep->scene(), &world().surviveScene());
    EXPECT_EQ(loaded(), (Names{"B"}));  // the survivors' scene is not listed
}

TEST_F(Scenes, EveryLoadIsAnnounced) {
    Names seen;
    world().addSceneLoadedListener(
        [&](engine::Scene& s, engine::LoadMode) { seen.push_back(s.name()); });
    world().loadScene("A");
    world().loadSceneAsync("B", engine::LoadMode::Additive);
    // The asynchronous load needs the second frame, so one step would announce only A.
    step(2);
    EXPECT_EQ(seen, (Names{"A", "B"}));
}

TEST_F(Scenes, AMissingSceneIsReportedAndChangesNothing) {
    world().loadScene("A");
    step();
    auto op = world().loadScene("Nowhere");
    step();
    // A failed load is also done, so isDone() alone does not tell success; look for the scene
    // instead.
    EXPECT_TRUE(op->isDone());
    // A load without a mode replaces what is there, yet A stays because the missing scene never
    // takes its place.
    EXPECT_EQ(loaded(), (Names{"A"}));
    EXPECT_EQ(logs.count(engine::log::Level::Error, "Nowhere"), 1);
}

// The inactive object is made first, so a search that ignored activity would return its marker
// instead of mb. Passing true lets inactive objects in and does return it.
TEST_F(Scenes, FindObjectOfTypeSkipsInactiveAndDestroyedObjects) {
    class Marker : public engine::Component {};
    engine::GameObject* a = make("a");
    a->addComponent<Marker>();
    a->setActive(false);
    engine::GameObject* b = make("b");
    auto* mb = b->addComponent<Marker>();
    EXPECT_EQ(world().findObjectOfType<Marker>(), mb);
    EXPECT_EQ(world().findObjectOfType<Marker>(true), a->getComponent<Marker>());
    world().destroy(b);
    // No step comes between, so a destroyed object must be out of the search at once and not only
    // when the frame ends.
    EXPECT_EQ(world().findObjectOfType<Marker>(), nullptr);
}

}  // namespace

namespace {

class ScenePointer : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    void visitFields(engine::FieldVisitor& v) override { v.field("target", target); }
};
ENGINE_REGISTER_COMPONENT(ScenePointer, "TestScenePointer");

// In a file with several roots, "to/inner" begins with the name of another root, not with a child
// of "from".
TEST_F(Scenes, ReferencesBetweenRootsPointAtTheLoadedObjectsNotTheResource) {
    content.write("Scenes/Linked.json", R"({"roots": [
        {"name": "from", "components": [{"type": "TestScenePointer", "target": "to/inner"}]},
        {"name": "to", "children": [{"name": "inner"}]}]})");
    world().loadScene("Linked");
    step();
    engine::Scene* s = world().findScene("Linked");
    ASSERT_TRUE(s);
    auto* p = s->find("from")->getComponent<ScenePointer>();
    EXPECT_EQ(p->target.get(), s->find("to/inner"));
    // The loaded resource has an object at the same path, but only the one in the scene is live.
    EXPECT_TRUE(p->target->isLive());
}

}  // namespace

namespace {

TEST_F(Scenes, ASceneOfOneObjectIsLoadedAsThatRootEachTime) {
    content.write("Scenes/Single.json", R"({"name": "only", "layer": 3,
        "components": [{"type": "TestScenePointer", "target": "inner"}],
        "children": [{"name": "inner"}]})");
    engine::Ref<engine::GameObject> first;
    // The second pass shows that the first load did not use up or change the resource it was built
    // from.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        world().loadScene("Single", engine::LoadMode::Single);
        step();
        engine::Scene* s = world().findScene("Single");
        ASSERT_TRUE(s);
        ASSERT_EQ(s->roots().size(), 1u);
        engine::GameObject* only = s->find("only");
        ASSERT_TRUE(only);
        EXPECT_EQ(only->layer(), 3);
        auto* p = only->getComponent<ScenePointer>();
        ASSERT_TRUE(p);
        // With a single root the path starts at the object itself: "inner" in the file is
        // "only/inner" seen from the scene.
        EXPECT_EQ(p->target.get(), s->find("only/inner"));
        EXPECT_TRUE(p->target->isLive());
        if (load == 0) first = only;
    }
    // The second load made objects of its own; the first load's went with its scene.
    EXPECT_EQ(first.get(), nullptr);
}

}  // namespace
