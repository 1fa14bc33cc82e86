#pragma once
// A private D-Bus session bus for a test (a dbus-daemon of its own, stopped at the end), and
// a stand-in for the desktop's notification service on it that records what it is asked.

#include <sys/types.h>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class SessionBus {
public:
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    /// Empty when the daemon could not be started.
    const std::string& address() const { return address_; }

private:
    std::string configFile_;
    std::string address_;
    pid_t pid_ = -1;
};

class FakeNotificationService {
public:
    struct Notify {
        std::string app;
        std::string summary;
        std::string body;
        unsigned id;
    };

    /// Owns the service's name on the bus at `address`; false from ready() when it could not.
    explicit FakeNotificationService(const std::string& address);
    ~FakeNotificationService();

    bool ready() const { return ready_; }
    std::vector<Notify> notified() const;
    std::vector<unsigned> closed() const;
    /// Waits until `notifies` Notify and `closes` CloseNotification calls have arrived.
    bool waitFor(size_t notifies, size_t closes) const;

private:
    void serve(void* connection);

    std::atomic<bool> stop_{false};
    bool ready_ = false;
    mutable std::mutex mutex_;
    std::vector<Notify> notified_;
    std::vector<unsigned> closed_;
    std::thread thread_;
};

}  // namespace testing_support
