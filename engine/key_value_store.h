#pragma once
// The device key-value store: string keys with integer, float or string values. Reading a
// key that is absent, or that holds another type, gives the default the caller passes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual bool hasKey(std::string_view key) = 0;
    virtual int getInt(std::string_view key, int defaultValue) = 0;
    virtual float getFloat(std::string_view key, float defaultValue) = 0;
    virtual std::string getString(std::string_view key, std::string_view defaultValue) = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    /// Copies the value of `from`, whatever its type, to `to`; false when `from` is absent
    /// or the copy cannot be stored.
    virtual bool copyKey(std::string_view from, std::string_view to) = 0;
    /// True when both keys are present and hold the same value of the same type.
    virtual bool sameValue(std::string_view a, std::string_view b) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    /// Why what is written is not kept (the store cannot be opened or written); empty while
    /// it is.
    virtual std::string_view savingProblem() const { return {}; }
    /// A number that changes whenever the value of `key` may have changed, and that no other
    /// store of the process ever gives: a value read and kept in memory is still the stored
    /// one while the number stays the same. 0 from a store that cannot tell, whose values
    /// must be read afresh every time.
    virtual uint64_t revision(std::string_view /*key*/) const { return 0; }
};

/// What a store keeps to answer KeyValueStore::revision: keys share a few counters (by a hash
/// of the key), so a change may also renew the number of some other keys, which only makes
/// their readers read once more.
class KeyRevisions {
public:
    KeyRevisions() { changedAll(); }
    uint64_t of(std::string_view key) const { return slots_[slotOf(key)]; }
    void changed(std::string_view key) { slots_[slotOf(key)] = fresh(); }
    void changedAll() {
        for (auto& s : slots_) s = fresh();
    }

private:
    static constexpr size_t kSlots = 64;
    static size_t slotOf(std::string_view key) {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
        return static_cast<size_t>(h % kSlots);
    }
    /// A number no store of the process has given yet.
    static uint64_t fresh();
    std::array<uint64_t, kSlots> slots_{};
};

}  // namespace engine
