/*
 * Pins down the order in which components get their callbacks, from creation through frames to
 * destruction. Recorder adds a tagged entry to the global gCalls on each callback it overrides; a
 * test advances the engine with step and compares what take returns. Because take also empties the
 * list, each comparison covers only what happened since the previous one. The expected fixed steps
 * follow from frames of 1/60 s set against steps of 0.02 s.
 */
#include "support/engine_fixture.h"

#include <string>
#include <vector>

namespace {

using testing_support::EngineTest;

std::vector<std::string> gCalls;
std::string gNextTag;

class Recorder : public engine::Component {
public:
    std::string tag = gNextTag;
    // Lets a test create, destroy or throw in the middle of a frame, just after the frame entry is
    // noted. When empty, nothing more happens.
    std::function<void(Recorder&)> onFrameDo;

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFrame() override {
        note("frame");
        if (onFrameDo) {
            auto fn = onFrameDo;  // the action may clear itself
            fn(*this);
        }
    }
    void onFixedStep() override { note("fixed"); }
    void onLateFrame() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* what) { gCalls.push_back(tag + ":" + what); }
};

/// Only per-frame; the engine must not call what a type does not override.
class FrameOnly : public engine::Component {
public:
    int frames = 0;
    void onFrame() override { ++frames; }
};

