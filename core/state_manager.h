#pragma once
// A generic state machine keyed by enumeration values of any type.

#include "engine/engine.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>

/// Any enumeration value: compared by type and value, printed by its name.
class StateKey {
public:
    StateKey() = default;
    template <engine::NamedEnum E>
    StateKey(E value)
        : type_(typeid(E)), value_(static_cast<long long>(value)), name_(engine::enumName(value)) {}

    bool empty() const { return !type_; }
    const std::string& name() const { return name_; }

    friend bool operator==(const StateKey& a, const StateKey& b) {
        return a.type_ == b.type_ && a.value_ == b.value_;
    }
    friend bool operator<(const StateKey& a, const StateKey& b) {
        std::type_index ta = a.type_ ? *a.type_ : std::type_index(typeid(void));
        std::type_index tb = b.type_ ? *b.type_ : std::type_index(typeid(void));
        if (ta != tb) return ta < tb;
        return a.value_ < b.value_;
    }

private:
    std::optional<std::type_index> type_;
    long long value_ = 0;
    std::string name_;
};

class State {
public:
    virtual ~State() = default;
    virtual void Enter(engine::Object* data) = 0;
    virtual void Exit() = 0;
    virtual void Execute() = 0;
};

class StateManager {
public:
    void Configure(engine::Object* go) { owner = go; }
    /// Registers `state`; a key that is already registered throws (nothing changes).
    void AddState(const StateKey& key, std::unique_ptr<State> state);
    /// Exits the current state and enters the one of `key`. An unregistered key throws
    /// "State {0} selectionMode exist in state stack" and changes nothing.
    void ChangeState(const StateKey& key);
    void UpdateExecute();

    const StateKey& CurrentStateKey() const { return _stateKey; }
    State* CurrentState() const { return currentState; }
    State* LastState() const { return lastState; }

private:
    StateKey _stateKey;
    std::map<StateKey, std::unique_ptr<State>> states;
    State* currentState = nullptr;
    State* lastState = nullptr;

public:
    engine::Object* owner = nullptr;
};
