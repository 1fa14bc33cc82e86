// An event's listeners when they change the list while it calls them.

#include "engine/handlers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(HandlerList, ListenersAddedOrRemovedDuringACallCountFromTheNextOne) {
    engine::HandlerList event;
    std::string heard;
    event.addListener([&] {
        heard += "a";
        // Each run adds one more "b" listener. The second invoke therefore hears only the one from
        // the first, and the one it adds itself has to wait.
        event.addListener([&] { heard += "b"; });
    });
    event.addListener([&](float v) { heard += std::to_string(static_cast<int>(v)); });
    event.invoke(7.f);
    EXPECT_EQ(heard, "a7");
    heard.clear();
    event.invoke(1.f);
    EXPECT_EQ(heard, "a1b");

    engine::HandlerList clearing;
    heard.clear();
    clearing.addListener([&] {
        heard += "x";
        // Clears the list while it is being called: "y" still runs in this call, and "z" first
        // runs in the next.
        clearing.removeAllListeners();
        clearing.addListener([&] { heard += "z"; });
    });
    clearing.addListener([&] { heard += "y"; });
    clearing.invoke();
    EXPECT_EQ(heard, "xy") << "every listener of the call runs";
    heard.clear();
    clearing.invoke();
    EXPECT_EQ(heard, "z") << "then only what came after the clear";
}

TEST(HandlerList, ACallInsideACallSeesTheSameListeners) {
    engine::HandlerList event;
    int calls = 0;
    bool again = true;
    event.addListener([&] {
        ++calls;
        // exchange returns the old value, so only the first run goes on to add and invoke; the
        // nested run reads false and returns, which ends the recursion.
        if (!std::exchange(again, false)) return;
        event.addListener([&] { calls += 100; });
        event.invoke();  // the one added above is not called yet
    });
    event.invoke();
    // One run from the outer call and one from the nested call.
    EXPECT_EQ(calls, 2);
    event.invoke();
    // The first listener adds 1 and the late one adds 100: 2 + 1 + 100.
    EXPECT_EQ(calls, 103);
}

}  // namespace
