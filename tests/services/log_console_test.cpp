/*
 * Checks the on-screen console, a component named Test that keeps the last maxLines log messages
 * and shows them in a Text beside it. Messages can come from any thread, but the visible text is
 * set only in the main thread's frame, so the tests step once before they compare it. They cover
 * the order and the limit, four threads logging at once, and disabling or destroying the console
 * while another thread keeps logging.
 */
#include "services/log_console.h"

#include "support/engine_fixture.h"

#include <atomic>
#include <thread>

using testing_support::EngineTest;

namespace {

class OnScreenLogConsole : public EngineTest {
protected:
    // Thousands of messages: the console is what shows them here, not the terminal.
    void SetUp() override {
        // The switch belongs to the whole log, not to this fixture, so the tear-down has to turn
        // it back off for the tests that follow.
        engine::log::setQuiet(true);
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::log::setQuiet(false);
    }
    // The console type is ::Test: inside a fixture, Test names the fixture base.
    ::Test* console(int maxLines) {
        // Built inactive and then shown, as a scene sets its fields before enabling it.
        engine::GameObject* o = make("console");
        o->setActive(false);
        // The text sits on the same object as the console and is there before the object becomes
        // active.
        text = o->addComponent<engine::ui::Text>();
        ::Test* t = o->addComponent<::Test>();
        // The limit is set while the object is still inactive, so the first message taken already
        // falls under it.
        t->maxLines = maxLines;
        o->setActive(true);
        return t;
    }
    engine::ui::Text* text = nullptr;
};

}  // namespace

TEST_F(OnScreenLogConsole, ShowsOnlyTheLatestMessagesOldestFirstOnTheNextFrame) {
    console(3);
    // One message more than the limit of 3, so the oldest, "one", has to drop out.
    for (const char* m : {"one", "two", "three", "four"}) engine::log::info("{}", m);
    EXPECT_EQ(text->text, "") << "the text is set by the main thread's frame";
    step();
    EXPECT_EQ(text->text, "two\nthree\nfour\n");
}

TEST_F(OnScreenLogConsole, MessagesFromFourThreadsAtOnceKeepTheLastThreeWhole) {
    ::Test* t = console(3);
    const int perThread = 200;
    // The threads wait on this flag and start logging together once all four exist; otherwise the
    // first could be done before the last begins.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k)
        threads.emplace_back([k, &go] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < perThread; ++i) engine::log::warn("thread {} message {}", k, i);
        });
    go = true;
    // The main thread keeps drawing frames while the others log.
    for (int f = 0; f < 50; ++f) step();
    // All threads have ended before the last frame, so that frame shows the final messages and
    // nothing changes between reading the text and CurrentText.
    for (auto& th : threads) th.join();
    step();

    EXPECT_EQ(text->text, t->CurrentText());
    std::vector<std::string> lines;
    std::string s = text->text;
    // Cuts off one line at a time up to its line break; whatever is left in the string afterwards
    // is a line without one.
    for (size_t at; (at = s.find('\n')) != std::string::npos; s.erase(0, at + 1))
        lines.push_back(s.substr(0, at));
    EXPECT_TRUE(s.empty()) << "every line ends in a line break";
    ASSERT_EQ(lines.size(), 3u);
    int lastOfThread = 0;
    for (const std::string& line : lines) {
        int k = -1, i = -1;
        // Both numbers must be read from every line, so a message mixed with another or cut at its
        // start fails here.
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d message %d", &k, &i), 2) << line;
        // Counts the lines that carry message 199, the last one of a thread.
        lastOfThread += i == perThread - 1;
    }
    // Which threads finish last is open, but the last message logged of all 800 is also the last
    // of its own thread, so at least one such line is among the final three.
    EXPECT_GE(lastOfThread, 1) << "the very last message of some thread is among them";
}

TEST_F(OnScreenLogConsole, ADisabledOrDestroyedConsoleTakesNoMoreMessagesWhileOthersLog) {
    std::atomic<bool> stop{false};
    std::thread logger([&] {
        while (!stop) engine::log::info("background");
    });
    // Odd rounds disable the console before it is destroyed; even rounds destroy it while it is
    // still taking messages.
    for (int round = 0; round < 20; ++round) {
        ::Test* t = console(2);
        step();
        if (round % 2) {
            t->setEnabled(false);
            // Once setEnabled has returned, no further message may arrive. The short sleep gives
            // the background thread time to log some that would show up as a difference.
            std::string frozen = t->CurrentText();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_EQ(t->CurrentText(), frozen);
        }
        // Destroying takes effect in the next frame, so the step belongs to it and t must not be
        // used after that.
        world().destroy(&t->gameObject());
        step();
    }
    // The logger loops until it sees this flag, so joining first would wait for ever.
    stop = true;
    logger.join();
}
