// Web GET requests of a world, off the frame loop: a worker thread runs each transfer through
// libcurl and the answer is handed to its callback on the main thread, in the network-receive
// phase between input and the frame's updates. Only https is spoken, the server's certificate
// and name are always checked (against the system's authorities, or the file named in the
// request), and every request has a time limit and a size limit.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"

namespace engine {

struct WebRequestOptions {
    std::string caFile;              // PEM file of the trusted authorities; empty: the system's
    long timeoutMs = 5000;           // the whole transfer
    long connectTimeoutMs = 2000;
    std::size_t maxBytes = 1 << 20;  // a longer body is an error, not a cut one
};

struct WebResponse {
    std::string url;
    bool ok = false;         // a 2xx answer within the limits
    long status = 0;         // the HTTP status, 0 when none came
    std::string body;        // empty unless ok
    std::string error;       // why not ok
};

class WebRequests final : public WorldSystem {
public:
    using Done = std::function<void(const WebResponse&)>;

    static WebRequests& Of(World& world);
    WebRequests();
    ~WebRequests() override;

    // Starts a GET of `url` (https only); `done` runs on the main thread once it ends.
    void Get(const std::string& url, WebRequestOptions options, Done done);
    // Requests started and not yet handed back.
    std::size_t pending() const;
    // Hands back what finished (the world does it each frame).
    void OnNetworkReceive() override;

    // Runs a transfer in the calling thread (the worker's body; also for tools).
    static WebResponse Fetch(const std::string& url, const WebRequestOptions& options, const std::atomic<bool>* cancel = nullptr);

private:
    struct Job {
        std::string url;
        WebRequestOptions options;
        Done done;
        WebResponse response;
    };
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::vector<std::shared_ptr<Job>> finished_;
    std::size_t pending_ = 0;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace engine
