/*
 * Pins down the engine's vector and rotation conventions, then checks how transforms behave in a
 * parent and child tree. The first group calls free maths functions and needs no world; the second
 * builds objects through the engine fixture. There the tests change a parent, sibling order or
 * active flag and read the result back through another object, so they cover what passes along the
 * tree as well as plain setters.
 */
#include "support/engine_fixture.h"
#include "support/vector_expect.h"

namespace {

using testing_support::expectNear;

using engine::Quat;
using engine::Vec3;
using testing_support::EngineTest;

TEST(MathConventions, LookRotationAlongXIsAQuarterTurnAboutY) {
    // A 90 degree turn has sin 45 = cos 45 = 0.7071068 in y and w, and it carries +z onto +x.
    Quat q = engine::lookRotation({1, 0, 0}, {0, 1, 0});
    EXPECT_NEAR(q.x, 0.f, 1e-6f);
    EXPECT_NEAR(q.y, 0.7071068f, 1e-6f);
    EXPECT_NEAR(q.z, 0.f, 1e-6f);
    EXPECT_NEAR(q.w, 0.7071068f, 1e-6f);
    expectNear(q * engine::kForward, {1, 0, 0});
    expectNear(q * engine::kUp, {0, 1, 0});
}

TEST(MathConventions, LookRotationKeepsUpAsCloseAsPossible) {
    // The up hint is not perpendicular to this direction, so the resulting up must tilt: square to
    // forward, yet still pointing upwards.
    Quat q = engine::lookRotation({0, 1, 1}, {0, 1, 0});
    expectNear(q * engine::kForward, engine::normalize({0, 1, 1}));
    Vec3 up = q * engine::kUp;
    EXPECT_NEAR(glm::dot(up, q * engine::kForward), 0.f, 1e-5f);
    EXPECT_GT(up.y, 0.f);
    // A zero direction gives exactly the identity, not NaN.
    EXPECT_EQ(engine::lookRotation({0, 0, 0}), engine::identityRotation());
    expectNear(engine::lookRotation({0, 1, 0}) * engine::kForward, {0, 1, 0});  // up parallel
}

TEST(MathConventions, EulerAnglesApplyZThenXThenY) {
    // z first turns x towards y; then x; then y.
    Quat q = engine::eulerToQuat({90, 90, 0});
    // Rotate +z: about x by 90 gives -y... then about y by 90 leaves -y.
    expectNear(q * engine::kForward, {0, -1, 0});
    // +x lies on the x axis, so only the turn about y moves it, to -z.
    expectNear(q * engine::kRight, {0, 0, -1});
    Vec3 back = engine::quatToEuler(engine::eulerToQuat({30, 45, 60}));
    expectNear(back, {30, 45, 60}, 1e-3f);
    // Angles come back without a negative sign: -90 + 360 = 270.
    expectNear(engine::quatToEuler(engine::eulerToQuat({0, -90, 0})), {0, 270, 0}, 1e-3f);
}

TEST(MathConventions, ShortVectorsNormaliseToZero) {
    // The cut-off lies between these two lengths; below it the result is exactly zero.
    EXPECT_EQ(engine::normalize({0.000009f, 0, 0}), Vec3(0.f));
    expectNear(engine::normalize({0.00002f, 0, 0}), {1, 0, 0});
    expectNear(engine::cross({0, 0, 1}, {0, 1, 0}), {-1, 0, 0});
}

class Transforms : public EngineTest {};

TEST_F(Transforms, WorldAndLocalSpacesFollowTheParent) {
    engine::GameObject* parent = make("p");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    engine::GameObject* child = make("c", parent);
    child->transform().setLocalPosition({0, 0, 1});
    // Scale, then rotate, then move: (0,0,1) becomes (0,0,2), then (2,0,0), then (12,0,0).
    expectNear(child->transform().position(), {12, 0, 0});
    expectNear(child->transform().forward(), {1, 0, 0});
    expectNear(parent->transform().transformPoint({0, 1, 1}), {12, 2, 0});
    expectNear(parent->transform().inverseTransformPoint({12, 2, 0}), {0, 1, 1});
    // Directions take the rotation only, so neither the scale of 2 nor the position shows up.
    expectNear(parent->transform().transformDirection({0, 0, 1}), {1, 0, 0});
    expectNear(parent->transform().inverseTransformDirection({1, 0, 0}), {0, 0, 1});
    // Moving the parent moves the cached world place of the child.
    parent->transform().setPosition({0, 5, 0});
    expectNear(child->transform().position(), {2, 5, 0});
    child->transform().setPosition({0, 5, 4});
    // The offset (0,0,4) turned back by 90 degrees is (-4,0,0), and divided by the scale is
    // (-2,0,0).
    expectNear(child->transform().localPosition(), {-2, 0, 0});
}

TEST_F(Transforms, ReparentingKeepsTheWorldPlaceOrTheLocalValues) {
    engine::GameObject* a = make("a");
    a->transform().setPosition({5, 0, 0});
    engine::GameObject* b = make("b");
    b->transform().setPosition({1, 1, 1});
    b->transform().setParent(&a->transform(), true);
    expectNear(b->transform().position(), {1, 1, 1});
    // Keeping the world place rewrites the local one: 1 - 5 = -4.
    expectNear(b->transform().localPosition(), {-4, 1, 1});
    b->transform().setParent(nullptr, false);
    expectNear(b->transform().position(), {-4, 1, 1});
    EXPECT_EQ(b->parent(), nullptr);
    // No cycles.
    b->transform().setParent(&a->transform());
    // b already hangs under a, so this call is refused with one logged error and a stays a root.
    a->transform().setParent(&b->transform());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(logs.count(engine::log::Level::Error, "descendant"), 1);
}

TEST_F(Transforms, ChildrenKeepTheirOrderAndCanMoveToTheEnd) {
    engine::GameObject* p = make("p");
    engine::GameObject* x = make("x", p);
    make("y", p);
    make("z", p);
    EXPECT_EQ(x->transform().siblingIndex(), 0);
    x->transform().setAsLastSibling();
    EXPECT_EQ(p->transform().child(0)->gameObject().name(), "y");
    EXPECT_EQ(p->transform().child(2)->gameObject().name(), "x");
    EXPECT_EQ(p->transform().find("x"), &x->transform());
}

TEST_F(Transforms, ComponentLookupsWalkChildrenDepthFirstAndAncestorsUpwards) {
    class Mark : public engine::Component {};
    engine::GameObject* root = make("root");
    engine::GameObject* a = make("a", root);
    engine::GameObject* a1 = make("a1", a);
    engine::GameObject* b = make("b", root);
    auto* m1 = a1->addComponent<Mark>();
    auto* m2 = b->addComponent<Mark>();
    auto* m0 = root->addComponent<Mark>();
    // Marks were added in the order m1, m2, m0, so the result follows the tree, not the time of
    // adding.
    EXPECT_EQ(root->getComponentsInChildren<Mark>(), (std::vector<Mark*>{m0, m1, m2}));
    a->setActive(false);
    // Only a was switched off, but a1 below it drops out too.
    EXPECT_EQ(root->getComponentsInChildren<Mark>(), (std::vector<Mark*>{m0, m2}));
    EXPECT_EQ(root->getComponentsInChildren<Mark>(true), (std::vector<Mark*>{m0, m1, m2}));
    // The search starts at the object itself and still finds marks while a is inactive.
    EXPECT_EQ(a1->getComponentInParent<Mark>(), m1);
    EXPECT_EQ(a->getComponentInParent<Mark>(), m0);
}

}  // namespace
