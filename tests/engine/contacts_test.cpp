#include "engine/contacts.h"
#include "engine/collider.h"
#include "support/engine_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Collider;
using engine::Vec3;
using testing_support::EngineTest;

/// Notes the name of every object whose shape its own object starts touching.
class Toucher : public engine::Component {
public:
    std::vector<std::string> touched;
    std::function<void(Collider&)> react;
    void onTriggerEnter(Collider& other) override {
        touched.push_back(other.gameObject().name());
        if (react) react(other);
    }
};

class Contacts : public EngineTest {
protected:
    engine::GameObject* shaped(const std::string& name, Vec3 at,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject* o = make(name, parent);
        o->transform().setPosition(at);
        o->addComponent<Toucher>();
        return o;
    }
    engine::BoxCollider* box(engine::GameObject* o, Vec3 size = Vec3(1.f)) {
        auto* b = o->addComponent<engine::BoxCollider>();
        b->setSize(size);
        return b;
    }
    engine::SphereCollider* sphere(engine::GameObject* o, float radius = 0.5f) {
        auto* s = o->addComponent<engine::SphereCollider>();
        s->setRadius(radius);
        return s;
    }
    static std::vector<std::string>& touched(engine::GameObject* o) {
        return o->getComponent<Toucher>()->touched;
    }
    /// Enough frames for at least one contact step (steps come every 0.02 s).
    void contactStep() { step(2); }
    using Names = std::vector<std::string>;
};

TEST_F(Contacts, BothObjectsHearOfAStartOnceForAsLongAsTheyTouch) {
    engine::GameObject* a = shaped("A", Vec3(0.f));
    engine::GameObject* b = shaped("B", Vec3(0.9f, 0.f, 0.f));
    box(a);
    sphere(b);
    EXPECT_TRUE(touched(a).empty());  // not before a contact step
    contactStep();
    EXPECT_EQ(touched(a), Names{"B"});
    EXPECT_EQ(touched(b), Names{"A"});
    b->transform().setPosition(Vec3(0.8f, 0.1f, 0.f));  // moves, still touching
    step(10);
    EXPECT_EQ(touched(a), Names{"B"});
    EXPECT_EQ(touched(b), Names{"A"});
}

TEST_F(Contacts, LeavingAndComingBackStartsANewContact) {
    engine::GameObject* a = shaped("A", Vec3(0.f));
    engine::GameObject* b = shaped("B", Vec3(0.f, 0.f, 0.5f));
    box(a);
    box(b);
    contactStep();
    b->transform().setPosition(Vec3(0.f, 0.f, 3.f));
    contactStep();
    EXPECT_FALSE(engine::ContactWorld::current().touching(*a->getComponent<Collider>(),
                                                          *b->getComponent<Collider>()));
    b->transform().setPosition(Vec3(0.f, 0.f, 0.5f));
    contactStep();
    EXPECT_EQ(touched(a), (Names{"B", "B"}));
}

/// Two shapes: `a` at the origin (turned and scaled as given), `b` at `bAt`.
struct OverlapCase {
    const char* name;
    engine::ShapeSpec a, b;
    Vec3 bAt;
    bool touch;
    Vec3 aEuler{0.f};
    Vec3 aScale{1.f};
    friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
};

engine::ShapeSpec Box(Vec3 size, Vec3 center = Vec3(0.f)) {
    engine::ShapeSpec s;
    s.size = size;
    s.center = center;
    return s;
}
engine::ShapeSpec Ball(float r) {
    engine::ShapeSpec s;
    s.kind = engine::ShapeSpec::Kind::Sphere;
    s.radius = r;
    return s;
}
engine::ShapeSpec Pill(float r, float h, int axis = 1) {
    engine::ShapeSpec s;
    s.kind = engine::ShapeSpec::Kind::Capsule;
    s.radius = r;
    s.height = h;
    s.direction = axis;
    return s;
}

class OverlapCases : public Contacts, public ::testing::WithParamInterface<OverlapCase> {
protected:
    void add(engine::GameObject* o, const engine::ShapeSpec& s) {
        switch (s.kind) {
            case engine::ShapeSpec::Kind::Box: {
                auto* c = box(o, s.size);
                c->setCenter(s.center);
                break;
            }
            case engine::ShapeSpec::Kind::Sphere:
                sphere(o, s.radius);
                break;
            case engine::ShapeSpec::Kind::Capsule: {
                auto* c = o->addComponent<engine::CapsuleCollider>();
                c->setRadius(s.radius);
                c->setHeight(s.height);
                c->setDirection(s.direction);
                break;
            }
        }
    }
};

// Each distance is worked out by hand from the shapes' sizes: about 0.05 inside or outside.
TEST_P(OverlapCases, TouchExactlyWhenTheShapesOverlap) {
    const OverlapCase& c = GetParam();
    engine::GameObject* a = shaped("A", Vec3(0.f));
    engine::GameObject* b = shaped("B", c.bAt);
    a->transform().setEulerAngles(c.aEuler);
    a->transform().setLocalScale(c.aScale);
    add(a, c.a);
    add(b, c.b);
    contactStep();
    EXPECT_EQ(touched(a).size(), c.touch ? 1u : 0u);
}

