// Callbacks that change the hierarchy while the engine walks it: pools taking their members
// back from a tree being destroyed, objects moved into such a tree, objects and components
// made during its notices, and re-parenting while a subtree is deactivated.

#include "support/engine_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::EngineTest;

// Notices as "object:notice" in the order they came, shared by all Members. It outlives each test,
// so SetUp clears it, and tests that create Members of their own clear it again before the part
// they check.
std::vector<std::string> gHierarchyCalls;

/// Counts its frames and routine steps and notes its notices.
class Member : public engine::Component {
public:
    int frames = 0;
    int* framesOutside = nullptr;  // counted where it outlives the member
    int routineSteps = 0;
    std::function<void(Member&)> whenDestroyed;

    void onCreate() override { note("create"); }
    void onStart() override { startRoutine(Count()); }
    void onFrame() override {
        ++frames;
        if (framesOutside) ++*framesOutside;
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override {
        note("destroy");
        // Runs inside the member's own destruction notice, after it is logged, so a test can act
        // at the moment the object is already going.
        if (whenDestroyed) whenDestroyed(*this);
    }

private:
    // Never ends by itself: it counts once and then suspends until the next frame, so routineSteps
    // grows by one for each frame in which the routine is resumed.
    engine::Routine Count() {
        for (;;) {
            ++routineSteps;
            co_await engine::nextFrame();
        }
    }
    void note(const char* what) { gHierarchyCalls.push_back(gameObject().name() + ":" + what); }
};

/// Lends objects out and takes them back under its own object, as a pool does.
class LendingPool : public engine::Component {
public:
    // A Ref tests false once its object is destroyed, which takeBack relies on to skip members
    // that are gone.
    std::vector<engine::Ref<engine::GameObject>> members;

    // Numbering starts at m0 in each call, so a second fill repeats names that are already in use.
    void fill(int count) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject* m =
                engine::world().createObject("m" + std::to_string(i), &transform());
            m->addComponent<Member>();
            members.emplace_back(m);
        }
    }
    // Expects every member to be alive, as it follows each Ref without testing it.
    void lendTo(engine::GameObject& borrower) {
        for (auto& m : members) m->transform().setParent(&borrower.transform());
    }
    void takeBack() {
        for (auto& m : members)
            if (m) m->transform().setParent(&transform());
    }
};

/// Holds borrowed members and hands them back when it is disabled or destroyed.
class Borrower : public engine::Component {
public:
    // Both notices reach a component while its object is destroyed, the disable notice first.
    // Taking children away in either one changes the tree while it is being taken down.
    enum class GiveBack { OnDisable, OnDestroy };
    LendingPool* pool = nullptr;
    GiveBack when = GiveBack::OnDestroy;

    void onDisable() override {
        if (pool && when == GiveBack::OnDisable) pool->takeBack();
    }
    void onDestroy() override {
        if (pool && when == GiveBack::OnDestroy) pool->takeBack();
    }
};

/// Runs an action in its next frame.
class Actor : public engine::Component {
public:
    std::function<void()> action;
    void onFrame() override {
        // The action is moved into a local before it runs. It therefore runs once, can set a
        // follow-up for a later frame, and stays alive even if this component is destroyed
        // meanwhile.
        if (auto fn = std::exchange(action, nullptr)) fn();
    }
};

/// Runs an action in its destruction notice.
class OnDestroyDo : public engine::Component {
public:
    std::function<void()> action;
    void onDestroy() override {
        if (action) action();
    }
};

// Counts the objects of the whole world, nested ones included, so that a test can compare two
// moments and notice leftovers.
int countObjects(const engine::World& w) {
    int n = 0;
    auto count = [&](const engine::Scene& s) {
        for (const auto& r : s.roots())
            r->walk([&](engine::GameObject&) {
                ++n;
                return true;
            });
    };
    for (int i = 0; i < w.sceneCount(); ++i) count(w.sceneAt(i));
    // The surviving scene is counted beside the indexed ones. The cast only reaches it through a
    // const World; counting changes nothing.
    count(const_cast<engine::World&>(w).surviveScene());
    return n;
}

