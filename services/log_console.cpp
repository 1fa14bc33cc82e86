/*
 * Log messages enter a bounded queue, which is joined into one string on the thread that logs;
 * onFrame copies that string to the widget when `changed_` says it is new. The lock guards the
 * queue, the string, the flag and `limit_`.
 */
#include "services/log_console.h"

#include "engine/log.h"

ENGINE_REGISTER_COMPONENT(Test, "Test");

void Test::onEnable() {
    text = gameObject().getComponent<engine::ui::Text>();
    {
        // Set before the listener is added, so the first message already meets the current limit.
        std::lock_guard guard(lock_);
        limit_ = maxLines;
    }
    engine::log::addListener(this, &Test::Receive);
}

void Test::onDisable() {
    engine::log::removeListener(this);
}

void Test::Receive(void* self, engine::log::Level, std::string_view message) {
    static_cast<Test*>(self)->HandleLog(message);
}

void Test::HandleLog(std::string_view message) {
    std::lock_guard guard(lock_);
    while (!queue.empty() && int(queue.size()) >= limit_) queue.pop_front();
    // Added after the trimming, so even a limit of 0 keeps this newest message.
    queue.emplace_back(message);
    currentText.clear();
    for (const std::string& line : queue) {
        currentText += line;
        currentText += '\n';
    }
    changed_ = true;
}

std::string Test::CurrentText() const {
    std::lock_guard guard(lock_);
    return currentText;
}

void Test::onFrame() {
    std::lock_guard guard(lock_);
    // A smaller limit shortens the queue when the next message arrives, not here.
    limit_ = maxLines;
    if (!changed_) return;
    changed_ = false;
    if (engine::ui::Text* t = text.get()) t->text = currentText;
}
