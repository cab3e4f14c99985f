// The directory of the service's nodes in Redis: this node registers itself (renewed, with a time
// to live), publishes its rooms' cards and load, claims new rooms' names atomically, and reads
// the other nodes' cards into a mirror its workers look at. All of the Redis input and output is
// on a thread of its own with timeouts; the workers only ever touch the mirror and the queues.
// Redis gone: the node serves its own rooms alone and lists only them, and when Redis is back
// it registers again and republishes everything (server/README.md, "Nodes").
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "netservice/cluster/RedisConnection.h"
#include "netservice/protocol/ServiceLog.h"
#include "netservice/server/NodeDirectory.h"

namespace netservice {

struct RedisNodeOptions {
    std::string redisHost = "127.0.0.1";
    uint16_t redisPort = 6379;
    std::string redisUser;      // one user per node (Redis ACL); empty: the default user
    std::string redisPassword;  // from the environment, never the command line
    std::string node;           // this node's name: letters, digits, '.', '_', '-'
    std::string publicHost;     // where clients reach this node
    uint16_t publicPort = 0;    // its first worker's port: where a client sent here enters
    uint64_t ttlMs = 5000;      // a node that has not renewed its registration for this long is gone
    uint64_t heartbeatMs = 1000;  // renewal, and the look at the other nodes' rooms
    uint64_t placementMs = 15'000;  // a room placed on a node and never opened there is forgotten
    int timeoutMs = 1000;       // connect and each command
    double passwordTriesPerMinute = 10;
};

// What the directory has done, for the counters line and the benchmark.
struct RedisNodeStats {
    bool online = false;
    uint64_t connects = 0, losses = 0;
    uint64_t commands = 0, bytesOut = 0, bytesIn = 0;
    uint64_t lookups = 0;          // looks at the other nodes' rooms
    uint64_t fullResyncs = 0;      // a node's whole card set read again
    uint64_t claims = 0, conflicts = 0;
    size_t nodes = 0, remoteRooms = 0;
};

class RedisNodeDirectory final : public NodeDirectory {
public:
    // `local`: this node's workers' directory, read for the load the node publishes.
    RedisNodeDirectory(RedisNodeOptions options, const RoomDirectory& local, LogSink log);
    ~RedisNodeDirectory() override;

    // Where clients sent to this node enter: its first worker's port, known once it listens.
    void SetPublicPort(uint16_t port) { options.publicPort = port; }
    // Starts the thread; it connects (and keeps trying) in the background.
    void Start();
    // Removes this node's registration, cards and claims and stops the thread.
    void Stop();

    static bool IsNodeName(const std::string& name);

    RoomDirectory& Remote() override { return remote; }
    bool AddressOf(int remoteNode, Address& out) const override;
    bool Ask(Claim claim) override;
    void TakeAnswers(int worker, std::vector<Answer>& out) override;
    void Opened(const std::string& app, const std::string& name, const std::string& creatorAddress) override;
    void Describe(const std::string& app, const std::string& name, const RoomDirectory::Card& card) override;
    void Closed(const std::string& app, const std::string& name, const std::string& creatorAddress) override;
    bool PasswordTriesLeft(const std::string& address) const override;
    void WrongPassword(const std::string& address) override;

    RedisNodeStats Stats() const;
    std::string StatsLine() const;

private:
    struct OwnRoom {
        RoomDirectory::Card card;
        bool conflicted = false;  // its name is another node's in Redis: listed on this node only
    };
    struct RemoteNode {
        int index = -1;  // in `remote`
        std::string epoch, host;
        uint16_t port = 0;
        long long rev = -1;
        std::set<std::string> fields;  // its rooms in the mirror, "app\nname"
        bool live = false;
    };
    enum class Pending : uint8_t { Adopt, Release };

    void Run();
    bool Register(std::string& error);
    bool Heartbeat(std::string& error);
    bool ServeClaims(std::string& error);
    bool Publish(std::string& error);
    bool LookAtOthers(std::string& error);
    bool ReadNode(const std::string& name, RemoteNode& node, const std::vector<RedisReply>& head, std::string& error);
    bool RefreshPasswords(std::string& error);
    void GoOffline(const std::string& why);
    void DropNode(RemoteNode& node);
    void MirrorCard(RemoteNode& node, const std::string& field, const std::string& bytes);
    void UnmirrorCard(RemoteNode& node, const std::string& field);
    bool Script(const char* body, const std::string& sha, std::vector<std::string> args, RedisReply& reply,
                std::string& error);
    void AnswerAll(NodeDirectory::Verdict verdict);
    void Log(LogLevel level, const std::string& line) const;

    RedisNodeOptions options;  // set before Start, read-only after
    const RoomDirectory& local;
    LogSink log;
    RoomDirectory remote;
    RedisConnection redis;

    mutable std::mutex lock;  // everything below that the workers touch
    std::condition_variable wake;
    std::deque<Claim> claims;
    std::map<int, std::vector<Answer>> answers;
    std::map<std::string, OwnRoom> own;         // by "app\nname"
    std::set<std::string> dirty;                // own cards to publish (or remove)
    std::deque<std::pair<Pending, std::string>> pending;  // claim changes, in order
    std::map<std::string, long long> addressRooms;  // rooms this node holds per creator address
    std::set<std::string> dirtyAddresses;
    std::map<std::string, long long> passwordCounts;  // wrong passwords per address over all nodes
    std::deque<std::string> wrongPasswords;          // to count in Redis
    std::map<int, RemoteNode*> byIndex;
    RedisNodeStats stats;
    bool stopping = false;

    // The thread's own.
    std::map<std::string, RemoteNode> nodes;  // the other nodes, by name
    std::string epoch;
    long long rev = 0;
    std::thread thread;
    std::string claimSha, adoptSha, releaseSha, cleanUpSha, heartbeatSha;
};

}  // namespace netservice
