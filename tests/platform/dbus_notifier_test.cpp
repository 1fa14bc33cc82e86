/*
 * Runs DbusNotifier against a bus started for the test, with a fake service that records what it
 * is asked to show and close. Requests are finished apart from the caller, so the tests wait for
 * the service or for waitIdle before they check anything. The other tests cover a missing service,
 * a missing bus and no address at all.
 */
#include "platform/desktop/dbus_notifier.h"

#include "engine/log.h"
#include "support/session_bus.h"

#include <gtest/gtest.h>


using platform::desktop::DbusNotifier;
using testing_support::FakeNotificationService;
using testing_support::SessionBus;

namespace {
constexpr std::chrono::seconds kPatience{10};
}

TEST(DbusNotifier, ShowsAndClosesThroughTheNotificationService) {
    SessionBus bus;
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon could not be started";
    FakeNotificationService service(bus.address());
    ASSERT_TRUE(service.ready());

    DbusNotifier notifier(bus.address(), "Wealth Run");
    notifier.show("Wealth Run", "\xF0\x9F\x8F\xAC Rich lady wants shopping");
    notifier.show("second", "text");
    ASSERT_TRUE(service.waitFor(2, 0));
    // The service having both requests does not mean the notifier is done with them, so it is left
    // to finish before closeAll, which has to close them by the ids the service gave.
    ASSERT_TRUE(notifier.waitIdle(kPatience));
    notifier.closeAll();
    ASSERT_TRUE(service.waitFor(2, 2));

    auto notified = service.notified();
    EXPECT_EQ(notified[0].app, "Wealth Run");
    EXPECT_EQ(notified[0].summary, "Wealth Run");
    EXPECT_EQ(notified[0].body, "\xF0\x9F\x8F\xAC Rich lady wants shopping");
    EXPECT_EQ(notified[1].summary, "second");
    EXPECT_EQ(service.closed(), (std::vector<unsigned>{notified[0].id, notified[1].id}));
}

TEST(DbusNotifier, WithoutAServiceOrABusTheRequestsAreDroppedAndSaidOnce) {
    SessionBus bus;
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon could not be started";
    struct Case {
        const char* name;
        std::string address;
    };
    const Case cases[] = {
        {"a bus with no notification service", bus.address()},
        {"a bus that is not there", "unix:path=/tmp/runner-no-such-bus-socket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the counts apart: three requests to one notifier must
        // give one Info line.
        engine::log::Capture logs;
        DbusNotifier notifier(c.address, "Wealth Run");
        notifier.show("a", "b");
        notifier.show("c", "d");
        notifier.closeAll();
        ASSERT_TRUE(notifier.waitIdle(kPatience));
        EXPECT_EQ(logs.count(engine::log::Level::Info, "Desktop notifications are not shown"), 1);
        EXPECT_EQ(logs.count(engine::log::Level::Error), 0);
    }
}

TEST(DbusNotifier, WithNoBusAddressNothingIsStarted) {
    engine::log::Capture logs;
    DbusNotifier notifier(std::nullopt, "Wealth Run");
    notifier.show("a", "b");
    notifier.closeAll();
    // With a wait of zero this holds only if nothing is pending, so without an address the
    // requests are dropped at once and nothing is logged.
    EXPECT_TRUE(notifier.waitIdle(std::chrono::milliseconds(0)));
    EXPECT_TRUE(logs.entries().empty());
}
