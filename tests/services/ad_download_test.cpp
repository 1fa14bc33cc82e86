// The remote configuration against a real HTTP server on this machine: whatever the server
// does, frames go on, interstitials stay off and a later good answer is used.

#include "platform/desktop/curl_http_client.h"
#include "support/ads_fixture.h"
#include "support/local_http_server.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testing_support::LocalHttpServer;

constexpr const char* kGood = R"({"frequency": 3, "reviewAdfrequency": 0, "isInReview": 0})";

struct ServerCase {
    const char* name;
    std::function<void(LocalHttpServer&)> serve;  // how the server treats "/ads.json"
    bool refused;                                 // the address has no server at all
    const char* logged;                           // part of the logged failure
    int framesWhileWaiting;                       // frames that must run before the answer

    friend void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }
};

class ConfigurationServer : public testing_support::AdsTest,
                            public ::testing::WithParamInterface<ServerCase> {
protected:
    static platform::desktop::CurlHttpClient::Options quick() {
        platform::desktop::CurlHttpClient::Options o;
        o.connectTimeout = 300ms;
        o.totalTimeout = 400ms;
        return o;
    }
    void SetUp() override {
        platform.setHttp(&client);
        AdsTest::SetUp();
        setUrl(server.url("/ads.json"));
    }
    void setUrl(const std::string& url) { engine->app().setSetting("adConfigUrl", url); }

    /// Steps frames until the download is over; the frames stepped meanwhile.
    int framesUntilAnswered() {
        int frames = 0;
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (manager->fd->downloading() && std::chrono::steady_clock::now() < deadline) {
            step();
            ++frames;
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_FALSE(manager->fd->downloading());
        return frames;
    }

    /// One counted opportunity; whether it showed an interstitial.
    bool opportunity() {
        int before = nets[0]->count("ShowInterstitial");
        Ads::Instance()->ShowInterstitial("Result");
        return nets[0]->count("ShowInterstitial") > before;
    }

    LocalHttpServer server;
    platform::desktop::CurlHttpClient client{quick()};
};

TEST_P(ConfigurationServer, AFailedAnswerKeepsAdsOffUntilAGoodOne) {
    const ServerCase& c = GetParam();
    if (c.refused)
        setUrl("http://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()) + "/ads.json");
    else
        c.serve(server);
    build(1);
    nets[0]->interstitialReady = true;

    EXPECT_GE(framesUntilAnswered(), c.framesWhileWaiting);
    EXPECT_FALSE(manager->fd->checkFreq);
    EXPECT_FALSE(opportunity());
    EXPECT_FALSE(opportunity());
    EXPECT_EQ(manager->adsCount, 0);
    EXPECT_TRUE(logs.contains(c.logged));
    framesUntilAnswered();  // the reads above asked again, and failed again
    EXPECT_FALSE(manager->fd->checkFreq);

    // The server comes right; the next read of the frequency downloads again.
    server.release();
    server.answer("/ads.json", 200, kGood);
    setUrl(server.url("/ads.json"));
    EXPECT_FALSE(opportunity());
    framesUntilAnswered();
    ASSERT_TRUE(manager->fd->checkFreq);
    EXPECT_EQ(manager->fd->Frequency(), 3);
    EXPECT_TRUE(opportunity());
    EXPECT_FALSE(opportunity());
    EXPECT_EQ(manager->adsCount, 1);
}

std::string severalMegabytes() {
    return R"({"frequency": 3, "padding": ")" + std::string(4 * 1024 * 1024, 'x') + R"("})";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ConfigurationServer,
    ::testing::Values(
        ServerCase{"JunkJson",
                   [](LocalHttpServer& s) { s.answer("/ads.json", 200, "{frequency: 3"); }, false,
                   "not valid JSON", 0},
        ServerCase{"SignInPageInstead",
                   [](LocalHttpServer& s) {
                       s.answer("/ads.json", 200, "<html>Sign in</html>", "text/html");
                   },
                   false, "not valid JSON", 0},
        ServerCase{"NotAnObject", [](LocalHttpServer& s) { s.answer("/ads.json", 200, "[3]"); },
                   false, "not a JSON object", 0},
        ServerCase{"SeveralMegabytes",
                   [](LocalHttpServer& s) { s.answer("/ads.json", 200, severalMegabytes()); },
                   false, "longer than 65536 bytes", 0},
        // A good configuration in the body of an error is still an error.
        ServerCase{"ServerError",
                   [](LocalHttpServer& s) { s.answer("/ads.json", 500, R"({"frequency": 1})"); },
                   false, "HTTP 500", 0},
        ServerCase{"Refused", {}, true, "Ad configuration download failed", 0},
        // The total timeout ends it; the frames kept coming all the while.
        ServerCase{"NeverAnswers", [](LocalHttpServer& s) { s.hang("/ads.json"); }, false,
                   "timed out", 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigurationServer, AConfigurationThatArrivesIsUsed) {
    server.answer("/ads.json", 200, kGood);
    build(1);
    nets[0]->interstitialReady = true;
    framesUntilAnswered();
    EXPECT_EQ(server.hits("/ads.json"), 1);
    ASSERT_TRUE(manager->fd->checkFreq);
    EXPECT_TRUE(opportunity());
    EXPECT_FALSE(opportunity());
    EXPECT_FALSE(opportunity());
    EXPECT_TRUE(opportunity());
}

}  // namespace
