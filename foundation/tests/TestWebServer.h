// A plain HTTP server on 127.0.0.1 for the tests: GET (and a form's POST) answers by path, every request's
// target and headers recorded.
#pragma once

#include <httplib.h>

#include "platform/Http.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarvo::test {

class TTestWebServer {
public:
    // Answer: status and body of a GET of the path with its query.
    using TAnswer =
        std::function<std::pair<int, std::string>(const std::string& path, const httplib::Params& q)>;

    // Handler: the whole answer, for one that a plain status and body cannot give.
    using THandler = std::function<void(const httplib::Request& rq, httplib::Response& rs)>;

    explicit TTestWebServer(TAnswer answer)
        : TTestWebServer(
              THandler([answer = std::move(answer)](const httplib::Request& rq, httplib::Response& rs) {
                  const auto [status, body] = answer(rq.path, rq.params);
                  rs.status = status;
                  rs.set_content(body, "text/html");
              })) {}
    explicit TTestWebServer(THandler handler) : FHandler(std::move(handler)) {
        const auto record = [this](const httplib::Request& rq, httplib::Response& rs) {
            {
                std::lock_guard<std::mutex> lock(FLock);
                Targets.push_back(rq.target);
                HeaderSets.push_back(rq.headers);
            }
            FHandler(rq, rs);
        };
        FServer.Get(".*", record);
        FServer.Post(".*", record); // a form sent: its fields in the request's parameters
        FPort = FServer.bind_to_any_port("127.0.0.1");
        if (FPort <= 0)
            throw std::runtime_error("the test server found no free port");
        FThread = std::thread([this] { FServer.listen_after_bind(); });
        // Bounded: a server that never runs fails the test instead of hanging it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!FServer.is_running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!FServer.is_running()) {
            std::fputs("the test server did not start\n", stderr);
            std::abort(); // its thread cannot be stopped before it runs
        }
    }
    ~TTestWebServer() {
        FServer.stop();
        FThread.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(FPort); }
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(FLock);
        return Targets;
    }
    std::vector<httplib::Headers> Headers() {
        std::lock_guard<std::mutex> lock(FLock);
        return HeaderSets;
    }

private:
    THandler FHandler;
    httplib::Server FServer;
    std::thread FThread;
    std::mutex FLock;
    std::vector<std::string> Targets;
    std::vector<httplib::Headers> HeaderSets;
    int FPort = 0;
};

// Delivers the program's HTTP queue (a test has no event loop) until Done holds or ten seconds are up;
// Done's value then.
inline bool DeliverHttpUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) {
        platform::HttpQueue().WaitAnswer(50);
        platform::HttpQueue().Deliver();
    }
    return done();
}

} // namespace tarvo::test
