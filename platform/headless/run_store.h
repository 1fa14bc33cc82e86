#pragma once
// The store of a headless run: a database file it is given, or a throwaway store in memory
// that nothing outlives. An engine may be handed the store before its file is opened: a
// launch checks its settings and content first, so that one refused for them opens no file.

#include "platform/common/sqlite_store.h"

#include <filesystem>
#include <memory>

namespace platform::headless {

class RunStore final : public engine::KeyValueStore {
public:
    /// A throwaway store in memory: the run touches no file.
    RunStore();
    /// The database at `file` (created when missing); it stays after the run.
    explicit RunStore(const std::filesystem::path& file);
    RunStore(const RunStore&) = delete;
    RunStore& operator=(const RunStore&) = delete;

    /// From now on the database at `file` (created when missing) in place of what the store
    /// held; those who were handed the store keep it.
    void open(const std::filesystem::path& file);

    engine::KeyValueStore& store() { return *this; }
    /// The folder of the database file; empty for a store in memory.
    const std::filesystem::path& folder() const { return folder_; }

    std::string_view savingProblem() const override { return store_->savingProblem(); }
    bool hasKey(std::string_view key) override { return store_->hasKey(key); }
    int getInt(std::string_view key, int defaultValue) override {
        return store_->getInt(key, defaultValue);
    }
    float getFloat(std::string_view key, float defaultValue) override {
        return store_->getFloat(key, defaultValue);
    }
    std::string getString(std::string_view key, std::string_view defaultValue) override {
        return store_->getString(key, defaultValue);
    }
    void setInt(std::string_view key, int value) override { store_->setInt(key, value); }
    void setFloat(std::string_view key, float value) override { store_->setFloat(key, value); }
    void setString(std::string_view key, std::string_view value) override {
        store_->setString(key, value);
    }
    bool copyKey(std::string_view from, std::string_view to) override {
        return store_->copyKey(from, to);
    }
    bool sameValue(std::string_view a, std::string_view b) override {
        return store_->sameValue(a, b);
    }
    void deleteKey(std::string_view key) override { store_->deleteKey(key); }
    void deleteAll() override { store_->deleteAll(); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<SqliteStore> store_;
};

}  // namespace platform::headless
