/*
 * Checks the event bus, the singletons it rests on, DontDestroy and GameConst inside a running
 * engine. Listener components write each call they get into the fixture's `calls`, so one
 * comparison shows who was called, in which order and with what value. The singleton tests cover
 * where an instance comes from and when null is given instead. A scene load asked for with
 * loadScene is carried out by the next step(), so tests that need one start the engine on a
 * temporary content folder with an empty scene, set up their objects, ask for the load and then
 * step.
 */
#include "base/dont_destroy.h"
#include "base/event_manager.h"
#include "base/game_const.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineTest;
using testing_support::TempContent;

class Lonely : public Singleton<Lonely> {};
ENGINE_REGISTER_COMPONENT(Lonely, "Lonely");

// Writes every notification it hears to a list it does not own; `out` must be set before the first
// post, which Bus::listener() does.
class Listener : public engine::Component {
public:
    std::vector<std::string>* out = nullptr;
    std::string name;
    // An optional action run in the middle of a post, for tests that change the listener list
    // while it is being walked.
    std::function<void()> during;
    // Writes "name:event", with "=value" only when the parameter has a text: 250 sent to b gives
    // "b:OnCoinChange=250". The call is recorded before the action runs, so the list keeps the
    // order of the calls.
    void Heard(GameEvent e, engine::Component*, const EventParam& p) {
        out->push_back(name + ":" + engine::enumName(e) +
                       (ToText(p).empty() ? "" : "=" + ToText(p)));
        if (during) {
            auto fn = during;  // the action may clear itself
            fn();
        }
    }
    // Has the same signature as Heard, so two bindings to one object can differ by method alone.
    void Other(GameEvent, engine::Component*, const EventParam&) {
        out->push_back(name + ":other");
    }
    // Makes a new binding each time. Adding and removing with separate ones works because they
    // compare by object and method.
    EventManager::OnEvent heard() { return EventManager::OnEvent::Bind<&Listener::Heard>(this); }
};

class Bus : public EngineTest {
protected:
    Listener* listener(const std::string& name) {
        auto* l = make(name)->addComponent<Listener>();
        l->out = &calls;
        l->name = name;
        return l;
    }
    // Asks for the instance on every use, so no pointer is kept across a restart of the engine.
    EventManager& bus() { return *EventManager::Instance(); }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(Bus, SingletonIsMadeOnceNamedAfterItsTypeAndSurvivesLoads) {
    TempContent content;
    content.write("Scenes/Next.json", R"({"roots": []})");
    start(content.root());
    Lonely* first = Lonely::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject().name(), "Lonely (Singleton)");
    EXPECT_EQ(Lonely::Instance(), first);
    world().loadScene("Next");
    step();
    EXPECT_EQ(Lonely::Instance(), first);
    EXPECT_EQ(world().findObjectsOfType<Lonely>().size(), 1u);
}

// The component is placed before the first call to Instance(), which finds it; a count of one
// shows that no second was made.
TEST_F(Bus, SingletonFoundInTheSceneIsUsedAndNothingIsMade) {
    auto* placed = make("placed")->addComponent<Lonely>();
    EXPECT_EQ(Lonely::Instance(), placed);
    EXPECT_EQ(world().findObjectsOfType<Lonely>().size(), 1u);
}

// A second Lonely is still in the scene when the known instance goes, yet the answer is null: once
// its instance is destroyed, the type does not look for a replacement until the engine starts
// again.
TEST_F(Bus, AfterAnInstanceIsDestroyedTheTypeAnswersNullWithAWarning) {
    auto* placed = make("placed")->addComponent<Lonely>();
    make("another")->addComponent<Lonely>();
    EXPECT_EQ(Lonely::Instance(), placed);
    world().destroy(&placed->gameObject());
    step();
    EXPECT_EQ(Lonely::Instance(), nullptr);
    EXPECT_EQ(logs.count(engine::log::Level::Warning,
                         "[Singleton] Instance 'Lonely' already destroyed. Returning null."),
              1);
    // A new life of the app starts afresh.
    start();
    EXPECT_NE(Lonely::Instance(), nullptr);
}

