/*
 * Sends notification requests to the session bus from a worker thread. show() and closeAll() push
 * onto one queue, and run() takes the requests in order and passes them to handle(), which opens
 * the bus when first needed and makes the D-Bus call. The queue and the busy and stop flags are
 * guarded by the mutex; the Bus object lives on the worker's stack and needs no lock. Ids returned
 * by the service are collected there, so that a later close request knows what to close.
 */
#include "platform/desktop/dbus_notifier.h"

#include "engine/log.h"

#include <dbus/dbus.h>

#include <cstdlib>

namespace platform::desktop {

namespace {

// The service uses the same text as its bus name and its interface name, so this constant fills
// both places in the calls below.
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr int kCallTimeoutMs = 1000;

}  // namespace

/// The worker's connection, opened on the first request.
struct DbusNotifier::Bus {
    DBusConnection* connection = nullptr;
    // Set by the first attempt, whatever its outcome: after a failure later requests are dropped
    // without trying the bus again.
    bool tried = false;
    bool warned = false;
    // Ids of the notifications shown since the last close request. Nothing removes a single id, so
    // one the user has already dismissed stays until then.
    std::vector<uint32_t> shown;

    ~Bus() {
        if (!connection) return;
        // A private connection has to be closed by its owner before the last reference is dropped.
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }

    void unavailable(std::string_view why) {
        if (warned) return;
        warned = true;
        engine::log::info("Desktop notifications are not shown: {}", why);
    }

    bool open(const std::string& address) {
        if (tried) return connection != nullptr;
        tried = true;
        DBusError error;
        dbus_error_init(&error);
        connection = dbus_connection_open_private(address.c_str(), &error);
        if (connection) {
            // Libdbus can end the whole process when a bus connection drops; this keeps the game
            // running instead.
            dbus_connection_set_exit_on_disconnect(connection, false);
            // The bus accepts no other calls from a connection until it has registered, so one
            // that cannot register is given up like one that never opened.
            if (!dbus_bus_register(connection, &error)) {
                dbus_connection_close(connection);
                dbus_connection_unref(connection);
                connection = nullptr;
            }
        }
        if (!connection) unavailable(error.message ? error.message : "no session bus");
        dbus_error_free(&error);
        return connection != nullptr;
    }
};

std::optional<std::string> DbusNotifier::sessionBusAddress() {
    const char* value = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

DbusNotifier::DbusNotifier(std::optional<std::string> address, std::string appName)
    : address_(std::move(address)), appName_(std::move(appName)) {
    // Without an address there is no worker. show() and closeAll() then return early, the queue
    // stays empty and waitIdle() succeeds at once.
    if (address_) worker_ = std::thread([this] { run(); });
}

DbusNotifier::~DbusNotifier() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void DbusNotifier::show(std::string_view title, std::string_view text) {
    if (!address_) return;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back({false, std::string(title), std::string(text)});
    }
    wake_.notify_one();
}

// Closing goes through the same queue as showing, so it covers what was asked for before it: after
// show A, show B, closeAll, show C, the first two are closed and C stays.
void DbusNotifier::closeAll() {
    if (!address_) return;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back({true, {}, {}});
    }
    wake_.notify_one();
}

bool DbusNotifier::waitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, because the request in hand has already been taken off it;
    // busy_ covers that gap.
    return idle_.wait_for(lock, timeout, [&] { return requests_.empty() && !busy_; });
}

void DbusNotifier::run() {
    Bus bus;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !requests_.empty(); });
        // Stopping wins over waiting requests: those still queued are cleared below, and waiters
        // are told so that waitIdle() does not sit out its timeout.
        if (stop_) break;
        Request request = std::move(requests_.front());
        requests_.pop_front();
        busy_ = true;
        // The lock is released during the bus call, which may take up to kCallTimeoutMs, so that
        // show() on the game's thread does not block on it.
        lock.unlock();
        handle(bus, request);
        lock.lock();
        busy_ = false;
        if (requests_.empty()) idle_.notify_all();
    }
    busy_ = false;
    requests_.clear();
    idle_.notify_all();
}

void DbusNotifier::handle(Bus& bus, const Request& request) {
    if (!bus.open(*address_)) return;
    if (request.close) {
        for (uint32_t id : bus.shown) {
            DBusMessage* m =
                dbus_message_new_method_call(kService, kPath, kService, "CloseNotification");
            if (!m) continue;
            dbus_message_append_args(m, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
            // No reply is awaited here; the flush after the loop pushes the queued messages out.
            dbus_connection_send(bus.connection, m, nullptr);
            dbus_message_unref(m);
        }
        dbus_connection_flush(bus.connection);
        bus.shown.clear();
        return;
    }

    DBusMessage* m = dbus_message_new_method_call(kService, kPath, kService, "Notify");
    if (!m) return;
    // libdbus refuses text that is not valid UTF-8.
    std::string title = dbus_validate_utf8(request.title.c_str(), nullptr) ? request.title : "";
    // Each string is checked on its own, so a bad title does not cost the player the text.
    std::string text = dbus_validate_utf8(request.text.c_str(), nullptr) ? request.text : "";
    std::string app = dbus_validate_utf8(appName_.c_str(), nullptr) ? appName_ : "";
    const char* appName = app.c_str();
    const char* icon = "";
    const char* summary = title.c_str();
    const char* body = text.c_str();
    // Zero asks for a new notification rather than the replacement of an earlier one.
    uint32_t replaces = 0;
    int32_t expire = -1;  // the service's own default
    DBusMessageIter args, list;
    dbus_message_iter_init_append(m, &args);
    // The arguments must follow the order and types of the service's Notify method. For a string,
    // libdbus wants the address of the char pointer, hence the local pointers above. The two empty
    // arrays, actions and hints, still have to be present.
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &appName);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &list);
    dbus_message_iter_close_container(&args, &list);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &list);
    dbus_message_iter_close_container(&args, &list);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);

    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(bus.connection, m, kCallTimeoutMs, &error);
    dbus_message_unref(m);
    if (!reply) {
        bus.unavailable(error.message ? error.message : "no notification service");
        dbus_error_free(&error);
        return;
    }
    uint32_t id = 0;
    // If the reply holds no id, the notification may be on screen but closeAll() cannot reach it.
    if (dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID))
        bus.shown.push_back(id);
    dbus_error_free(&error);
    dbus_message_unref(reply);
}

}  // namespace platform::desktop
