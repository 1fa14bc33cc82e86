/*
 * Delivers each posted event to the listeners bound to its type, in the order they were added.
 * Listeners whose object has died are passed over during a post and cleared out after a scene
 * load.
 */
#include "base/event_manager.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(EventManager, "EventManager");

std::string ToText(const EventParam& param) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return fmt::format("{}", v); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, param);
}

void EventManager::onCreate() {
    engine::Ref<EventManager> self(this);
    sceneListener_ =
        engine::world().addSceneLoadedListener([self](engine::Scene&, engine::LoadMode) {
            if (self) self->RemoveRedundancies();
        });
}

void EventManager::onInstanceDestroy() {
    engine::world().removeSceneLoadedListener(sceneListener_);
}

void EventManager::AddListener(GameEvent Event_Type, OnEvent Listener) {
    std::shared_ptr<ListenList>& list = Listeners[Event_Type];
    if (!list) list = std::make_shared<ListenList>();
    list->push_back(std::move(Listener));
}

void EventManager::PostNotification(GameEvent Event_Type, engine::Component* Sender,
                                    const EventParam& Param) {
    auto it = Listeners.find(Event_Type);
    if (it == Listeners.end()) return;
    // The walk is over the live list, its count read at every step: listeners added during
    // the post are called too, and a removal shifts the later ones down by one place.
    std::shared_ptr<ListenList> list = it->second;
    // With A, B and C listed, if A removes itself while it runs, B moves to place 0 and i goes on
    // to 1, so C is called next and B does not hear this post.
    for (size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].empty()) continue;
        OnEvent listener = (*list)[i];  // the list may grow while it runs
        listener(Event_Type, Sender, Param);
    }
}

void EventManager::RemoveEvent(GameEvent Event_Type) {
    // Only the map lets go of the list: a post under way holds its own pointer and still calls the
    // rest.
    Listeners.erase(Event_Type);
}

void EventManager::RemoveEvent(GameEvent Event_Type, const OnEvent& onEvent) {
    auto it = Listeners.find(Event_Type);
    if (it == Listeners.end()) return;
    ListenList& list = *it->second;
    // AddListener does not look for duplicates, so a listener added twice is called twice, and
    // this takes off only the earlier entry.
    auto found = std::find(list.begin(), list.end(), onEvent);
    if (found != list.end()) list.erase(found);
}

void EventManager::RemoveRedundancies() {
    std::map<GameEvent, std::shared_ptr<ListenList>> kept;
    for (auto& [type, list] : Listeners) {
        // Walks backwards so that an erase shifts only entries already checked.
        for (size_t i = list->size(); i-- > 0;)
            if ((*list)[i].empty()) list->erase(list->begin() + static_cast<long>(i));
        if (!list->empty()) kept.emplace(type, list);
    }
    Listeners = std::move(kept);
}