TEST_F(Bus, QuittingShutsTheTypeDown) {
    // Makes the instance first, so that quitting has one to destroy; the next test covers a type
    // that never had one.
    Lonely::Instance();
    engine->quit();
    EXPECT_EQ(Lonely::Instance(), nullptr);
}

// Counts creations in a static, since a wrongly made instance could be gone before the test can
// look.
class LateComer : public Singleton<LateComer> {
public:
    static inline int made = 0;

protected:
    void onCreate() override { ++made; }
};
ENGINE_REGISTER_COMPONENT(LateComer, "LateComer");

TEST_F(Bus, ATypeFirstUsedWhileQuittingGetsNoneAndTheWarning) {
    // Static because a class local to a function cannot use the function's automatic variables.
    static int answered;
    answered = 0;
    class AsksLate : public engine::Component {
    public:
        void onDestroy() override { answered += LateComer::Instance() ? 1 : 0; }
    };
    // The count outlasts a test, so it is set back before use.
    LateComer::made = 0;
    make("one")->addComponent<AsksLate>();
    make("two")->addComponent<AsksLate>();
    engine->quit();
    EXPECT_EQ(LateComer::made, 0);
    EXPECT_EQ(answered, 0);
    // One warning for each of the two askers, which also shows that both were destroyed and did
    // ask.
    EXPECT_EQ(logs.count(engine::log::Level::Warning,
                         "[Singleton] Instance 'LateComer' already destroyed. Returning null."),
              2);
}

// Records its creation and its frames, to tell an instance that really runs from one that merely
// exists.
class Helper : public Singleton<Helper> {
public:
    bool created = false;
    int frames = 0;
    void onFrame() override { ++frames; }

protected:
    void onCreate() override { created = true; }
};
ENGINE_REGISTER_COMPONENT(Helper, "Helper");

// Here, too, the first use comes from an onDestroy, but a scene unload is not the end of the app,
// so the instance is made.
TEST_F(Bus, ATypeFirstUsedWhileItsCallersSceneUnloadsIsMadeAndLives) {
    TempContent content;
    content.write("Scenes/Next.json", R"({"roots": []})");
    start(content.root());
    class NeedsHelp : public engine::Component {
    public:
        void onDestroy() override { Helper::Instance(); }
    };
    make("caller")->addComponent<NeedsHelp>();
    world().loadScene("Next");
    step();
    // Searches the world instead of calling Instance(), which could make the helper here and hide
    // a failure.
    engine::Ref<Helper> helper(world().findObjectOfType<Helper>());
    ASSERT_TRUE(helper);
    EXPECT_EQ(Helper::Instance(), helper.get());
    EXPECT_TRUE(helper->created);
    // In the unloading scene it would be destroyed along with its caller.
    EXPECT_EQ(helper->gameObject().scene(), &world().surviveScene());
    step(2);
    // Two frames for the two steps: the step that did the load gave the new helper none.
    EXPECT_EQ(helper->frames, 2);
}

// Adding a, b, a gives three calls in that order. Removing a once takes the earlier entry, which
// leaves b, a and not a, b.
TEST_F(Bus, ListenersRunInOrderDuplicatesIncluded) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    bus().AddListener(GameEvent::OnCoinChange, a->heard());
    bus().AddListener(GameEvent::OnCoinChange, b->heard());
    bus().AddListener(GameEvent::OnCoinChange, a->heard());
    bus().PostNotification(GameEvent::OnCoinChange, nullptr);
    bus().PostNotification(GameEvent::OnLevelChange, nullptr);  // nobody listens
    EXPECT_EQ(calls, (Calls{"a:OnCoinChange", "b:OnCoinChange", "a:OnCoinChange"}));
    calls.clear();
    bus().RemoveEvent(GameEvent::OnCoinChange, a->heard());  // the first of the two
    // Nobody listens to this event, so it must add nothing to the calls compared below.
    bus().PostNotification(GameEvent::OnPreviewCoin, nullptr);
    bus().PostNotification(GameEvent::OnCoinChange, nullptr, 250);
    EXPECT_EQ(calls, (Calls{"b:OnCoinChange=250", "a:OnCoinChange=250"}));
}

