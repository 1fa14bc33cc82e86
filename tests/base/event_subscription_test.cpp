// A component's hold on a listener of the event bus: on the bus while held, off it when let go,
// deaf while its component is disabled.

#include "base/event_subscription.h"
#include "support/engine_fixture.h"

#include <optional>

namespace {

using testing_support::EngineTest;

class Hearer : public engine::Component {
public:
    int heard = 0;
    EventSubscription coinChange;
    void Heard(GameEvent, engine::Component*, const EventParam&) { ++heard; }
    void listen() {
        coinChange = EventSubscription::Listen<&Hearer::Heard>(GameEvent::OnCoinChange, this);
    }
};

class Subscription : public EngineTest {
protected:
    Hearer* hearer() { return make("Hearer")->addComponent<Hearer>(); }
    EventManager& bus() { return *EventManager::Instance(); }
    void post() { bus().PostNotification(GameEvent::OnCoinChange, nullptr); }
    /// Listeners on the bus for the event, the empty ones (objects gone) left out.
    size_t onTheBus() {
        auto it = bus().Listeners.find(GameEvent::OnCoinChange);
        if (it == bus().Listeners.end()) return 0;
        size_t n = 0;
        for (const auto& l : *it->second) n += l.empty() ? 0 : 1;
        return n;
    }
};

TEST_F(Subscription, IsHeardUntilResetAndThenLeavesTheBus) {
    Hearer* h = hearer();
    h->listen();
    EXPECT_TRUE(h->coinChange.active());
    post();
    EXPECT_EQ(h->heard, 1);
    h->coinChange.reset();
    EXPECT_FALSE(h->coinChange.active());
    EXPECT_EQ(onTheBus(), 0u);
    post();
    EXPECT_EQ(h->heard, 1);
    h->coinChange.reset();  // again: nothing held, nothing done
    EXPECT_EQ(onTheBus(), 0u);
}

TEST_F(Subscription, SubscribingAgainReplacesTheListenerHeld) {
    Hearer* h = hearer();
    for (int i = 0; i < 3; ++i) h->listen();
    EXPECT_EQ(onTheBus(), 1u);
    post();
    EXPECT_EQ(h->heard, 1);
}

TEST_F(Subscription, LeavesTheBusWhenDestroyed) {
    Hearer* h = hearer();
    {
        auto held = EventSubscription::Listen<&Hearer::Heard>(GameEvent::OnCoinChange, h);
        EXPECT_EQ(onTheBus(), 1u);
    }
    EXPECT_EQ(onTheBus(), 0u);
    post();
    EXPECT_EQ(h->heard, 0);

    // Held by its component: the listener goes with the component, with nothing to clean up
    // after the next scene load. Its object stays, so the entry would still count if left.
    auto* other = h->gameObject().addComponent<Hearer>();
    other->listen();
    EXPECT_EQ(onTheBus(), 1u);
    world().destroy(other);
    step();
    auto it = bus().Listeners.find(GameEvent::OnCoinChange);
    ASSERT_NE(it, bus().Listeners.end());
    EXPECT_TRUE(it->second->empty());
}

TEST_F(Subscription, AMovedSubscriptionHoldsTheOneListener) {
    Hearer* h = hearer();
    h->listen();
    std::optional<EventSubscription> moved(std::move(h->coinChange));
    EXPECT_FALSE(h->coinChange.active());
    h->coinChange.reset();  // the moved-from one holds nothing to take off
    EXPECT_EQ(onTheBus(), 1u);
    post();
    EXPECT_EQ(h->heard, 1);
    moved.reset();
    EXPECT_EQ(onTheBus(), 0u);
}

TEST_F(Subscription, ADisabledComponentHearsNothingUntilEnabledAgain) {
    Hearer* h = hearer();
    h->listen();
    h->setEnabled(false);
    post();
    h->gameObject().setActive(false);
    h->setEnabled(true);
    post();
    EXPECT_EQ(h->heard, 0);
    h->gameObject().setActive(true);
    post();
    EXPECT_EQ(h->heard, 1);
}

TEST_F(Subscription, OutlivingTheBusIsHarmless) {
    Hearer* h = hearer();
    h->listen();
    world().destroy(&bus().gameObject());
    step();
    EXPECT_FALSE(h->coinChange.active());
    h->coinChange.reset();
    // With the bus shut down a new subscription holds nothing.
    h->listen();
    EXPECT_FALSE(h->coinChange.active());
}

}  // namespace
