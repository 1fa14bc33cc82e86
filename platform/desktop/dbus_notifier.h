#pragma once
// Shows notifications through the desktop's notification service on the session bus
// (org.freedesktop.Notifications). All bus traffic happens on a worker thread, so the game
// never waits for the bus; without a bus or a service the requests are dropped (logged
// once) and the game goes on as before.

#include "platform/desktop/notification_display.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform::desktop {

class DbusNotifier final : public NotificationDisplay {
public:
    /// The session bus of this login, when the environment names one.
    static std::optional<std::string> sessionBusAddress();

    /// Talks to the bus at `address`; with none it drops every request. `appName` is the
    /// sender shown with each notification.
    DbusNotifier(std::optional<std::string> address, std::string appName);
    /// Stops the worker once it has finished the request in hand (bus calls time out).
    ~DbusNotifier() override;
    DbusNotifier(const DbusNotifier&) = delete;
    DbusNotifier& operator=(const DbusNotifier&) = delete;

    void show(std::string_view title, std::string_view text) override;
    void closeAll() override;

    /// Waits until every request made so far has been handled; false when `timeout` ran out.
    bool waitIdle(std::chrono::milliseconds timeout);

private:
    struct Request {
        bool close = false;
        std::string title;
        std::string text;
    };
    struct Bus;

    void run();
    void handle(Bus& bus, const Request& request);

    std::optional<std::string> address_;
    std::string appName_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Request> requests_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace platform::desktop