TEST_F(Bus, EqualityIsTheSameOperationOnTheSameObject) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    auto other = EventManager::OnEvent::Bind<&Listener::Other>(a);
    EXPECT_TRUE(a->heard() == a->heard());
    EXPECT_FALSE(a->heard() == b->heard());
    EXPECT_FALSE(a->heard() == other);
    bus().AddListener(GameEvent::OnCoinChange, a->heard());
    bus().RemoveEvent(GameEvent::OnCoinChange, other);  // not added: nothing happens
    // This event has no list at all, which the removal must bear as well.
    bus().RemoveEvent(GameEvent::OnLevelEnd, a->heard());
    bus().PostNotification(GameEvent::OnCoinChange, nullptr);
    EXPECT_EQ(calls, (Calls{"a:OnCoinChange"}));
}

TEST_F(Bus, RemoveEventDropsEveryListenerOfThatEvent) {
    bus().AddListener(GameEvent::OnCoinChange, listener("a")->heard());
    bus().AddListener(GameEvent::OnCoinChange, listener("b")->heard());
    bus().RemoveEvent(GameEvent::OnCoinChange);
    bus().PostNotification(GameEvent::OnCoinChange, nullptr);
    EXPECT_TRUE(calls.empty());
}

// The list starts as a, b, c. At index 0, a removes itself and adds late, which leaves b, c, late;
// the walk goes on at index 1 with c and ends at index 2 with late.
TEST_F(Bus, ThePostWalksTheLiveList) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    Listener* c = listener("c");
    Listener* late = listener("late");
    bus().AddListener(GameEvent::OnCoinChange, a->heard());
    bus().AddListener(GameEvent::OnCoinChange, b->heard());
    bus().AddListener(GameEvent::OnCoinChange, c->heard());
    // a removes itself: b shifts into a's place and is skipped in this post; a listener
    // added during the post is called in the same post.
    a->during = [&] {
        a->during = nullptr;
        bus().RemoveEvent(GameEvent::OnCoinChange, a->heard());
        bus().AddListener(GameEvent::OnCoinChange, late->heard());
    };
    bus().PostNotification(GameEvent::OnCoinChange, nullptr);
    EXPECT_EQ(calls, (Calls{"a:OnCoinChange", "c:OnCoinChange", "late:OnCoinChange"}));
}

// Dropping the event takes its list out of the bus, but the running post goes on with the old list
// of a and b, which has to stay alive until then. The list started by late serves only the next
// post.
TEST_F(Bus, AListenerDroppingTheWholeEventLeavesThePostOnTheListItLookedUp) {
    Listener* a = listener("a");
    Listener* late = listener("late");
    bus().AddListener(GameEvent::OnCoinChange, a->heard());
    bus().AddListener(GameEvent::OnCoinChange, listener("b")->heard());
    a->during = [&] {
        a->during = nullptr;
        bus().RemoveEvent(GameEvent::OnCoinChange);
        bus().AddListener(GameEvent::OnCoinChange, late->heard());  // starts a new list
    };
    bus().PostNotification(GameEvent::OnCoinChange, nullptr);
    EXPECT_EQ(calls, (Calls{"a:OnCoinChange", "b:OnCoinChange"}));
    calls.clear();
    bus().PostNotification(GameEvent::OnCoinChange, nullptr);
    EXPECT_EQ(calls, (Calls{"late:OnCoinChange"}));
}

/// Every instance is made in the same place, as an allocator may well do after a delete.
class SamePlace : public Listener {
public:
    // Always hands out the same storage, so only one instance may be alive at a time. The size
    // check guards against a class that outgrows it.
    static void* operator new(size_t size) {
        EXPECT_LE(size, sizeof(slot));
        return slot;
    }
    // Nothing to free, as the storage is static; the destructor has run by then.
    static void operator delete(void*) {}
    alignas(std::max_align_t) static inline unsigned char slot[1024];
};