class HierarchyChanges : public EngineTest {
protected:
    void SetUp() override {
        // The base has to set up first, since make() and step() work on the engine it provides.
        EngineTest::SetUp();
        pool = make("pool")->addComponent<LendingPool>();
        pool->fill(3);
        // One frame passes so that the members are started and running before a test begins; their
        // create notices are then dropped from the log.
        step();
        gHierarchyCalls.clear();
    }
    // Returns an object that already holds all of the pool's members. The plain pointer is good
    // only until the object is destroyed, so tests that look at it later wrap it in a Ref.
    engine::GameObject* borrower(Borrower::GiveBack when) {
        engine::GameObject* b = make("borrower");
        auto* c = b->addComponent<Borrower>();
        c->pool = pool;
        c->when = when;
        pool->lendTo(*b);
        return b;
    }
    /// Every member is alive, under the pool, found, stepped and destroyable like any other.
    void expectMembersFullyAlive() {
        for (auto& m : pool->members) {
            // A failed ASSERT leaves this helper only; the calling test goes on.
            ASSERT_TRUE(m);
            EXPECT_EQ(m->parent(), &pool->gameObject());
            EXPECT_FALSE(m->destroyPending());
            EXPECT_TRUE(m->activeInHierarchy());
        }
        EXPECT_EQ(world().findObjectsOfType<Member>().size(), 3u);
        Member* first = pool->members[0]->getComponent<Member>();
        // Taken before the step so that exactly one frame and one routine step can be demanded: a
        // member dropped from the frame loop would show +0, and one entered twice +2.
        const int frames = first->frames, steps = first->routineSteps;
        step();
        EXPECT_EQ(first->frames, frames + 1);
        EXPECT_EQ(first->routineSteps, steps + 1);
        // The last check uses up m0, so callers run this helper at their end. A single disable and
        // destroy pair shows that the earlier rescue left no mark on the member.
        gHierarchyCalls.clear();
        engine::Ref<engine::GameObject> gone = pool->members[0];
        world().destroy(gone.get());
        step();
        EXPECT_FALSE(gone);
        EXPECT_EQ(gHierarchyCalls, (std::vector<std::string>{"m0:disable", "m0:destroy"}));
    }

    LendingPool* pool = nullptr;
};

class GivingBack : public HierarchyChanges,
                   public ::testing::WithParamInterface<Borrower::GiveBack> {};

TEST_P(GivingBack, MembersTakenBackDuringTheirParentsDestructionAreFullyAlive) {
    // The Ref lets the test ask after the step whether the borrower is really gone.
    engine::Ref<engine::GameObject> b(borrower(GetParam()));
    world().destroy(b.get());
    step();
    EXPECT_FALSE(b);
    EXPECT_TRUE(gHierarchyCalls.empty());  // no member was told it was going
    expectMembersFullyAlive();
}

INSTANTIATE_TEST_SUITE_P(Notices, GivingBack,
                         ::testing::Values(Borrower::GiveBack::OnDisable,
                                           Borrower::GiveBack::OnDestroy),
                         [](const auto& info) {
                             return info.param == Borrower::GiveBack::OnDisable ? "OnDisable"
                                                                                : "OnDestroy";
                         });

TEST_F(HierarchyChanges, MembersTakenBackLaterInTheFrameOfTheDestroyAreFullyAlive) {
    engine::Ref<engine::GameObject> b(borrower(Borrower::GiveBack::OnDestroy));
    // Without a pool the Borrower does nothing in its notices, which leaves the action below as
    // the only thing that moves the members.
    b->getComponent<Borrower>()->pool = nullptr;  // gives nothing back itself
    auto* actor = make("actor")->addComponent<Actor>();
    // Lets the actor live through a frame with no action, so the next step is an ordinary frame
    // for it.
    step();
    actor->action = [&] {
        world().destroy(b.get());
        // The members were under b when it was destroyed, so leaving the tree in the same frame
        // has to free them from its fate.
        pool->takeBack();
    };
    step();
    EXPECT_FALSE(b);
    expectMembersFullyAlive();
}

TEST_F(HierarchyChanges, AnObjectMovedIntoATreeBeingDestroyedIsDestroyedWithIt) {
    engine::Ref<engine::GameObject> doomed(make("doomed"));
    engine::Ref<engine::GameObject> newcomer(pool->members[0].get());
    auto* hook = doomed->addComponent<OnDestroyDo>();
    // m0 is alive under the pool until this notice moves it in, so it joins when the destruction
    // is already under way.
    hook->action = [&] { newcomer->transform().setParent(&doomed->transform()); };
    world().destroy(doomed.get());
    step();
    EXPECT_FALSE(doomed);
    EXPECT_FALSE(newcomer);
    // The late arrival still gets both notices, once each and in the usual order.
    EXPECT_EQ(gHierarchyCalls, (std::vector<std::string>{"m0:disable", "m0:destroy"}));
    // Only the moved member is lost: 3 - 1 = 2.
    EXPECT_EQ(world().findObjectsOfType<Member>().size(), 2u);
}

TEST_F(HierarchyChanges, AnObjectMovedUnderADestroyedObjectBeforeTheFrameEndsGoesWithIt) {
    engine::Ref<engine::GameObject> doomed(make("doomed"));
    engine::Ref<engine::GameObject> newcomer(pool->members[1].get());
    int frames = 0;
    // The member itself is gone after the step, so its frames are counted in a local of the test.
    newcomer->getComponent<Member>()->framesOutside = &frames;
    world().destroy(doomed.get());
    // A destroyed object stays usable until the frame ends, so it can still be given children
    // here.
    newcomer->transform().setParent(&doomed->transform());
    step();
    EXPECT_EQ(frames, 0);  // it got no frame after it joined the tree
    EXPECT_FALSE(newcomer);
    EXPECT_EQ(gHierarchyCalls, (std::vector<std::string>{"m1:disable", "m1:destroy"}));
}

