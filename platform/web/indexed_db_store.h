#pragma once
// The device key-value store in the browser's own storage (IndexedDB, database "wealth-run").
// The page reads every record before the program starts (js/store.pre.js); from then on the
// values live here, and every write goes to the database at once as its own transaction,
// committed with strict durability, so a reload or a closed tab keeps what was saved. Strings
// are kept as their bytes. A record the page cannot make sense of is logged and skipped.
// When the browser gives the page no storage, or a write fails, the game plays on from
// memory and `savingProblem` says why; nothing is then written over what the database holds.

#include "engine/key_value_store.h"

#include <map>
#include <string>
#include <string_view>

namespace platform::web {

class IndexedDbStore final : public engine::KeyValueStore {
public:
    /// Where the values are kept: the browser's database, or (for a run that must leave the
    /// player's progress alone) this page's memory only.
    enum class Keep { InBrowser, InMemory };
    /// Takes the records the page has read (none in memory).
    explicit IndexedDbStore(Keep keep = Keep::InBrowser);
    ~IndexedDbStore() override;
    IndexedDbStore(const IndexedDbStore&) = delete;
    IndexedDbStore& operator=(const IndexedDbStore&) = delete;

    bool hasKey(std::string_view key) override;
    int getInt(std::string_view key, int defaultValue) override;
    float getFloat(std::string_view key, float defaultValue) override;
    std::string getString(std::string_view key, std::string_view defaultValue) override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool copyKey(std::string_view from, std::string_view to) override;
    bool sameValue(std::string_view a, std::string_view b) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    std::string_view savingProblem() const override;

    /// A record read from the database (from the page's loader).
    void loaded(std::string_view key, char type, double number, std::string_view bytes);

private:
    struct Value {
        char type = 0;  // 'i', 'f' or 's', as the database keeps it
        int i = 0;
        float f = 0.f;
        std::string s;
        bool operator==(const Value&) const = default;
    };
    void put(std::string_view key, Value value);
    const Value* find(std::string_view key) const;

    bool inBrowser_;
    std::map<std::string, Value, std::less<>> values_;
    mutable std::string problem_;
};

}  // namespace platform::web