// Guards against telling listeners apart by address alone. Such a comparison would take the first
// object's dead entry for the second's, remove that one and leave the second to be called.
TEST_F(Bus, AListenerOfAnObjectMadeWhereADestroyedOneWasIsAnotherListener) {
    TempContent content;
    content.write("Scenes/Next.json", R"({"roots": []})");
    start(content.root());
    auto* first = make("first")->addComponent<SamePlace>();
    first->out = &calls;
    first->name = "first";
    bus().AddListener(GameEvent::OnCoinChange, first->heard());
    world().destroy(&first->gameObject());
    step();  // its entry stays, empty, until the next scene load
    auto* second = make("second")->addComponent<SamePlace>();
    // Without equal addresses the test would prove nothing. Only the old pointer's value is used,
    // never the object behind it.
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    second->out = &calls;
    second->name = "second";
    bus().AddListener(GameEvent::OnCoinChange, second->heard());
    bus().RemoveEvent(GameEvent::OnCoinChange, second->heard());
    bus().PostNotification(GameEvent::OnCoinChange, nullptr);
    EXPECT_TRUE(calls.empty());  // the removal took the second's own entry
    EXPECT_EQ(bus().Listeners.at(GameEvent::OnCoinChange)->size(), 1u);  // the empty one
    world().loadScene("Next");
    step();
    // The load drops the empty entry, and as it was the last one, the event's list goes too.
    EXPECT_EQ(bus().Listeners.count(GameEvent::OnCoinChange), 0u);
}

// OnLevelEnd had only the destroyed listener and loses its whole list; OnCoinChange keeps the
// entry of a, which was marked to survive the load.
TEST_F(Bus, ListenersOfDestroyedObjectsAreSkippedAndDroppedAfterASceneLoad) {
    TempContent content;
    content.write("Scenes/Next.json", R"({"roots": []})");
    start(content.root());
    Listener* a = listener("a");
    world().surviveLoads(&a->gameObject());
    Listener* gone = listener("gone");
    bus().AddListener(GameEvent::OnCoinChange, gone->heard());
    bus().AddListener(GameEvent::OnLevelEnd, gone->heard());
    bus().AddListener(GameEvent::OnCoinChange, a->heard());
    world().loadScene("Next");
    step();  // "gone" is destroyed with its scene; the load cleans the bus up
    EXPECT_EQ(bus().Listeners.count(GameEvent::OnLevelEnd), 0u);
    ASSERT_EQ(bus().Listeners.at(GameEvent::OnCoinChange)->size(), 1u);
    bus().PostNotification(GameEvent::OnCoinChange, nullptr);
    EXPECT_EQ(calls, (Calls{"a:OnCoinChange"}));
}

TEST_F(Bus, DontDestroyKeepsItsObjectFromItsFirstFrame) {
    TempContent content;
    content.write("Scenes/Next.json", R"({"roots": []})");
    start(content.root());
    // A Ref turns null when its object is destroyed, where a plain pointer would dangle.
    engine::Ref<engine::GameObject> o(make("keeper"));
    o->addComponent<DontDestroy>();
    // DontDestroy takes effect in this first frame, so the load has to come after it.
    step();
    world().loadScene("Next");
    step();
    EXPECT_TRUE(o);
}

TEST_F(Bus, GameConstComesFromItsAssetOrDefaults) {
    TempContent empty;
    start(empty.root());
    EXPECT_EQ(GameConst::Data().elementLayer.bits, 0u);
    EXPECT_EQ(GameConst::Data().characterLayer, 0);
    TempContent content;
    content.write("GameConst.json",
                  R"({"name": "GameConst", "components": [{"type": "GameConst", "characterLayer": 9,
                      "elementLayer": [10, 11]}]})");
    // The restart makes GameConst read again; otherwise the defaults from the empty folder could
    // still be in use.
    start(content.root());
    EXPECT_EQ(GameConst::Data().characterLayer, 9);
    // The asset lists layer numbers, 10 and 11, which become a set of bits; without an asset no
    // bit is set.
    EXPECT_TRUE(GameConst::Data().elementLayer.contains(11));
    // Both calls give the same object, so the data is not built anew for each use.
    EXPECT_EQ(&GameConst::Data(), &GameConst::Data());
}

}  // namespace
