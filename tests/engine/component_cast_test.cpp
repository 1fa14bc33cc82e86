/*
 * Checks that asking an object for a component by any of its types gives a correctly adjusted
 * pointer, or null when the type does not fit. The types below combine the component base with
 * plain interfaces in different orders, with and without registration. One test repeats single
 * lookups over several objects, and the other checks lists and searches through a small tree.
 */
#include "support/engine_fixture.h"

#include "engine/type_registry.h"

namespace {

using testing_support::EngineTest;

// Interfaces that components take on beside the component base, so that the piece asked for
// sits at an offset of its own in each type (before or after the component base).
class Marker {
public:
    virtual ~Marker() = default;
    // Each type returns its own number, so a call through a wrongly adjusted pointer would show.
    virtual int mark() const = 0;
};

class Padding {
public:
    virtual ~Padding() = default;
    // Takes up room so that a base declared after this one lies further into the object.
    double room[5] = {};
};

class MarkerAfter : public engine::Component, public Padding, public Marker {
public:
    int mark() const override { return 1; }
};
ENGINE_REGISTER_COMPONENT(MarkerAfter, "TestMarkerAfter");

// With the interface declared first, the component base is not the first base, so a lookup must
// adjust the pointer differently than for the type above.
class MarkerBefore : public Marker, public engine::Component {
public:
    int mark() const override { return 2; }
};
ENGINE_REGISTER_COMPONENT(MarkerBefore, "TestMarkerBefore");

// Carries no interface, so that lookups which must find nothing are tested as well.
class Plain : public engine::Component {};
ENGINE_REGISTER_COMPONENT(Plain, "TestPlain");

class PlainKind : public Plain, public Padding {};
ENGINE_REGISTER_COMPONENT(PlainKind, "TestPlainKind");

// Never registered: found all the same.
class Unlisted : public engine::Component, public Padding, public Marker {
public:
    int mark() const override { return 3; }
};

class ComponentCast : public EngineTest {};

TEST_F(ComponentCast, FindsThePieceAskedForInEachTypeAgainAndAgain) {
    engine::GameObject* after = make("after");
    engine::GameObject* before = make("before");
    engine::GameObject* plain = make("plain");
    engine::GameObject* kind = make("kind");
    engine::GameObject* unlisted = make("unlisted");
    auto* a = after->addComponent<MarkerAfter>();
    auto* b = before->addComponent<MarkerBefore>();
    auto* p = plain->addComponent<Plain>();
    auto* k = kind->addComponent<PlainKind>();
    auto* u = unlisted->addComponent<Unlisted>();
    // A type that was never registered has no type information, so the lookups below must work
    // without it.
    ASSERT_EQ(u->typeInfo(), nullptr);
    // Asked in turns, so that each answer kept for one type is read back while the others
    // are asked too.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The cast from the concrete type gives the address the compiler knows to be right, which
        // the lookup has to match.
        EXPECT_EQ(after->getComponent<Marker>(), static_cast<Marker*>(a));
        EXPECT_EQ(after->getComponent<Marker>()->mark(), 1);
        EXPECT_EQ(before->getComponent<Marker>(), static_cast<Marker*>(b));
        EXPECT_EQ(before->getComponent<Marker>()->mark(), 2);
        EXPECT_EQ(unlisted->getComponent<Marker>(), static_cast<Marker*>(u));
        EXPECT_EQ(plain->getComponent<Marker>(), nullptr);
        EXPECT_EQ(kind->getComponent<Marker>(), nullptr);
        EXPECT_EQ(after->getComponent<Padding>(), static_cast<Padding*>(a));
        EXPECT_EQ(kind->getComponent<Padding>(), static_cast<Padding*>(k));
        EXPECT_EQ(plain->getComponent<Padding>(), nullptr);
        // A derived component answers to its base type, but a plain one does not answer to the
        // derived type, as asked two lines below.
        EXPECT_EQ(kind->getComponent<Plain>(), static_cast<Plain*>(k));
        EXPECT_EQ(plain->getComponent<Plain>(), p);
        EXPECT_EQ(plain->getComponent<PlainKind>(), nullptr);
        EXPECT_EQ(after->getComponent<Plain>(), nullptr);
    }
}

TEST_F(ComponentCast, ListsEveryMatchOfAnObjectAndItsTree) {
    engine::GameObject* root = make("root");
    engine::GameObject* child = make("child", root);
    auto* b = root->addComponent<MarkerBefore>();
    root->addComponent<Plain>();
    auto* a = root->addComponent<MarkerAfter>();
    auto* u = child->addComponent<Unlisted>();
    child->addComponent<PlainKind>();
    std::vector<Marker*> own;
    root->getComponents<Marker>(own);
    // Matches come in the order they were added, and the plain component between them is skipped.
    EXPECT_EQ(own, (std::vector<Marker*>{b, a}));
    // The object's own matches come before those of its child.
    EXPECT_EQ(root->getComponentsInChildren<Marker>(), (std::vector<Marker*>{b, a, u}));
    // The child has no such component itself, so the search goes up to the root.
    EXPECT_EQ(child->getComponentInParent<MarkerAfter>(), a);
}

}  // namespace
