#pragma once
// Test: an on-screen log console. It keeps the latest `maxLines` log messages, whatever
// thread logged them, and shows them in the UI text on its object, oldest first. Messages
// are taken under a lock on the thread that logs them; the text is set on the main thread.

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/widgets.h"

#include <deque>
#include <mutex>
#include <string>
#include <string_view>

class Test : public engine::Component {
public:
    /// Read by the main thread when the console is enabled and once a frame.
    int maxLines = 10;

    /// Takes one message; safe on any thread.
    void HandleLog(std::string_view message);
    /// The console's text as it stands (each message followed by a line break).
    std::string CurrentText() const;

    void visitFields(engine::FieldVisitor& v) override { v.field("maxLines", maxLines); }

    void onFrame() override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    static void Receive(void* self, engine::log::Level level, std::string_view text);

    engine::Ref<engine::ui::Text> text;
    mutable std::mutex lock_;
    std::deque<std::string> queue;
    std::string currentText;
    int limit_ = 10;  // maxLines as the logging threads see it
    bool changed_ = false;
};