TEST_F(HierarchyChanges, AnObjectMovedWithinATreeBeingDestroyedIsStillNotified) {
    engine::GameObject* doomed = make("doomed");
    engine::GameObject* a = make("a", doomed);
    engine::GameObject* b = make("b", doomed);
    engine::GameObject* c = make("c", b);
    c->addComponent<Member>();
    // Moves c up to a place the walk has already passed.
    a->addComponent<OnDestroyDo>()->action = [&] { c->transform().setParent(&doomed->transform()); };
    // Gets the create notice of c out of the way, so that the log below holds only what the
    // destruction causes.
    step();
    gHierarchyCalls.clear();
    world().destroy(doomed);
    step();
    // Exactly one pair: c is neither missed at its new place nor told twice because it was moved.
    EXPECT_EQ(gHierarchyCalls, (std::vector<std::string>{"c:disable", "c:destroy"}));
}

TEST_F(HierarchyChanges, AnObjectWhoseNoticesHaveBegunCannotLeaveItsTree) {
    engine::Ref<engine::GameObject> b(borrower(Borrower::GiveBack::OnDestroy));
    // Keeps the borrower from handing the members back, so all three go down with it.
    b->getComponent<Borrower>()->pool = nullptr;
    engine::Ref<engine::GameObject> runaway = pool->members[0];
    runaway->getComponent<Member>()->whenDestroyed = [&](Member& self) {
        // Asks to leave from within the member's own destroy notice. The move is refused with an
        // error, since an object already told that it is going must not live on elsewhere.
        self.transform().setParent(&pool->transform());
    };
    world().destroy(b.get());
    step();
    EXPECT_FALSE(runaway);
    EXPECT_EQ(logs.count(engine::log::Level::Error, "'m0' is being destroyed and keeps its parent"),
              1);
    // The refused move saved nobody and the other two never tried, so none of the three is left.
    EXPECT_EQ(world().findObjectsOfType<Member>().size(), 0u);
    EXPECT_EQ(pool->gameObject().children().size(), 0u);
}

TEST_F(HierarchyChanges, ADestroyedChildTakenOutOfItsDestroyedParentIsStillDestroyed) {
    engine::Ref<engine::GameObject> b(borrower(Borrower::GiveBack::OnDestroy));
    engine::Ref<engine::GameObject> chosen = pool->members[2];
    // m2 is destroyed in its own right before its parent is. When the borrower hands all three
    // back, m0 and m1 are spared, but m2 keeps its own sentence.
    world().destroy(chosen.get());
    world().destroy(b.get());
    step();
    EXPECT_FALSE(b);
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(pool->members[0]);
    EXPECT_EQ(gHierarchyCalls, (std::vector<std::string>{"m2:disable", "m2:destroy"}));
    // Of the three handed back, m2 is gone: 3 - 1 = 2.
    EXPECT_EQ(pool->gameObject().children().size(), 2u);
}

TEST_F(HierarchyChanges, WhatTheNoticesMakeInTheTreeNeverComesAliveAndSiblingsDo) {
    engine::GameObject* holder = make("holder");
    engine::Ref<engine::GameObject> doomed(make("doomed", holder));
    engine::Ref<engine::GameObject> debris, sibling;
    engine::Ref<Member> added;
    // Makes three things in the middle of the destruction: an object under the doomed one, a
    // component on the doomed one itself, and an object beside it under a parent that lives on.
    doomed->addComponent<OnDestroyDo>()->action = [&] {
        debris.reset(make("debris", doomed.get()));
        debris->addComponent<Member>();
        added.reset(doomed->addComponent<Member>());
        sibling.reset(make("sibling", holder));  // under the same, live parent
        sibling->addComponent<Member>();
    };
    world().destroy(doomed.get());
    step();
    EXPECT_FALSE(doomed);
    EXPECT_FALSE(debris);
    EXPECT_FALSE(added);
    ASSERT_TRUE(sibling);
    ASSERT_EQ(holder->children().size(), 1u);
    EXPECT_EQ(holder->children()[0].get(), sibling.get());
    // No entry for debris or for the added component: neither was created, disabled or destroyed
    // as far as its callbacks could tell.
    EXPECT_EQ(gHierarchyCalls, (std::vector<std::string>{"sibling:create"}));
    step();
    // One frame in all, so the sibling got none in the step that made it and its first in the step
    // after.
    EXPECT_EQ(sibling->getComponent<Member>()->frames, 1);
}

