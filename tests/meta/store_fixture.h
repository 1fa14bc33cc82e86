/*
 * Engine calls on the store pass through CountingStore to a SqliteStore, and the wrapper notes set
 * and copy calls on the way. StoreTest joins store, platform and engine before each test and ends
 * the engine first afterwards. A test can prepare values through the inner store without adding to
 * the counts, or go through the wrapper to have them counted.
 */
#pragma once
// A headless engine over an in-memory store that counts the writes of each key.

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/common/sqlite_store.h"
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace testing_support {

// Counts calls, not changes: setting the same value twice gives 2. Deleting a key is not counted
// and does not reset its count.
class CountingStore final : public engine::KeyValueStore {
public:
    explicit CountingStore(engine::KeyValueStore& inner) : inner_(inner) {}
    int writes(const std::string& key) const {
        // Uses find because operator[] would add an entry for a key that was only asked about.
        auto it = writes_.find(key);
        return it == writes_.end() ? 0 : it->second;
    }

    bool hasKey(std::string_view key) override { return inner_.hasKey(key); }
    int getInt(std::string_view key, int d) override { return inner_.getInt(key, d); }
    float getFloat(std::string_view key, float d) override { return inner_.getFloat(key, d); }
    std::string getString(std::string_view key, std::string_view d) override {
        return inner_.getString(key, d);
    }
    void setInt(std::string_view key, int v) override {
        count(key);
        inner_.setInt(key, v);
    }
    void setFloat(std::string_view key, float v) override {
        count(key);
        inner_.setFloat(key, v);
    }
    void setString(std::string_view key, std::string_view v) override {
        count(key);
        inner_.setString(key, v);
    }
    bool copyKey(std::string_view from, std::string_view to) override {
        // The target is the key written to, and it is counted even when the copy returns false.
        count(to);
        return inner_.copyKey(from, to);
    }
    bool sameValue(std::string_view a, std::string_view b) override {
        return inner_.sameValue(a, b);
    }
    void deleteKey(std::string_view key) override { inner_.deleteKey(key); }
    void deleteAll() override { inner_.deleteAll(); }
    std::string_view savingProblem() const override { return inner_.savingProblem(); }
    uint64_t revision(std::string_view key) const override { return inner_.revision(key); }

private:
    void count(std::string_view key) { ++writes_[std::string(key)]; }
    engine::KeyValueStore& inner_;
    std::map<std::string, int> writes_;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { engine.reset(); }

    // The store is set before the services are taken for the engine. Calling this again builds the
    // new engine while the old one still exists, unless engine is reset first.
    void start() {
        platform.setStore(&store);
        engine = std::make_unique<engine::Engine>(platform.services());
    }
    void step(int frames = 1) { engine->run(frames); }

    // The order matters: store refers to memory, so memory comes first, and engine comes last so
    // that it is destroyed before what it uses.
    engine::log::Capture logs;
    platform::SqliteStore memory;
    CountingStore store{memory};
    platform::headless::HeadlessPlatform platform;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace testing_support
