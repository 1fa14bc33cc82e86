/*
 * Checks the manager's connectivity probe, which keeps requesting a configured address and raises
 * a static event when the outcome differs from the last one. The address is answered or forgotten
 * in the scripted HTTP service, which stands for being online or offline. The parameterised test
 * plays timed stretches of both and compares the raised values; the others cover the pace of the
 * requests and the store prompts the manager adds to itself.
 */
#include "services/app_update_call.h"
#include "support/ads_fixture.h"

namespace {

constexpr const char* kProbe = "http://probe.test/";

struct Segment {
    bool online;
    float seconds;
};

struct ProbeCase {
    const char* name;
    std::vector<Segment> segments;
    std::vector<bool> raised;

    // Lets the test framework print a case by its name in failure messages.
    friend void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }
};

class ConnectivityProbe : public testing_support::AdsTest,
                          public ::testing::WithParamInterface<ProbeCase> {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The setting needs an engine to write to and must be there before build, since the first
        // request goes out with it.
        engine->app().setSetting("connectivityProbeUrl", kProbe);
        subscription = AdManager::InternetConectivity.subscribe(
            [this](bool working) { raised.push_back(working); });
    }
    void TearDown() override {
        // The callback holds this fixture and the event is static, so it is removed before
        // anything of the fixture is torn down.
        AdManager::InternetConectivity.unsubscribe(subscription);
        AdsTest::TearDown();
    }
    void setOnline(bool online) {
        if (online)
            platform.http.answer(kProbe, "<html>hello</html>");
        else
            platform.http.forget(kProbe);
    }

    int subscription = 0;
    std::vector<bool> raised;
};

TEST_P(ConnectivityProbe, RaisesOnlyWhenTheAnswerChanges) {
    const ProbeCase& c = GetParam();
    // The first answer is set before the manager exists because the probe asks straight away.
    setOnline(c.segments.front().online);
    build(0);
    for (const Segment& s : c.segments) {
        setOnline(s.online);
        // Every stretch is longer than the pause between two requests, so at least one answer of
        // its kind arrives before the check below.
        step(static_cast<int>(s.seconds * 60.f));
        EXPECT_EQ(manager->isInternetWorking, s.online);
    }
    EXPECT_EQ(raised, c.raised);
}

// The starting state is not working, so failures alone change nothing and raise nothing. After a
// success each turn counts once: online, offline, online gives true, false, true, however many
// requests each stretch holds.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConnectivityProbe,
    ::testing::Values(
        ProbeCase{"AFirstSuccessRaisesTrueOnce", {{true, 3.f}}, {true}},
        ProbeCase{"FailuresAloneRaiseNothing", {{false, 3.f}}, {}},
        ProbeCase{"TrueAgainOnlyAfterAFailure",
                  {{true, 2.f}, {false, 2.f}, {true, 2.f}},
                  {true, false, true}},
        ProbeCase{"ALastingFailureRaisesFalseOnce", {{true, 1.5f}, {false, 4.f}}, {true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// This test shares the fixture but has no parameter, so GetParam must not be called in it.
TEST_F(ConnectivityProbe, AsksASecondOfGameTimeAfterEachAnswer) {
    setOnline(true);
    build(0);
    int afterStart = platform.http.requestCount(kProbe);
    EXPECT_EQ(afterStart, 1);
    // Each round: the answer is seen in the next frame, then 60 frames of a second.
    step(61 * 5);
    // Five rounds of 61 frames add five requests to the one made at the start.
    EXPECT_EQ(platform.http.requestCount(kProbe), afterStart + 5);
    // With game time stopped, another 305 frames pass without a request, so the pause follows
    // scaled time and not the number of frames.
    engine->time().setTimeScale(0.f);
    step(61 * 5);
    EXPECT_EQ(platform.http.requestCount(kProbe), afterStart + 5);
}

TEST_F(ConnectivityProbe, GivesTheManagerItsStorePromptsWhenItHasNone) {
    build(0);
    auto prompts = [&] {
        std::vector<AppUpdateCall*> found;
        manager->gameObject().getComponents(found);
        return found.size();
    };
    EXPECT_EQ(prompts(), 1u);
    step(60);
    // A second of frames later there is still one, so the manager does not add another as it runs.
    EXPECT_EQ(prompts(), 1u);
    EXPECT_EQ(platform.appStore.updateInfoRequests, 1);  // the added one checked for updates
}

}  // namespace
