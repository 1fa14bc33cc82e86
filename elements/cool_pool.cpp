/*
 * Keeps effect objects as children for reuse by tag, and holds others until they can be destroyed.
 * Init fills a tag, Spawn shows a hidden entry and Despawn hides it again; being hidden is all
 * that marks an entry as free. Park and Clear both add to one parked list, which ReleaseParked
 * empties. ReserveParking belongs before play, and its count is remembered so that later Init and
 * Clear calls keep the same room.
 */
#include "elements/cool_pool.h"

ENGINE_REGISTER_COMPONENT(CoolPool, "CoolPool");

namespace {
// More effects waiting to be hidden at once than a run shows.
constexpr size_t kDespawnSlots = 64;
}  // namespace

void CoolPool::onCreate() {
    // Up to 64 delayed hides can wait without these lists growing. More still work, because the
    // delayed calls name a slot by index, which stays valid when the list moves in memory.
    pendingDespawns.reserve(kDespawnSlots);
    freeDespawnSlots.reserve(kDespawnSlots);
}

void CoolPool::Init(const std::string& tag, const engine::GameObject& objectToPool, int size) {
    auto& list = pooledDict[tag];
    // Destroyed entries go first, so that the size test below counts living objects only.
    std::erase_if(list, [](const auto& o) { return !o; });
    for (auto& o : list) o->setActive(false);
    // Three living entries and a size of 5 make two copies; a size of 2 makes none and removes
    // none.
    while (static_cast<int>(list.size()) < size) {
        engine::GameObject* copy = engine::world().instantiate(objectToPool, &transform());
        copy->setActive(false);
        list.emplace_back(copy);
    }
    // The copies take no room from the effects still to be parked in play.
    gameObject().reserveChildren(gameObject().children().size() + parkingRoom);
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
    uint32_t slot;
    // A finished slot is used again before the list grows, so its length follows the most hides
    // ever waiting at once.
    if (!freeDespawnSlots.empty()) {
        slot = freeDespawnSlots.back();
        freeDespawnSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(pendingDespawns.size());
        pendingDespawns.emplace_back();
    }
    PendingDespawn& pending = pendingDespawns[slot];
    pending.target = objectToDespawn;
    // The number ties the delayed call to this use of the slot. A first use gets 1, DespawnDue
    // raises it to 2 when done, and the next use gets 3, so a call still carrying 1 would do
    // nothing.
    const uint32_t generation = ++pending.generation;
    invoke({}, delay, [this, slot, generation] { DespawnDue(slot, generation); });
}

void CoolPool::DespawnDue(uint32_t slot, uint32_t generation) {
    PendingDespawn& pending = pendingDespawns[slot];
    if (pending.generation != generation) return;
    // The object may have been destroyed during the delay; the slot is freed all the same.
    if (pending.target) pending.target->setActive(false);
    pending.target = nullptr;
    ++pending.generation;
    freeDespawnSlots.push_back(slot);
}

void CoolPool::Clear() {
    for (auto& [tag, list] : pooledDict)
        for (auto& o : list)
            if (o) {
                o->setActive(false);
                // The reference moves to the parked list because the tag lists are dropped below,
                // and ReleaseParked would otherwise not find the object.
                parked.push_back(o);
            }
    pooledDict.clear();
    // What is cleared takes no room from the effects still to be parked in play.
    parked.reserve(parked.size() + parkingRoom);
}

void CoolPool::Park(engine::GameObject& effect) {
    effect.transform().setParent(&transform(), true);
    parked.emplace_back(&effect);
}

void CoolPool::ReserveParking(size_t count) {
    parkingRoom = count;
    // Parking grows two lists, this one and the pool's children, so both need the room.
    parked.reserve(parked.size() + count);
    gameObject().reserveChildren(gameObject().children().size() + count);
}

void CoolPool::ReleaseParked() {
    for (auto& effect : parked)
        if (effect && effect->parent() == &gameObject()) engine::world().destroy(effect.get());
    parked.clear();
}
