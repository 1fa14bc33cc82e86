/*
 * Gives a test its own D-Bus session bus and a notification service on it. SessionBus writes a
 * configuration file, spawns dbus-daemon and reads the address the daemon prints;
 * FakeNotificationService connects to that address and answers calls on its own thread. That
 * thread fills two lists under a mutex, and the test reads copies of them or polls with waitFor.
 * The bus should be created first and destroyed last, so that the service closes its connection
 * while the daemon still runs.
 */
#include "support/session_bus.h"

#include <dbus/dbus.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

// POSIX leaves this declaration to the program. It is passed on so that the daemon inherits the
// test's environment.
extern char** environ;

namespace testing_support {

namespace {

// No service folders: nothing is ever started on demand, so an absent service stays absent.
constexpr const char* kConfig = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

SessionBus::SessionBus() {
    char name[] = "/tmp/runner-bus-XXXXXX";
    // mkstemp fills in the X's in place, so `name` must be a writable array. On failure
    // `configFile_` stays empty and the destructor has nothing to remove.
    int fd = mkstemp(name);
    if (fd < 0) return;
    close(fd);
    configFile_ = name;
    // The temporary stream closes at the end of this statement, so the whole configuration is on
    // disk before the daemon starts.
    std::ofstream(configFile_) << kConfig;

    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe's write end becomes the daemon's standard output, the descriptor that
    // --print-address=1 names.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string config = "--config-file=" + configFile_;
    // With --nofork the daemon stays the direct child, so `pid_` is the process the destructor
    // signals and waits for.
    char* argv[] = {const_cast<char*>("dbus-daemon"), config.data(), const_cast<char*>("--nofork"),
                    const_cast<char*>("--print-address=1"), nullptr};
    int spawned = posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end open, the read below would never see end of file if the
    // daemon exited without printing.
    close(out[1]);
    // posix_spawnp returns an error number and may leave the pid unspecified, so -1 is put back to
    // keep the destructor from signalling.
    if (spawned != 0) {
        pid_ = -1;
        close(out[0]);
        return;
    }
    FILE* in = fdopen(out[0], "r");
    char line[512];
    // Blocks until the daemon prints a line or exits. The line break is cut off afterwards because
    // it is not part of the address.
    if (in && fgets(line, sizeof line, in)) {
        address_ = line;
        while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r'))
            address_.pop_back();
    }
    if (in) fclose(in);
}

SessionBus::~SessionBus() {
    // The check matters because kill with -1 would signal every process it may reach. waitpid then
    // reaps the daemon so that no zombie is left.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (!configFile_.empty()) std::remove(configFile_.c_str());
}

FakeNotificationService::FakeNotificationService(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    // A private connection belongs to this object alone; libdbus does not allow a shared one to be
    // closed by its user.
    DBusConnection* c = dbus_connection_open_private(address.c_str(), &error);
    // Registration has to come before the name request. DO_NOT_QUEUE makes a name that is already
    // taken fail at once instead of waiting for its owner to leave, and any failure leaves
    // `ready_` false.
    if (c && dbus_bus_register(c, &error) &&
        dbus_bus_request_name(c, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                              &error) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        ready_ = true;
        // From here the thread owns the connection and closes it when serve ends.
        thread_ = std::thread([this, c] { serve(c); });
    } else if (c) {
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
    dbus_error_free(&error);
}

FakeNotificationService::~FakeNotificationService() {
    // The loop sees the flag after a wait of at most about 20 ms. The join must finish before the
    // mutex and the lists are destroyed.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void FakeNotificationService::serve(void* connection) {
    auto* c = static_cast<DBusConnection*>(connection);
    // Ids count up from 40, so the first two notifications get 40 and 41. `replaces` is read but
    // not used: a replacing call gets a new id too.
    unsigned nextId = 40;
    while (!stop_) {
        // The 20 ms limit lets the loop look at `stop_` even when no traffic arrives.
        dbus_connection_read_write(c, 20);
        while (DBusMessage* m = dbus_connection_pop_message(c)) {
            const char* iface = "org.freedesktop.Notifications";
            if (dbus_message_is_method_call(m, iface, "Notify")) {
                DBusMessageIter it;
                dbus_message_iter_init(m, &it);
                // The reads follow the argument order of Notify: app, replaced id, icon, summary,
                // body. The strings point into the message, so they are copied into `notified_`
                // before it is released.
                const char *app = "", *icon = "", *summary = "", *body = "";
                dbus_uint32_t replaces = 0;
                dbus_message_iter_get_basic(&it, &app);
                dbus_message_iter_next(&it);
                dbus_message_iter_get_basic(&it, &replaces);
                dbus_message_iter_next(&it);
                dbus_message_iter_get_basic(&it, &icon);
                dbus_message_iter_next(&it);
                dbus_message_iter_get_basic(&it, &summary);
                dbus_message_iter_next(&it);
                dbus_message_iter_get_basic(&it, &body);
                dbus_uint32_t id = nextId++;
                {
                    // Recorded before the reply goes out, so a caller that already holds its id
                    // will find the entry in notified().
                    std::lock_guard lock(mutex_);
                    notified_.push_back({app, summary, body, id});
                }
                DBusMessage* reply = dbus_message_new_method_return(m);
                dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
                // This only queues the reply, with a reference of its own; a later read_write call
                // sends it.
                dbus_connection_send(c, reply, nullptr);
                dbus_message_unref(reply);
            } else if (dbus_message_is_method_call(m, iface, "CloseNotification")) {
                dbus_uint32_t id = 0;
                dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
                std::lock_guard lock(mutex_);
                closed_.push_back(id);
            }
            dbus_message_unref(m);
        }
    }
    dbus_connection_close(c);
    dbus_connection_unref(c);
}

// Returns a copy made under the lock, so the caller can walk it while the thread keeps appending.
std::vector<FakeNotificationService::Notify> FakeNotificationService::notified() const {
    std::lock_guard lock(mutex_);
    return notified_;
}

std::vector<unsigned> FakeNotificationService::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

// Checks every 5 ms for up to 10 seconds. The counts are minimums, so waitFor(1, 0) is also true
// after three Notify calls. The lock is dropped before each sleep so that serve can add entries.
bool FakeNotificationService::waitFor(size_t notifies, size_t closes) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        {
            std::lock_guard lock(mutex_);
            if (notified_.size() >= notifies && closed_.size() >= closes) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace testing_support
