// A room service of several roomserver nodes sharing one real Redis, all on loopback, for
// process tests: redis-server on a free port with protected mode on and one user per node,
// and the nodes, each a child process whose log the test reads.
#pragma once
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"

namespace testsupport {

inline uint16_t FreeTcpPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    uint16_t port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

inline std::string After(const std::string& line, const std::string& marker) {
    auto at = line.find(marker);
    return at == std::string::npos ? std::string() : line.substr(at + marker.size());
}

struct NodeCluster {
    static constexpr int kNodes = 3;
    static constexpr const char* kMissing =
        "redis-server is not installed (tools/install-deps.sh installs it from tools/debian-packages.txt)";

    explicit NodeCluster(std::string roomserver) : roomserver(std::move(roomserver)) {}
    static bool RedisInstalled() { return OnPath("redis-server"); }

    // Redis keeps nothing on disk: started again, it is empty.
    void StartRedis() {
        if (redisPort == 0) redisPort = FreeTcpPort();
        ASSERT_NE(redisPort, 0);
        redis = std::make_unique<Child>();
        std::vector<std::string> args{"redis-server", "--port", std::to_string(redisPort), "--bind", "127.0.0.1",
                                      "--protected-mode", "yes", "--save", "", "--appendonly", "no",
                                      "--loglevel", "notice", "--user", "default", "off"};
        for (int i = 1; i <= kNodes; ++i)
            for (const std::string& a : std::vector<std::string>{"--user", "node" + std::to_string(i), "on",
                                                                 ">secret" + std::to_string(i), "~ns:*", "&*",
                                                                 "+@all", "-@dangerous"})
                args.push_back(a);
        ASSERT_TRUE(redis->Start(args));
        ASSERT_FALSE(redis->WaitFor("Ready to accept connections", 10).empty()) << redis->All();
    }

    // Node i (1-based) with the given further flags; its port is port[i].
    void StartNode(int i, const std::vector<std::string>& extra = {}) {
        auto& n = node[i];
        n = std::make_unique<Child>();
        std::vector<std::string> args{roomserver, "--port", "0", "--workers", "1", "--log", "info",
                                      "--redis", "127.0.0.1:" + std::to_string(redisPort),
                                      "--node-name", "node" + std::to_string(i), "--redis-user",
                                      "node" + std::to_string(i), "--public-address", "127.0.0.1"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(n->Start(args, {"ROOMSERVER_REDIS_PASSWORD=secret" + std::to_string(i)}));
        const std::string listening = n->WaitFor("listening on 127.0.0.1:", 10);
        ASSERT_FALSE(listening.empty()) << n->All();
        ASSERT_FALSE(n->WaitFor("nodes: in the directory", 10).empty()) << n->All();
        port[i] = uint16_t(std::atoi(After(listening, "127.0.0.1:").c_str()));
    }
    void StartAll(const std::vector<std::string>& extra = {}) {
        ASSERT_NO_FATAL_FAILURE(StartRedis());
        for (int i = 1; i <= kNodes; ++i) ASSERT_NO_FATAL_FAILURE(StartNode(i, extra));
        // Every node has looked at the others once after they all registered.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    }
    std::string Address(int i) const { return "127.0.0.1:" + std::to_string(port[i]); }

    std::string roomserver;
    uint16_t redisPort = 0;
    std::unique_ptr<Child> redis;
    std::unique_ptr<Child> node[kNodes + 1];
    uint16_t port[kNodes + 1] = {};
};

}  // namespace testsupport
