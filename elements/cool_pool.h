#pragma once
// Pools of short-lived effect objects under string tags, and the parking place of pickup
// effects that must outlive the element they belong to. The pool lives for the app; what a
// run parked is released when the next run is set up, so parked effects never pile up.

#include "base/singleton.h"

#include <map>
#include <string>
#include <vector>

class CoolPool : public Singleton<CoolPool> {
public:
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>, std::less<>> pooledDict;

    /// Makes sure the tag's pool holds at least `size` hidden copies of `objectToPool`;
    /// entries already there are kept (hidden), destroyed ones are dropped.
    void Init(const std::string& tag, const engine::GameObject& objectToPool, int size);
    /// The first hidden object of the tag, shown; a new copy when all are in use; null for
    /// an unknown tag or an empty pool.
    engine::GameObject* Spawn(std::string_view tag);
    /// Hides `objectToDespawn` now, or after `delay` seconds of game time if it still exists.
    void Despawn(std::string_view tag, engine::GameObject* objectToDespawn, float delay);
    /// Hides every pooled object and forgets every tag. The objects stay under the pool
    /// until the next ReleaseParked, like parked effects.
    void Clear();

    /// Moves `effect` under the pool, keeping its world place, so that it goes on playing
    /// after its element is hidden.
    void Park(engine::GameObject& effect);
    /// Makes room for `count` more parked effects, so parking them in play does not allocate.
    void ReserveParking(size_t count);
    /// Destroys what earlier runs parked and the objects forgotten by Clear.
    void ReleaseParked();
    size_t ParkedCount() const { return parked.size(); }

protected:
    void onCreate() override;

private:
    /// An object to hide once its delay is over; the delayed call names its slot, so that the
    /// call itself carries nothing that must be allocated.
    struct PendingDespawn {
        engine::Ref<engine::GameObject> target;
        uint32_t generation = 0;
    };
    void DespawnDue(uint32_t slot, uint32_t generation);

    std::vector<engine::Ref<engine::GameObject>> parked;
    size_t parkingRoom = 0;  // what ReserveParking asked to keep free
    std::vector<PendingDespawn> pendingDespawns;
    std::vector<uint32_t> freeDespawnSlots;
};
