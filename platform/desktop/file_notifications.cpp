/*
 * Keeps scheduled reminders in two maps by id, pending and delivered, and mirrors both in a JSON
 * file. The constructor loads the file and looks up the reminder that opened the app; sending and
 * cancelling then change the maps and mark them dirty. update(), called regularly with the current
 * time, moves due reminders from pending to delivered, shows them and writes the file when
 * something changed. Without a file path the same maps work in memory only.
 */
#include "platform/desktop/file_notifications.h"

#include "engine/log.h"
#include "engine/outside_file.h"
#include "engine/safe_json.h"
#include "platform/common/atomic_file.h"

#include <nlohmann/json.hpp>

namespace platform::desktop {

namespace {

using json = nlohmann::ordered_json;

// The fire time is stored in whole seconds, so a fraction is lost: 10.9 s after the epoch is saved
// as 10.
json toJson(int id, const FileNotifications::Entry& e) {
    const engine::LocalNotification& n = e.notification;
    return json{
        {"id", id},
        {"channel", e.channel},
        {"title", n.title},
        {"text", n.text},
        {"number", n.number},
        {"data", n.intentData},
        {"fireTime",
         std::chrono::duration_cast<std::chrono::seconds>(n.fireTime.time_since_epoch()).count()}};
}

// Seconds since 1970 that a wall-clock time can hold (its nanoseconds are 64 bits).
constexpr int64_t kLatestFireTime =
    std::chrono::duration_cast<std::chrono::seconds>(engine::WallClock::duration::max()).count();

// Reads what toJson() writes. One missing or unreadable member rejects the whole entry, so a
// half-filled reminder never reaches the maps; unknown members are ignored.
std::optional<std::pair<int, FileNotifications::Entry>> fromJson(const nlohmann::json& j) {
    using engine::safe_json::read;
    if (!j.is_object()) return std::nullopt;
    int id = 0;
    int64_t fire = 0;
    FileNotifications::Entry e;
    engine::LocalNotification& n = e.notification;
    auto member = [&](const char* key, auto& out) {
        auto it = j.find(key);
        return it != j.end() && read(*it, out);
    };
    if (!member("id", id) || !member("fireTime", fire) || !member("channel", e.channel) ||
        !member("title", n.title) || !member("text", n.text) || !member("number", n.number) ||
        !member("data", n.intentData))
        return std::nullopt;
    // Checked before the conversion below, where a larger count of seconds would overflow the
    // clock's 64-bit nanoseconds.
    if (fire < 0 || fire > kLatestFireTime) return std::nullopt;
    n.fireTime = engine::WallClock::time_point(std::chrono::seconds(fire));
    return std::pair{id, std::move(e)};
}

}  // namespace

FileNotifications::FileNotifications(std::filesystem::path file, std::optional<int> openedFrom,
                                     NotificationDisplay* display)
    : file_(std::move(file)), display_(display) {
    load();
    if (!openedFrom) return;
    const Entry* found = nullptr;
    // An id can be in both maps, since sending again under a delivered id leaves the old entry
    // there; the delivered one is then preferred, as the one already shown.
    if (auto it = delivered_.find(*openedFrom); it != delivered_.end()) found = &it->second;
    if (auto it = pending_.find(*openedFrom); !found && it != pending_.end()) found = &it->second;
    if (found)
        opened_ = engine::NotificationIntent{*openedFrom, found->channel, found->notification};
    else
        engine::log::warn("The app was opened from notification {}, which is not scheduled",
                          *openedFrom);
}

// Tries once more even after a failed write, because failed_ is not looked at here.
FileNotifications::~FileNotifications() {
    if (dirty_) write();
}

void FileNotifications::load() {
    if (file_.empty()) return;
    engine::OutsideFile read = engine::readOutsideFile(file_);
    if (read.missing) return;  // first launch: nothing scheduled yet
    std::string problem = read.problem;
    std::optional<nlohmann::json> j;
    if (read.text) j = engine::safe_json::parse(*read.text, problem);
    if (j && !j->is_object()) problem = "is not a JSON object";
    if (!j || !j->is_object()) {
        engine::log::warn("Notification file '{}' {}; its reminders are dropped", file_.string(),
                          problem);
        // Marked dirty so that the next write replaces the unusable file and the warning does not
        // return at each launch.
        dirty_ = true;
        return;
    }
    for (auto [key, list] : {std::pair{"pending", &pending_}, {"delivered", &delivered_}}) {
        auto it = j->find(key);
        if (it == j->end()) continue;
        if (!it->is_array()) {
            engine::log::warn("Notification file '{}': '{}' is not a list", file_.string(), key);
            dirty_ = true;
            continue;
        }
        for (const nlohmann::json& item : *it) {
            // When an id occurs twice in a list, the later entry wins.
            if (auto entry = fromJson(item)) {
                (*list)[entry->first] = std::move(entry->second);
            } else {
                engine::log::warn("Notification file '{}': a damaged entry is dropped",
                                  file_.string());
                dirty_ = true;
            }
        }
    }
}

// On success dirty_ is cleared. On failure it stays set and failed_ holds update() back until
// changed() clears it.
void FileNotifications::write() {
    if (file_.empty()) {
        dirty_ = false;
        return;
    }
    json j{{"pending", json::array()}, {"delivered", json::array()}};
    for (auto& [id, e] : pending_) j["pending"].push_back(toJson(id, e));
    for (auto& [id, e] : delivered_) j["delivered"].push_back(toJson(id, e));
    std::error_code ec;
    // The error code is not looked at: if the folder cannot be made, the write below fails and
    // reports it.
    if (!file_.parent_path().empty()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::string error;
    // Texts come from the game; a broken UTF-8 sequence must not lose the whole file.
    if (writeFileAtomically(file_, j.dump(2, ' ', false, json::error_handler_t::replace), &error)) {
        dirty_ = false;
    } else {
        // Tried again at the next change (and at the end), not on every frame.
        engine::log::error("Notification file not written: {}", error);
        failed_ = true;
    }
}

void FileNotifications::changed() {
    dirty_ = true;
    failed_ = false;
}

void FileNotifications::registerChannel(const engine::NotificationChannel& channel) {
    channels_[channel.id] = channel;
}

// Channels are not saved in the file, so each launch must register them before sending. An id that
// is already pending is replaced.
void FileNotifications::sendNotification(const engine::LocalNotification& notification,
                                         std::string_view channelId, int id) {
    if (!channels_.count(std::string(channelId))) {
        engine::log::warn("Notification {} is sent on the unknown channel '{}'", id, channelId);
        return;
    }
    pending_[id] = Entry{std::string(channelId), notification};
    changed();
}

void FileNotifications::cancelNotification(int id) {
    if (pending_.erase(id) > 0) changed();
}

void FileNotifications::cancelAllDisplayedNotifications() {
    // The file needs a write only if something was delivered, while the display is told to close
    // its notifications either way.
    if (!delivered_.empty()) changed();
    delivered_.clear();
    if (display_) display_->closeAll();
}

// The first call fixes runningSince_. If that is at 100 s, a reminder for 100 s stays pending, and
// one for 105 s is delivered by a call at 106 s.
void FileNotifications::update(engine::WallClock::time_point now) {
    // Reminders that fell due before the game ran are left to the game, which cancels or
    // reschedules them at launch: only those falling due while it runs are shown.
    if (!runningSince_) runningSince_ = now;
    for (auto it = pending_.begin(); it != pending_.end();) {
        engine::WallClock::time_point fire = it->second.notification.fireTime;
        if (fire > now || fire <= *runningSince_) {
            ++it;
            continue;
        }
        if (display_) display_->show(it->second.notification.title, it->second.notification.text);
        // Moved only after show() has read its texts; erase() then gives the next entry, so the
        // loop goes on without a skip.
        delivered_[it->first] = std::move(it->second);
        it = pending_.erase(it);
        changed();
    }
    // Written after the loop, so several reminders falling due together cost one write.
    if (dirty_ && !failed_) write();
}

}  // namespace platform::desktop
