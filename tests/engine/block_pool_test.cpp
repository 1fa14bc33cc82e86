// The block pool behind the libraries' memory: blocks come back to be handed out again, every
// block holds what was asked and keeps it when it grows.

#include "engine/block_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

namespace pool = engine::block_pool;

TEST(BlockPool, EveryBlockHoldsWhatWasAskedAlignedTo16) {
    for (size_t bytes : {0u, 1u, 31u, 32u, 33u, 424u, 432u, 4096u, 4097u, 65536u, 65537u, 300000u}) {
        void* b = pool::allocate(bytes);
        ASSERT_NE(b, nullptr) << bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u) << bytes;
        EXPECT_GE(pool::usableSize(b), bytes) << bytes;
        EXPECT_GE(pool::roundUp(bytes), bytes) << bytes;
        std::memset(b, 0x5a, bytes);
        pool::release(b);
    }
}

TEST(BlockPool, ABlockGivenBackIsHandedOutAgain) {
    if (!pool::recycles()) GTEST_SKIP() << "every block goes to the system under the sanitizer";
    // The same round of requests, as a library's statement makes them, again and again.
    const std::vector<size_t> round = {424, 424, 120, 1032, 56};
    std::vector<void*> first;
    for (size_t bytes : round) first.push_back(pool::allocate(bytes));
    for (void* b : first) pool::release(b);
    for (int again = 0; again < 3; ++again) {
        std::vector<void*> next;
        for (size_t bytes : round) next.push_back(pool::allocate(bytes));
        std::vector<void*> sortedFirst = first, sortedNext = next;
        std::sort(sortedFirst.begin(), sortedFirst.end());
        std::sort(sortedNext.begin(), sortedNext.end());
        EXPECT_EQ(sortedNext, sortedFirst) << "round " << again;
        for (void* b : next) pool::release(b);
    }
}

TEST(BlockPool, AGrownBlockKeepsWhatItHeld) {
    auto* b = static_cast<unsigned char*>(pool::allocate(40));
    for (int i = 0; i < 40; ++i) b[i] = static_cast<unsigned char>(i);
    for (size_t bytes : {50u, 64u, 1000u, 70000u}) {
        b = static_cast<unsigned char*>(pool::reallocate(b, bytes));
        ASSERT_NE(b, nullptr);
        EXPECT_GE(pool::usableSize(b), bytes);
        for (int i = 0; i < 40; ++i) ASSERT_EQ(b[i], i) << bytes;
    }
    // Shrunk, it keeps the start.
    b = static_cast<unsigned char*>(pool::reallocate(b, 8));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b[i], i);
    pool::release(b);
    void* fresh = pool::reallocate(nullptr, 100);
    EXPECT_GE(pool::usableSize(fresh), 100u);
    pool::release(fresh);
    pool::release(nullptr);
}

TEST(BlockPool, ABlockOfTheSystemsGoesBackToTheSystem) {
    // Made before a library was pointed at the pool, freed after.
    void* b = std::malloc(64);
    pool::release(b);
    void* c = std::malloc(48);
    std::memset(c, 7, 48);
    c = pool::reallocate(c, 4000);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(c)[47], 7);
    pool::release(c);
}

}  // namespace
