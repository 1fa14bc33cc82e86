/*
 * Keeps reminders in two maps, pending and delivered, and mirrors both in a JSON file. The
 * constructor loads the maps and looks up the notification that opened the app; sending and
 * cancelling then change only memory and set dirty_. update() moves reminders that fall due from
 * pending to delivered and writes the file when dirty_ is set, and the destructor makes a last
 * write if one is still owed. Channels are not stored in the file, so they must be registered in
 * each run before anything is sent on them.
 */
#include "platform/desktop/file_notifications.h"

#include "engine/log.h"
#include "platform/common/atomic_file.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace platform::desktop {

namespace {

using json = nlohmann::ordered_json;

// The cast cuts the fire time to whole seconds: a reminder set for 10.7 s is exact in memory but
// comes back as 10 s after a reload.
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

// Checks the kind before converting, because get() throws on a mismatch. Any T other than a string
// is treated as an integer, so 1.0 is refused. On false, `out` keeps its old value.
template <class T>
bool read(const json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) return false;
    } else {
        if (!it->is_number_integer()) return false;
    }
    out = it->get<T>();
    return true;
}

// All seven fields are required; one that is missing or of the wrong kind rejects the whole entry,
// while unknown keys are ignored. `n` refers into `e`, so the reads fill the entry that is moved
// out at the end.
std::optional<std::pair<int, FileNotifications::Entry>> fromJson(const json& j) {
    if (!j.is_object()) return std::nullopt;
    int id = 0;
    int64_t fire = 0;
    FileNotifications::Entry e;
    engine::LocalNotification& n = e.notification;
    if (!read(j, "id", id) || !read(j, "fireTime", fire) || !read(j, "channel", e.channel) ||
        !read(j, "title", n.title) || !read(j, "text", n.text) || !read(j, "number", n.number) ||
        !read(j, "data", n.intentData))
        return std::nullopt;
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
    // An id can be in both lists, since sending it again after delivery leaves the delivered entry
    // in place. The delivered one wins here.
    if (auto it = delivered_.find(*openedFrom); it != delivered_.end()) found = &it->second;
    if (auto it = pending_.find(*openedFrom); !found && it != pending_.end()) found = &it->second;
    if (found)
        opened_ = engine::NotificationIntent{*openedFrom, found->channel, found->notification};
    else
        engine::log::warn("The app was opened from notification {}, which is not scheduled",
                          *openedFrom);
}

FileNotifications::~FileNotifications() {
    if (dirty_) write();
}

void FileNotifications::load() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;  // first launch: nothing scheduled yet
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken text gives a discarded value, for which is_object() is false. An
    // empty file, broken JSON and a valid non-object such as a bare list thus all take the branch
    // below.
    json j = json::parse(text.str(), nullptr, false);
    if (!j.is_object()) {
        engine::log::warn("Notification file '{}' is damaged; its reminders are dropped",
                          file_.string());
        dirty_ = true;
        return;
    }
    // A key that is absent leaves its list empty without a warning. Within a list, a repeated id
    // overwrites the earlier entry.
    for (auto [key, list] : {std::pair{"pending", &pending_}, {"delivered", &delivered_}}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_array()) {
            engine::log::warn("Notification file '{}': '{}' is not a list", file_.string(), key);
            dirty_ = true;
            continue;
        }
        for (const json& item : *it) {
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

// A failed write leaves dirty_ set, so the next update() tries again.
void FileNotifications::write() {
    json j{{"pending", json::array()}, {"delivered", json::array()}};
    for (auto& [id, e] : pending_) j["pending"].push_back(toJson(id, e));
    for (auto& [id, e] : delivered_) j["delivered"].push_back(toJson(id, e));
    std::error_code ec;
    if (!file_.parent_path().empty()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::string error;
    // Texts come from the game; a broken UTF-8 sequence must not lose the whole file.
    if (writeFileAtomically(file_, j.dump(2, ' ', false, json::error_handler_t::replace), &error))
        dirty_ = false;
    else
        engine::log::error("Notification file not written: {}", error);
}

void FileNotifications::registerChannel(const engine::NotificationChannel& channel) {
    channels_[channel.id] = channel;
}

// Sending an id that is already pending replaces that reminder. Nothing is shown from here, even
// when the fire time has passed; update() decides that.
void FileNotifications::sendNotification(const engine::LocalNotification& notification,
                                         std::string_view channelId, int id) {
    if (!channels_.count(std::string(channelId))) {
        engine::log::warn("Notification {} is sent on the unknown channel '{}'", id, channelId);
        return;
    }
    pending_[id] = Entry{std::string(channelId), notification};
    dirty_ = true;
}

// Touches the pending list only; a delivered entry with the same id stays.
void FileNotifications::cancelNotification(int id) {
    if (pending_.erase(id) > 0) dirty_ = true;
}

void FileNotifications::cancelAllDisplayedNotifications() {
    if (!delivered_.empty()) dirty_ = true;
    delivered_.clear();
    if (display_) display_->closeAll();
}

void FileNotifications::update(engine::WallClock::time_point now) {
    // Reminders that fell due before the game ran are left to the game, which cancels or
    // reschedules them at launch: only those falling due while it runs are shown.
    if (!runningSince_) runningSince_ = now;
    for (auto it = pending_.begin(); it != pending_.end();) {
        engine::WallClock::time_point fire = it->second.notification.fireTime;
        // Delivers when runningSince_ < fire <= now. With a first update at 100, a reminder for
        // 100 stays pending, and one for 101 goes out at the first update at or after 101. In the
        // first update both bounds are equal, so nothing is delivered.
        if (fire > now || fire <= *runningSince_) {
            ++it;
            continue;
        }
        // Must come before the move below, which may empty the title and text.
        if (display_) display_->show(it->second.notification.title, it->second.notification.text);
        delivered_[it->first] = std::move(it->second);
        it = pending_.erase(it);
        dirty_ = true;
    }
    if (dirty_) write();
}

}  // namespace platform::desktop