TEST_F(HierarchyChanges, ObjectsDestroyedByNoticesGoAtTheSameEndOfFrame) {
    engine::Ref<engine::GameObject> first(make("first")), second(make("second"));
    second->addComponent<Member>();
    // The second destroy is asked for only while the first is being carried out, yet the single
    // step below has to finish both.
    first->addComponent<OnDestroyDo>()->action = [&] { world().destroy(second.get()); };
    world().destroy(first.get());
    step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

TEST_F(HierarchyChanges, AChildLeavingWhileItsParentIsDeactivatedLeavesNoSiblingUntold) {
    engine::GameObject* parent = make("parent");
    for (int i = 0; i < 3; ++i) make("c" + std::to_string(i), parent)->addComponent<Member>();
    class Leaver : public engine::Component {
    public:
        engine::Transform* to = nullptr;
        // Takes c0 out of the list of children while setActive(false) is going through it. c1 then
        // slides into place 0, so a walk that simply went on to place 1 would reach c2 and leave
        // c1 untold.
        void onDisable() override { transform().setParent(to); }
    };
    parent->children()[0]->addComponent<Leaver>()->to = &pool->transform();
    step();
    gHierarchyCalls.clear();
    parent->setActive(false);
    EXPECT_EQ(gHierarchyCalls, (std::vector<std::string>{"c0:disable", "c1:disable", "c2:disable"}));
    // c0 left for an active parent, so it is active and enabled again.
    engine::GameObject* c0 = pool->gameObject().children().back().get();
    // A newly parented object goes to the end of the children, behind the three pool members.
    EXPECT_EQ(c0->name(), "c0");
    EXPECT_TRUE(c0->activeInHierarchy());
    EXPECT_TRUE(c0->getComponent<Member>()->isActiveAndEnabled());
    // Place 0 now belongs to c1, which stayed and is inactive through its parent.
    EXPECT_FALSE(parent->children()[0]->activeInHierarchy());
}

TEST_F(HierarchyChanges, DebrisMadeWhileASceneUnloadsNeverComesAlive) {
    engine::Scene& doomed = world().createScene("Doomed");
    // make() puts objects without a parent into the active scene, so the spawner belongs to the
    // scene that will be unloaded.
    world().setActiveScene(doomed);
    engine::Ref<engine::GameObject> debris;
    make("spawner")->addComponent<OnDestroyDo>()->action = [&] {
        debris.reset(make("debris"));  // the active scene is the one unloading
        debris->addComponent<Member>();
        // If debris were told of its destruction, this would make yet another object during the
        // unload.
        debris->addComponent<OnDestroyDo>()->action = [&] { make("more"); };
    };
    world().unloadSceneAsync(doomed);
    // The unload is only requested above; two frames give it time to finish.
    step(2);
    EXPECT_FALSE(debris);
    EXPECT_TRUE(gHierarchyCalls.empty());
    // Looked up by name, because the reference doomed must not be used once its scene is gone.
    EXPECT_EQ(world().findScene("Doomed"), nullptr);
}

TEST_F(HierarchyChanges, QuitAskedByACallbackWaitsForTheEndOfTheFrame) {
    engine::Ref<engine::GameObject> quitter(make("quitter"));
    bool finished = false;
    quitter->addComponent<Actor>()->action = [&] {
        // hasQuit() turns true at once, but the objects are kept until the frame is over, so the
        // rest of the callback can still use them.
        engine->quit();
        EXPECT_TRUE(engine->hasQuit());
        EXPECT_TRUE(quitter);  // still there for the rest of this callback
        // A local of the test, so it can be read after the quitter is gone; it proves that the
        // callback ran to its last line.
        finished = true;
    };
    step();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(quitter);
}

TEST_F(HierarchyChanges, SoakOfAPoolTakingBackTwoHundredMembersEveryFrame) {
    pool->fill(197);  // 200 in all
    step();
    gHierarchyCalls.clear();
    // The baseline is taken with no borrower around. Each round adds one borrower and destroys it,
    // so any object left behind would raise the final count.
    const int objects = countObjects(world());
    for (int frame = 0; frame < 1000; ++frame) {
        // Even frames give back in the destroy notice, odd ones in the disable notice, so both
        // paths take turns 500 times each.
        engine::GameObject* b = borrower(frame % 2 ? Borrower::GiveBack::OnDisable
                                                   : Borrower::GiveBack::OnDestroy);
        world().destroy(b);
        step();
    }
    EXPECT_EQ(countObjects(world()), objects);
    EXPECT_EQ(pool->gameObject().children().size(), 200u);
    EXPECT_EQ(world().findObjectsOfType<Member>().size(), 200u);
    // In all the rounds no member was ever disabled or destroyed, not even for a moment.
    EXPECT_TRUE(gHierarchyCalls.empty());
}

}  // namespace