class Lifecycle : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is global, so entries that an earlier test never took would otherwise show up
        // in this one.
        gCalls.clear();
    }
    Recorder* rec(engine::GameObject* o, std::string tag) {
        gNextTag = std::move(tag);  // read by the constructor: creation runs inside addComponent
        return o->addComponent<Recorder>();
    }
    std::vector<std::string> take() { return std::exchange(gCalls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(Lifecycle, CreatedEnabledThenStartedBeforeItsFirstFrame) {
    rec(make("a"), "a");
    EXPECT_EQ(take(), (Calls{"a:create", "a:enable"}));
    step();  // 1/60 s: no fixed step yet
    EXPECT_EQ(take(), (Calls{"a:start", "a:frame", "a:late"}));
    step();  // the accumulated time passes 0.02 s: one fixed step before the frame
    EXPECT_EQ(take(), (Calls{"a:fixed", "a:frame", "a:late"}));
}

TEST_F(Lifecycle, FiftyFixedStepsPerSecond) {
    rec(make("a"), "a");
    step(60);
    auto calls = take();
    // Sixty frames make exactly one second, and 1 / 0.02 = 50. The last step falls due right at
    // the end of that second, so accumulated time must not lose it to rounding.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:fixed"), 50);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:frame"), 60);
}

TEST_F(Lifecycle, ObjectCreatedDuringAFrameStartsInTheNextOne) {
    Recorder* spawner = rec(make("a"), "a");
    step();
    spawner->onFrameDo = [this](Recorder& self) {
        // Without this the spawner would add another object in every later frame.
        self.onFrameDo = nullptr;
        rec(make("b"), "b");
    };
    take();
    step();
    // Creation and enabling happen at once, inside the spawner's frame call, but b gets neither a
    // start nor a late call until the next frame.
    EXPECT_EQ(take(), (Calls{"a:fixed", "a:frame", "b:create", "b:enable", "a:late"}));
    step();
    // The start comes ahead of the fixed step, and each kind of callback runs through both
    // components before the next kind begins.
    EXPECT_EQ(take(),
              (Calls{"b:start", "a:fixed", "b:fixed", "a:frame", "b:frame", "a:late", "b:late"}));
}

TEST_F(Lifecycle, DestroyedDuringAFrameGoesAtItsEndWithItsChildren) {
    engine::GameObject* parent = make("p");
    engine::GameObject* child = make("c", parent);
    rec(parent, "p");
    rec(child, "c");
    Recorder* killer = rec(make("k"), "k");
    step();
    // These turn false once their objects are gone, which a raw pointer could not show.
    engine::Ref<engine::GameObject> parentRef(parent), childRef(child);
    killer->onFrameDo = [&](Recorder& self) {
        self.onFrameDo = nullptr;
        world().destroy(parent);
        // Still there until the end of the frame.
        EXPECT_TRUE(parentRef);
        EXPECT_TRUE(childRef);
    };
    take();
    step();
    // p and c are updated before k in this frame; after the destroy they get nothing more.
    EXPECT_EQ(take(), (Calls{"p:fixed", "c:fixed", "k:fixed", "p:frame", "c:frame", "k:frame",
                             "k:late", "p:disable", "p:destroy", "c:disable", "c:destroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
}

TEST_F(Lifecycle, DestroyBeforeItsTurnSkipsTheRestOfTheFrame) {
    // The killer is added before the victim, so its frame call comes first. The victim has already
    // had its fixed step by then, since fixed steps precede all frame calls.
    Recorder* killer = rec(make("k"), "k");
    engine::GameObject* victim = make("v");
    rec(victim, "v");
    step();
    killer->onFrameDo = [&](Recorder& self) {
        self.onFrameDo = nullptr;
        world().destroy(victim);
    };
    take();
    step();
    EXPECT_EQ(take(), (Calls{"k:fixed", "v:fixed", "k:frame", "k:late", "v:disable", "v:destroy"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndReactivatingEnablesIt) {
    engine::GameObject* parent = make("p");
    engine::GameObject* child = make("c", parent);
    rec(parent, "p");
    rec(child, "c");
    step();
    take();
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched; only the state combined with its parent changes. That is
    // how reactivating the parent can bring the child back.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(take(), (Calls{"p:disable", "c:disable"}));
    step();
    EXPECT_TRUE(take().empty());
    parent->setActive(true);
    // Creation is not repeated: coming back gives only the enable call.
    EXPECT_EQ(take(), (Calls{"p:enable", "c:enable"}));
}

TEST_F(Lifecycle, AComponentOnAnInactiveObjectIsCreatedWhenTheObjectFirstBecomesActive) {
    engine::GameObject* o = make("o");
    o->setActive(false);
    rec(o, "o");
    step();
    EXPECT_TRUE(take().empty());
    o->setActive(true);
    EXPECT_EQ(take(), (Calls{"o:create", "o:enable"}));
    step();
    // Time gathered while the object was inactive still counts, so this second frame brings a
    // fixed step, after the start.
    EXPECT_EQ(take(), (Calls{"o:start", "o:fixed", "o:frame", "o:late"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrames) {
    Recorder* r = rec(make("a"), "a");
    r->setEnabled(false);
    // Adding the component already created and enabled it, so switching it off afterwards leaves
    // all three entries.
    EXPECT_EQ(take(), (Calls{"a:create", "a:enable", "a:disable"}));
    step(3);
    EXPECT_TRUE(take().empty());
    r->setEnabled(true);
    step();
    // The start was held back through the disabled frames and comes now. Four frames hold three
    // fixed steps and two were due earlier, so just one is seen.
    EXPECT_EQ(take(), (Calls{"a:enable", "a:start", "a:fixed", "a:frame", "a:late"}));
}

TEST_F(Lifecycle, OnlyOverriddenCallbacksAreListed) {
    auto* f = make("f")->addComponent<FrameOnly>();
    step(5);
    EXPECT_EQ(f->frames, 5);
    // Index 0 counts the component for its onFrame override. The zeros at 1 and 2 show that it was
    // not listed for callbacks it does not override.
    EXPECT_EQ(world().liveComponentCount(0), 1u);
    EXPECT_EQ(world().liveComponentCount(1), 0u);
    EXPECT_EQ(world().liveComponentCount(2), 0u);
}

TEST_F(Lifecycle, AComponentMadeOutsideTheRegistryGetsItsCallbacks) {
    class Late : public engine::Component {
    public:
        int frames = 0, fixed = 0;
        void onFrame() override { ++frames; }
        void onFixedStep() override { ++fixed; }
    };
    // The class is never registered, so its overrides have to be found from the object itself.
    // Ownership passes to the game object, and the returned pointer is only borrowed.
    engine::Component* made = make("a")->attach(std::make_unique<Late>());
    step(3);
    auto* late = static_cast<Late*>(made);
    EXPECT_EQ(late->frames, 3);
    EXPECT_EQ(late->fixed, 2);  // 3/60 s holds two steps of 0.02 s
    EXPECT_EQ(world().liveComponentCount(2), 0u);
}

TEST_F(Lifecycle, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
    // Added first, so that its exception comes before the good component's turn in the same frame.
    Recorder* bad = rec(make("bad"), "bad");
    Recorder* good = rec(make("good"), "good");
    bad->onFrameDo = [](Recorder&) { throw std::runtime_error("broken"); };
    (void)good;
    step();
    auto calls = take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "good:frame"), calls.end());
    // The log entry carries the exception's text, and a single frame gives a single entry.
    EXPECT_EQ(logs.count(engine::log::Level::Error, "broken"), 1);
}

TEST_F(Lifecycle, QuitSendsQuitThenDestroysEverything) {
    class Quitter : public engine::Component {
    public:
        void onQuit() override { gCalls.push_back("quit"); }
        void onDestroy() override { gCalls.push_back("destroy"); }
    };
    make("q")->addComponent<Quitter>();
    // An object kept across loads must not hold up quitting. It has no recording component, so it
    // adds nothing to the list.
    world().surviveLoads(make("s"));
    engine->quit();
    EXPECT_EQ(take(), (Calls{"quit", "destroy"}));
    EXPECT_TRUE(engine->hasQuit());
}

TEST_F(Lifecycle, PauseNoticeReachesEnabledComponents) {
    class Pausable : public engine::Component {
    public:
        std::vector<bool> seen;
        void onPause(bool p) override { seen.push_back(p); }
    };
    auto* p = make("p")->addComponent<Pausable>();
    engine->pause(true);
    engine->pause(false);
    EXPECT_EQ(p->seen, (std::vector<bool>{true, false}));
}

}  // namespace
