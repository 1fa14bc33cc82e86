/*
 * Runs one state at a time; a key is looked up before anything is touched, so a failed lookup
 * leaves the running state in place.
 */
#include "core/state_manager.h"

#include "engine/log.h"

void StateManager::AddState(const StateKey& key, std::unique_ptr<State> state) {
    if (states.count(key))
        throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                    key.name());
    states.emplace(key, std::move(state));
}

void StateManager::ChangeState(const StateKey& key) {
    auto it = states.find(key);
    if (it == states.end())
        throw std::invalid_argument(
            fmt::format("State {0} selectionMode exist in state stack", key.name()));
    if (currentState) {
        lastState = currentState;
        currentState->Exit();
    }
    // Key and pointer are switched before Enter, so a state asking for the current key while
    // entering finds its own.
    _stateKey = key;
    currentState = it->second.get();
    currentState->Enter(owner);
    engine::log::warn("Change state to: {0}", key.name());
}

void StateManager::UpdateExecute() {
    if (currentState) currentState->Execute();
}
