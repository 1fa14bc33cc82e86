/*
 * Runs the desktop HTTP client against a local server and checks how each outcome appears in the
 * response. get() returns a shared request at once, and await() polls it until it is done. An
 * answer with an error status sets httpError and keeps its body, while a request without a usable
 * answer sets networkError and has status 0. The last two tests cover requests running side by
 * side and a client destroyed with one pending.
 */
#include "platform/desktop/curl_http_client.h"
#include "support/local_http_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::desktop::CurlHttpClient;
using testing_support::LocalHttpServer;

constexpr size_t kCap = 64 * 1024;

// Short limits let the server that never answers fail in half a second, far inside the five
// seconds await() allows.
CurlHttpClient::Options quick() {
    CurlHttpClient::Options o;
    o.connectTimeout = 300ms;
    o.totalTimeout = 500ms;
    return o;
}

/// Waits (well past the client's timeouts) for the answer; false when none came.
bool await(const engine::HttpRequest& r) {
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!r.isDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    return r.isDone();
}

struct Case {
    const char* name;
    std::string path;  // on the local server; empty: `url` as it stands
    std::string url;
    bool networkError;
    bool httpError;
    long status;
    std::string body;
    std::string errorFragment;

    // GoogleTest calls this to print a failing parameter by name instead of dumping its bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class CurlHttpClientCases : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        server.answer("/config", 200, R"({"frequency": 3})");
        server.answer("/missing", 404, "no such file");
        server.answer("/broken", 500, "server error");
        // 3 MiB is 3145728 bytes, far over the cap of 65536, while the next answer meets the cap
        // exactly and must still be accepted.
        server.answer("/huge", 200, std::string(3 * 1024 * 1024, 'x'), "text/plain");
        server.answer("/at-cap", 200, std::string(kCap, 'y'), "text/plain");
        server.redirect("/moved", server.url("/config"));
        // A redirect from HTTP to a local file has to end as a network error, not as that file's
        // contents.
        server.redirect("/to-file", "file:///etc/hostname");
        server.hang("/never");
    }
    LocalHttpServer server;
};

TEST_P(CurlHttpClientCases, AnswersWithTheRightIndication) {
    const Case& c = GetParam();
    CurlHttpClient client(quick());
    std::string url = c.path.empty() ? c.url : server.url(c.path);
    // "refused" is a marker: the free port is known only at run time, so the table cannot hold the
    // address.
    if (c.url == "refused")
        url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()) + "/";
    auto request = client.get(url, kCap);
    ASSERT_TRUE(await(*request));
    const engine::HttpResponse& r = request->value();
    EXPECT_EQ(r.networkError, c.networkError) << r.error;
    EXPECT_EQ(r.httpError, c.httpError) << r.error;
    EXPECT_EQ(r.status, c.status);
    // After a network error the body is left unchecked, since only a real answer defines it.
    if (!c.networkError) {
        EXPECT_EQ(r.body, c.body);
    }
    EXPECT_EQ(r.ok(), !c.networkError && !c.httpError);
    EXPECT_NE(r.error.find(c.errorFragment), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CurlHttpClientCases,
    ::testing::Values(
        Case{"Body", "/config", "", false, false, 200, R"({"frequency": 3})", ""},
        Case{"RedirectFollowed", "/moved", "", false, false, 200, R"({"frequency": 3})", ""},
        Case{"BodyOfExactlyTheCap", "/at-cap", "", false, false, 200, std::string(kCap, 'y'), ""},
        Case{"NotFound", "/missing", "", false, true, 404, "no such file", "404"},
        Case{"ServerError", "/broken", "", false, true, 500, "server error", "500"},
        Case{"BodyOverTheCap", "/huge", "", true, false, 0, "", "longer than 65536 bytes"},
        Case{"NeverAnswers", "/never", "", true, false, 0, "", "timed out"},
        Case{"RedirectToAFile", "/to-file", "", true, false, 0, "", ""},
        Case{"Refused", "", "refused", true, false, 0, "", ""},
        Case{"NotAnAddress", "", "not an address", true, false, 0, "", ""},
        Case{"NoAddress", "", "", true, false, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CurlHttpClient, AHangingServerDoesNotHoldBackOtherRequests) {
    LocalHttpServer server;
    server.hang("/never");
    server.answer("/page", 200, "hello");
    CurlHttpClient::Options o;
    // Longer than the five seconds await() allows, so the hanging request cannot time out while
    // the page is being fetched.
    o.totalTimeout = 10s;
    CurlHttpClient client(o);
    auto hanging = client.get(server.url("/never"), kCap);
    auto page = client.get(server.url("/page"), kCap);
    ASSERT_TRUE(await(*page));
    EXPECT_EQ(page->value().body, "hello");
    EXPECT_FALSE(hanging->isDone());
    // Lets the server finish the held request, which the client then sees as an HTTP error and not
    // a broken connection.
    server.release();
    ASSERT_TRUE(await(*hanging));
    EXPECT_TRUE(hanging->value().httpError);
}

TEST(CurlHttpClient, StoppingEndsTheRequestsUnderWay) {
    LocalHttpServer server;
    server.hang("/never");
    std::shared_ptr<engine::HttpRequest> request;
    {
        CurlHttpClient::Options o;
        // Far longer than the test runs, so only the client's destruction can end the request.
        o.totalTimeout = 60s;
        CurlHttpClient client(o);
        // The loop after this waits until the server has seen the request, so the destructor meets
        // one that is truly under way.
        request = client.get(server.url("/never"), kCap);
        while (server.hits("/never") == 0) std::this_thread::sleep_for(1ms);
    }
    // Checked without waiting: the client's destructor must complete the request, which the shared
    // pointer keeps alive beyond the client.
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(request->value().networkError);
}

}  // namespace