const Vec3 kTurned{0.f, 45.f, 0.f};

INSTANTIATE_TEST_SUITE_P(
    Shapes, OverlapCases,
    ::testing::Values(
        // A unit box reaches x 0.5; a ball of radius 0.5 then touches up to x 1.
        OverlapCase{"BoxBallNear", Box(Vec3(1.f)), Ball(0.5f), {0.95f, 0, 0}, true},
        OverlapCase{"BoxBallApart", Box(Vec3(1.f)), Ball(0.5f), {1.05f, 0, 0}, false},
        // Across the corner (0.5, 0.5, 0.5): a centre at (0.8, 0.8, 0.8) is 0.52 away.
        OverlapCase{"BoxBallCornerApart", Box(Vec3(1.f)), Ball(0.5f), Vec3(0.8f), false},
        OverlapCase{"BoxBallCornerNear", Box(Vec3(1.f)), Ball(0.5f), Vec3(0.75f), true},
        // A unit box turned 45 degrees about y reaches x 0.707 at its edge.
        OverlapCase{"TurnedBoxNear", Box(Vec3(1.f)), Ball(0.5f), {1.15f, 0, 0}, true, kTurned},
        OverlapCase{"TurnedBoxApart", Box(Vec3(1.f)), Ball(0.5f), {1.26f, 0, 0}, false, kTurned},
        OverlapCase{
            "BoxesTurnedNear", Box(Vec3(1.f)), Box(Vec3(1.f)), {1.15f, 0, 0}, true, kTurned},
        OverlapCase{"BoxesEdgeApart", Box(Vec3(1.f)), Box(Vec3(1.f)), {1.05f, 0.9f, 0}, false},
        // Its centre offset by 2 along x, the box spans x 1.5 to 2.5.
        OverlapCase{"CentredAside", Box(Vec3(1.f), {2, 0, 0}), Ball(0.5f), {1.05f, 0, 0}, true},
        OverlapCase{
            "CentredAsideApart", Box(Vec3(1.f), {2, 0, 0}), Ball(0.5f), {0.95f, 0, 0}, false},
        // Scaled 3 along x the unit box spans x -1.5 to 1.5.
        OverlapCase{
            "ScaledBoxNear", Box(Vec3(1.f)), Ball(0.5f), {1.95f, 0, 0}, true, {}, {3, 1, 1}},
        OverlapCase{
            "ScaledBoxApart", Box(Vec3(1.f)), Ball(0.5f), {2.05f, 0, 0}, false, {}, {3, 1, 1}},
        // A standing capsule of height 2: its top half-ball is centred at y 0.5.
        OverlapCase{"CapsuleTopNear", Pill(0.5f, 2.f), Ball(0.5f), {0, 1.45f, 0}, true},
        OverlapCase{"CapsuleTopApart", Pill(0.5f, 2.f), Ball(0.5f), {0, 1.55f, 0}, false},
        OverlapCase{"CapsuleSideApart", Pill(0.5f, 2.f), Ball(0.5f), {1.05f, 0.3f, 0}, false},
        // Lying along z, the same capsule reaches z 1 and only y 0.5.
        OverlapCase{"LyingCapsuleNear", Pill(0.5f, 2.f, 2), Box(Vec3(1.f)), {0, 0, 1.45f}, true},
        OverlapCase{"LyingCapsuleApart", Pill(0.5f, 2.f, 2), Box(Vec3(1.f)), {0, 1.05f, 0}, false},
        OverlapCase{"CapsulesNear", Pill(0.3f, 1.8f), Pill(0.3f, 1.8f), {0.55f, 0.5f, 0}, true},
        OverlapCase{"CapsulesApart", Pill(0.3f, 1.8f), Pill(0.3f, 1.8f), {0.65f, 0.5f, 0}, false},
        // Deep inside a big box a capsule touches it too.
        OverlapCase{"CapsuleInsideBox", Box({6, 6, 1}), Pill(0.3f, 1.8f), Vec3(0.f), true}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

TEST_F(Contacts, AShapeSwitchedOffLeavesAndSwitchedOnAgainStartsANewContact) {
    engine::GameObject* a = shaped("A", Vec3(0.f));
    engine::GameObject* b = shaped("B", Vec3(0.5f, 0.f, 0.f));
    box(a);
    engine::BoxCollider* shape = box(b);
    contactStep();
    shape->setEnabled(false);
    EXPECT_FALSE(engine::ContactWorld::current().touching(*a->getComponent<Collider>(), *shape));
    contactStep();
    EXPECT_EQ(touched(a), Names{"B"});
    shape->setEnabled(true);
    contactStep();
    EXPECT_EQ(touched(a), (Names{"B", "B"}));
    EXPECT_EQ(touched(b), (Names{"A", "A"}));
}

TEST_F(Contacts, AHiddenObjectLeavesAndShownAgainStartsANewContact) {
    engine::GameObject* a = shaped("A", Vec3(0.f));
    engine::GameObject* holder = make("Holder");
    engine::GameObject* b = shaped("B", Vec3(0.5f, 0.f, 0.f), holder);
    box(a);
    box(b);
    contactStep();
    holder->setActive(false);
    contactStep();
    EXPECT_EQ(engine::ContactWorld::current().shapeCount(), 1u);
    holder->setActive(true);
    contactStep();
    EXPECT_EQ(touched(a), (Names{"B", "B"}));
}

TEST_F(Contacts, AShapeDestroyedMidContactLeavesItAndTheOtherGoesOn) {
    engine::GameObject* a = shaped("A", Vec3(0.f));
    engine::GameObject* b = shaped("B", Vec3(0.5f, 0.f, 0.f));
    engine::GameObject* c = shaped("C", Vec3(0.f, 0.f, 3.f));
    box(a);
    box(b);
    box(c);
    contactStep();
    world().destroy(b);
    step();  // gone at the end of this frame
    EXPECT_EQ(engine::ContactWorld::current().shapeCount(), 2u);
    a->transform().setPosition(Vec3(0.f, 0.f, 2.5f));
    contactStep();
    EXPECT_EQ(touched(a), (Names{"B", "C"}));
    EXPECT_EQ(touched(c), Names{"A"});
}

TEST_F(Contacts, ANoticeThatSwitchesTheOtherShapeOffReachesNoneOfItsComponents) {
    engine::GameObject* a = shaped("A", Vec3(0.f));
    engine::GameObject* b = shaped("B", Vec3(0.5f, 0.f, 0.f));
    box(a);
    box(b);
    a->getComponent<Toucher>()->react = [](Collider& other) {
        other.gameObject().setActive(false);
    };
    contactStep();
    EXPECT_EQ(touched(a), Names{"B"});
    EXPECT_TRUE(touched(b).empty());
}

TEST_F(Contacts, ShapesFollowTheirParentsAndTheirOwnChangesOfSize) {
    engine::GameObject* mover = make("Mover");
    engine::GameObject* a = shaped("A", Vec3(0.f), mover);
    engine::GameObject* b = shaped("B", Vec3(0.f, 0.f, 5.f));
    box(a);
    engine::BoxCollider* wall = box(b, {1.f, 1.f, 0.2f});
    contactStep();
    mover->transform().setPosition(Vec3(0.f, 0.f, 4.6f));  // A reaches z 5.1
    contactStep();
    EXPECT_EQ(touched(b), Names{"A"});
    wall->setSize({1.f, 1.f, 0.1f});  // now from z 4.95 to 5.05: still touching
    contactStep();
    wall->setCenter({0.f, 2.f, 0.f});  // lifted clear of A
    contactStep();
    wall->setCenter({0.f, 0.f, 0.f});
    contactStep();
    EXPECT_EQ(touched(b), (Names{"A", "A"}));
}

// A shape creeping by less than its tree padding each step, with nothing near it, must still
// meet another on the first step they overlap: one that stood there all along, or one
// switched on just out of its reach while it crept.
TEST_F(Contacts, AShapeCreepingAloneMeetsAnotherOnTheFirstStepTheyOverlap) {
    for (const bool switchedOnLate : {false, true}) {
        SCOPED_TRACE(switchedOnLate ? "switched on late" : "there all along");
        engine::GameObject* a = shaped("A", Vec3(0.f, 0.f, 10.f * switchedOnLate));
        engine::GameObject* b = shaped("B", Vec3(1.5f, 0.f, 10.f * switchedOnLate));
        box(a);
        engine::BoxCollider* shape = box(b);  // its left face at x 1
        shape->setEnabled(!switchedOnLate);
        int met = -1;
        for (int k = 1; k <= 20 && met < 0; ++k) {
            if (k == 10) shape->setEnabled(true);  // A's right face comes to 0.9: still clear
            a->transform().setPosition(Vec3(0.04f * k, 0.f, 10.f * switchedOnLate));
            contactStep();
            if (!touched(b).empty()) met = k;
        }
        // A's right face (x + 0.5) first passes 1 at x 0.52.
        EXPECT_EQ(met, 13);
    }
}

TEST_F(Contacts, TwoSolidShapesAndShapesOfOneObjectNeverTouch) {
    engine::GameObject* a = shaped("A", Vec3(0.f));
    engine::GameObject* b = shaped("B", Vec3(0.5f, 0.f, 0.f));
    box(a)->isTrigger = false;
    box(b)->isTrigger = false;
    sphere(a, 0.3f);  // a trigger inside A's own solid box, reaching into B's
    contactStep();
    EXPECT_EQ(touched(a), Names{"B"});
    EXPECT_EQ(touched(b), Names{"A"});
}

TEST_F(Contacts, NothingTouchesBeforeAFixedStepOrWhileTimeIsFrozen) {
    engine::GameObject* a = shaped("A", Vec3(0.f));
    engine::GameObject* b = shaped("B", Vec3(0.5f, 0.f, 0.f));
    box(a);
    box(b);
    engine->time().setTimeScale(0.f);
    step(30);
    EXPECT_TRUE(touched(a).empty());
    engine->time().setTimeScale(1.f);
    contactStep();
    EXPECT_EQ(touched(a), Names{"B"});
}

}  // namespace
