/*
 * Reuses effect objects by switching them on and off; being inactive is what marks an entry as
 * free. Init fills a tag, Spawn takes a free entry or adds a copy, and Despawn frees it again.
 * Park and Clear feed a second list, whose objects wait under the pool until ReleaseParked.
 */
#include "elements/cool_pool.h"

ENGINE_REGISTER_COMPONENT(CoolPool, "CoolPool");

void CoolPool::Init(const std::string& tag, const engine::GameObject& objectToPool, int size) {
    auto& list = pooledDict[tag];
    // Destroyed entries go first: the next loop uses each entry unchecked, and they would count
    // towards `size`.
    std::erase_if(list, [](const auto& o) { return !o; });
    for (auto& o : list) o->setActive(false);
    while (static_cast<int>(list.size()) < size) {
        engine::GameObject* copy = engine::world().instantiate(objectToPool, &transform());
        copy->setActive(false);
        list.emplace_back(copy);
    }
}

engine::GameObject* CoolPool::Spawn(std::string_view tag) {
    auto it = pooledDict.find(tag);
    if (it == pooledDict.end() || it->second.empty()) return nullptr;
    auto& list = it->second;
    for (auto& o : list)
        if (o && !o->activeInHierarchy()) {
            o->setActive(true);
            return o.get();
        }
    // Every entry is in use (or gone): the pool grows from its first entry.
    if (!list.front()) return nullptr;
    engine::GameObject* copy = engine::world().instantiate(*list.front(), &transform());
    copy->setActive(true);
    list.emplace_back(copy);
    return copy;
}

void CoolPool::Despawn(std::string_view tag, engine::GameObject* objectToDespawn, float delay) {
    if (!objectToDespawn || !pooledDict.contains(tag)) return;
    if (delay <= 0.f) {
        objectToDespawn->setActive(false);
        return;
    }
    // The object may be destroyed during the delay, for instance by Clear followed by
    // ReleaseParked, so a reference is captured that can be tested.
    engine::Ref<engine::GameObject> target(objectToDespawn);
    invoke({}, delay, [target] {
        if (target) target->setActive(false);
    });
}

void CoolPool::Clear() {
    for (auto& [tag, list] : pooledDict)
        for (auto& o : list)
            if (o) {
                o->setActive(false);
                parked.push_back(o);
            }
    pooledDict.clear();
}

void CoolPool::Park(engine::GameObject& effect) {
    effect.transform().setParent(&transform(), true);
    parked.emplace_back(&effect);
}

void CoolPool::ReserveParking(size_t count) {
    parked.reserve(parked.size() + count);
    gameObject().reserveChildren(gameObject().children().size() + count);
}

void CoolPool::ReleaseParked() {
    // An effect moved to another parent since is forgotten but not destroyed.
    for (auto& effect : parked)
        if (effect && effect->parent() == &gameObject()) engine::world().destroy(effect.get());
    parked.clear();
}
