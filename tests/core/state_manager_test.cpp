/*
 * Drives a StateManager with states that do nothing but write their calls into one shared list, so
 * a test can compare the exact order of Enter, Exit and Execute. The fixture owns the machine and
 * the list, and add registers a recording state under a key. The tests cover normal changes, a
 * change to the current state, unknown keys and keys that differ only in their enum type.
 */
#include "core/state_manager.h"
#include "support/engine_fixture.h"

namespace {

enum class Light { Red, Green, Blue };
ENGINE_ENUM_NAMES(Light, "Red", "Green", "Blue")
enum class Other { Red };
// Shares the name Red with Light, so a key compared by name alone would be mistaken for the other.
ENGINE_ENUM_NAMES(Other, "Red")

struct Trace : State {
    std::string name;
    std::vector<std::string>* out;
    // The object handed to the latest Enter, kept to check that the configured owner arrives
    // there.
    engine::Object* lastData = nullptr;
    Trace(std::string n, std::vector<std::string>* o) : name(std::move(n)), out(o) {}
    void Enter(engine::Object* data) override {
        lastData = data;
        out->push_back(name + ".Enter");
    }
    void Exit() override { out->push_back(name + ".Exit"); }
    void Execute() override { out->push_back(name + ".Execute"); }
};

class StateMachine : public testing_support::EngineTest {
protected:
    Trace* add(Light key, const char* name) {
        auto t = std::make_unique<Trace>(name, &calls);
        // The machine takes ownership on the next line, so the plain pointer is taken first. It
        // stays usable only as long as the machine keeps the state.
        Trace* raw = t.get();
        machine.AddState(key, std::move(t));
        return raw;
    }
    StateManager machine;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(StateMachine, ChangeExitsTheCurrentStateEntersTheNewOneWithTheOwnerAndLogs) {
    Trace* red = add(Light::Red, "red");
    add(Light::Green, "green");
    engine::GameObject* owner = make("owner");
    machine.Configure(owner);
    // Must do nothing: the expected list below begins with red.Enter, so a stray call here would
    // show.
    machine.UpdateExecute();  // nothing current yet
    EXPECT_TRUE(machine.CurrentStateKey().empty());
    machine.ChangeState(Light::Red);
    machine.UpdateExecute();
    machine.ChangeState(Light::Green);
    EXPECT_EQ(calls, (Calls{"red.Enter", "red.Execute", "red.Exit", "green.Enter"}));
    EXPECT_EQ(red->lastData, owner);
    EXPECT_EQ(machine.LastState(), red);
    EXPECT_EQ(machine.CurrentStateKey().name(), "Green");
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "Change state to: Red"), 1);
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "Change state to: Green"), 1);
}

TEST_F(StateMachine, ChangingToTheCurrentStateRunsItsExitAndEnterAgain) {
    add(Light::Red, "red");
    machine.ChangeState(Light::Red);
    machine.ChangeState(Light::Red);
    EXPECT_EQ(calls, (Calls{"red.Enter", "red.Exit", "red.Enter"}));
}

TEST_F(StateMachine, AnUnregisteredKeyFailsWithItsNameAndChangesNothing) {
    add(Light::Red, "red");
    machine.ChangeState(Light::Red);
    // Caught by hand because the text is checked too, which EXPECT_THROW does not do.
    try {
        machine.ChangeState(Light::Blue);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "State Blue selectionMode exist in state stack");
    }
    // The failed change must not have left Red: the key is the same and no Exit was recorded.
    EXPECT_EQ(machine.CurrentStateKey(), StateKey(Light::Red));
    EXPECT_EQ(calls, (Calls{"red.Enter"}));
}

TEST_F(StateMachine, KeysCompareByTypeAndValue) {
    add(Light::Red, "red");
    EXPECT_THROW(machine.AddState(Light::Red, std::make_unique<Trace>("again", &calls)),
                 std::invalid_argument);
    EXPECT_THROW(machine.ChangeState(Other::Red), std::invalid_argument);  // same name, other type
    EXPECT_FALSE(StateKey(Light::Red) == StateKey(Other::Red));
    EXPECT_TRUE(StateKey(Light::Green) == StateKey(Light::Green));
}

}  // namespace
