#pragma once
// A real HTTP server on 127.0.0.1 for tests of the network paths. Each path is scripted to
// answer, fail, or hang (hold the connection without answering until the test releases it
// or the server stops).

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace testing_support {

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string url(const std::string& path) const;

    /// GETs of `path` answer `body` with `status` from now on.
    void answer(const std::string& path, int status, std::string body,
                std::string contentType = "application/json");
    /// GETs of `path` redirect to `location`.
    void redirect(const std::string& path, std::string location);
    /// GETs of `path` never answer until `release` (or the server stops).
    void hang(const std::string& path);
    /// Lets every hanging request go (they answer 503).
    void release();
    /// GETs of `path` received so far.
    int hits(const std::string& path) const;

    /// A port on 127.0.0.1 where nothing listens.
    static int unusedPort();

private:
    struct Route {
        enum Kind { Answer, Redirect, Hang } kind = Answer;
        int status = 404;
        std::string body;
        std::string contentType;
    };

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool releaseAll_ = false;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
};

}  // namespace testing_support
