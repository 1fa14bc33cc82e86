/*
 * Serves scripted answers on the loopback address from a background thread, for tests that need
 * real HTTP. Tests set a route per path, and the handler looks it up on the server's threads, so
 * one mutex guards the routes, the hit counts and the release flag. The constructor returns once
 * the loop is running; the destructor frees hanging requests before it stops the loop and joins
 * the thread.
 */
#include "support/local_http_server.h"

#include <httplib.h>

#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

LocalHttpServer::LocalHttpServer() : server_(std::make_unique<httplib::Server>()) {
    // Without it every keep-alive request waits about 40 ms for the delayed ACK.
    server_->set_tcp_nodelay(true);
    server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex_);
        // Counted before the route is acted on, so a test can see a hanging request arrive.
        ++hits_[request.path];
        auto it = routes_.find(request.path);
        // A copy, because the wait below gives up the mutex and a test may then replace the route.
        Route route = it == routes_.end() ? Route{} : it->second;
        switch (route.kind) {
            case Route::Answer:
                response.status = route.status;
                response.set_content(route.body, route.contentType.c_str());
                return;
            case Route::Redirect:
                response.set_redirect(route.body);
                return;
            case Route::Hang:
                // Waiting unlocks the mutex, so other requests and the test can go on. Once
                // release() has been called, a hanging path answers 503 at once until hang() is
                // called again.
                released_.wait(lock, [this] { return releaseAll_; });
                response.status = 503;
                return;
        }
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    // The socket listens from here on: connections wait in its backlog until the loop runs.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Stopping a server whose loop has not begun would leave the loop waiting forever.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
    // A handler still waiting would keep the server loop from ending, and join() would never
    // return.
    release();
    server_->stop();
    thread_.join();
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::answer(const std::string& path, int status, std::string body,
                             std::string contentType) {
    std::lock_guard lock(mutex_);
    routes_[path] = {Route::Answer, status, std::move(body), std::move(contentType)};
}

void LocalHttpServer::redirect(const std::string& path, std::string location) {
    std::lock_guard lock(mutex_);
    // The target is stored in the body field, from which the handler passes it to set_redirect.
    routes_[path] = {Route::Redirect, 302, std::move(location), {}};
}

void LocalHttpServer::hang(const std::string& path) {
    std::lock_guard lock(mutex_);
    routes_[path] = {Route::Hang, 0, {}, {}};
    releaseAll_ = false;
}

void LocalHttpServer::release() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that a handler cannot check the flag, miss the notification and
        // then sleep.
        releaseAll_ = true;
    }
    released_.notify_all();
}

int LocalHttpServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

int LocalHttpServer::unusedPort() {
    // Bound and closed without listening: connecting to it is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one. getsockname then writes the chosen number back in
    // network byte order, hence the ntohs below.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace testing_support
