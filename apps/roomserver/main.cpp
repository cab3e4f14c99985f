// The room server over ENet/UDP: one process, a worker thread per core, each with its own ENet
// host and port; the workers share one gatekeeper and one directory of rooms, and a room is
// opened on the least-loaded worker, where its players follow it. With --redis several such
// processes (nodes) form one service through the directory they share there.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#include "netservice/cluster/RedisNodeDirectory.h"
#include "netservice/protocol/SteadyClock.h"
#include "netservice/server/RoomServer.h"
#include "netservice/transport/EnetServerTransport.h"

using namespace netservice;

namespace {

// The handler does nothing but set this; main polls it and does the actual shutdown outside signal
// context.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

// The limits' defaults are ServerConfig's: one place to size a worker.
struct Options {
    std::string bind = "127.0.0.1";
    int port = 5055;
    // The limits are kept as long, the type ParseNumber fills, and are converted only when main
    // copies them into ServerConfig.
    long maxRooms = long(ServerConfig{}.maxRooms);
    long maxClients = long(ServerConfig{}.maxClients);
    long newcomerSlots = long(ServerConfig{}.newcomerSlots);
    long roomsPerAddress = long(ServerConfig{}.maxRoomsPerAddress);
    long maxRoomSize = long(ServerConfig{}.maxRoomSize);
    long idleSlots = long(ServerConfig{}.roomlessSlots);
    int tickMs = 2;
    long gatherMs = -1;  // -1: ServerConfig's
    long workers = 0;  // 0: one per core
    long threads = 0;  // 0: one per worker
    LogLevel level = LogLevel::Info;
    std::string redis;        // HOST:PORT; empty: this process is the whole service
    std::string redisUser;
    std::string nodeName;
    std::string publicAddress;
};

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: roomserver [options]\n"
                 "  --port N         UDP port to listen on (default 5055; 0 picks a free one); worker i\n"
                 "                   listens on N+i (on free ports with 0)\n"
                 "  --workers N      workers, each with its own ENet host and port (default: one per core)\n"
                 "  --threads N      threads the workers share, each serving its hosts in turn\n"
                 "                   (default: one per worker)\n"
                 "  --bind ADDRESS   address to listen on (default 127.0.0.1)\n"
                 "  --max-rooms N    most rooms at once per game version, over all workers\n"
                 "                   (default 1000)\n"
                 "  --max-clients N  most players at once per worker (default 3500); the rooms\n"
                 "                   placed on a worker promise at most this many seats\n"
                 "                   (200 rooms of 20 need 4020, with --newcomer-slots 75\n"
                 "                   --idle-slots 20)\n"
                 "  --newcomer-slots N  connections per worker that have not said Hello yet, kept\n"
                 "                   apart from the players' (default 500; both together at most 4095)\n"
                 "  --rooms-per-address N  rooms alive at once that one address created (default 32);\n"
                 "                   their seats together at most 5% of the service's players\n"
                 "  --idle-slots N   players per worker in no room (the lobby, or idle), 64 an address;\n"
                 "                   past that the oldest of the address holding the most is cut;\n"
                 "                   a worker's rooms promise --max-clients less N seats (default 250)\n"
                 "  --max-room-size N  a room's player limit lies in 1..N (default 20; a room\n"
                 "                   created with none gets 13, or N if smaller)\n"
                 "  --tick-ms N      how often batched messages go out (default 2)\n"
                 "  --gather-ms N    how long after a room's call instant its members' late\n"
                 "                   arrivals are waited for, to go out together (default 16; 0: not)\n"
                 "  --log LEVEL      debug, info, warning, error or off (default info)\n"
                 "  --redis HOST:PORT  share the lobby, room names and placement with the other\n"
                 "                   nodes that use this Redis (on a private address; the password,\n"
                 "                   if any, in ROOMSERVER_REDIS_PASSWORD)\n"
                 "  --redis-user NAME  the Redis user of this node (one per node)\n"
                 "  --node-name NAME this node's name in the directory (letters, digits, . _ -)\n"
                 "  --public-address HOST  where clients reach this node (default: --bind)\n"
                 "  --help           this text\n");
}

// Matches the exact lower-case names, with "warn" accepted for "warning". With no match the output
// keeps its value.
bool ParseLevel(const std::string& s, LogLevel& out) {
    static const std::pair<const char*, LogLevel> names[] = {{"debug", LogLevel::Debug}, {"info", LogLevel::Info},
                                                             {"warning", LogLevel::Warning}, {"warn", LogLevel::Warning},
                                                             {"error", LogLevel::Error}, {"off", LogLevel::Off}};
    for (auto& [n, l] : names)
        if (s == n) {
            out = l;
            return true;
        }
    return false;
}

// Accepts only text that is a decimal number to its last character: "12x" stops at the x and is
// refused, as is an empty string. A number too big for long saturates in strtol and then fails the
// range check. The output is written only on success.
bool ParseNumber(const char* s, long lo, long hi, long& out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!*s || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

// 0: run, 1: exit ok (help), 2: bad arguments.
int Parse(int argc, char** argv, Options& o) {
    // Every option but help takes a value, so arguments are read in pairs. In "--bind --help" the
    // second word is therefore the address, not a request for help.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 1;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "roomserver: %s needs a value\n", a.c_str());
            return 2;
        }
        const char* v = argv[++i];
        long n = 0;
        // Name and value are tested together, so a known option with a bad value falls through the
        // whole chain to the final else: "--port 70000" is reported there just like an unknown
        // option. When an option is repeated, the last one counts.
        if (a == "--port" && ParseNumber(v, 0, 65535, n)) o.port = int(n);
        else if (a == "--bind") o.bind = v;
        else if (a == "--max-rooms" && ParseNumber(v, 1, 1'000'000, n)) o.maxRooms = n;
        else if (a == "--max-clients" && ParseNumber(v, 1, 4094, n)) o.maxClients = n;
        else if (a == "--newcomer-slots" && ParseNumber(v, 1, 4094, n)) o.newcomerSlots = n;
        else if (a == "--tick-ms" && ParseNumber(v, 0, 100, n)) o.tickMs = int(n);
        else if (a == "--gather-ms" && ParseNumber(v, 0, 100, n)) o.gatherMs = n;
        else if (a == "--workers" && ParseNumber(v, 1, 64, n)) o.workers = n;
        else if (a == "--threads" && ParseNumber(v, 1, 64, n)) o.threads = n;
        else if (a == "--rooms-per-address" && ParseNumber(v, 1, 1'000'000, n)) o.roomsPerAddress = n;
        else if (a == "--max-room-size" && ParseNumber(v, 1, 255, n)) o.maxRoomSize = n;
        else if (a == "--idle-slots" && ParseNumber(v, 1, 4094, n)) o.idleSlots = n;
        else if (a == "--log" && ParseLevel(v, o.level)) {}
        else if (a == "--redis") o.redis = v;
        else if (a == "--redis-user") o.redisUser = v;
        else if (a == "--node-name" && RedisNodeDirectory::IsNodeName(v)) o.nodeName = v;
        else if (a == "--public-address" && IsHostText(v) && *v) o.publicAddress = v;
        else {
            std::fprintf(stderr, "roomserver: bad option or value: %s %s\n", a.c_str(), v);
            Usage(stderr);
            return 2;
        }
    }
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1 worker; 128
    // cores give 64.
    if (o.workers == 0) o.workers = std::clamp(long(std::thread::hardware_concurrency()), 1L, 64L);
    // A thread beyond the number of workers would have no host, and RunThread takes the front of
    // its list when there is no tick. So 4 workers with --threads 8 run on 4 threads.
    if (o.threads == 0 || o.threads > o.workers) o.threads = o.workers;
    // Worker i listens on port + i, so the last port is port + workers - 1: from 65530, 6 workers
    // end exactly at 65535 and 7 do not fit. Port 0 is exempt, as each worker then gets a free
    // port.
    if (o.port != 0 && o.port + o.workers - 1 > 65535) {
        std::fprintf(stderr, "roomserver: ports %d and up have no room for %ld workers\n", o.port, o.workers);
        return 2;
    }
    if (!o.redis.empty()) {
        // The last colon separates the port, so a host that itself contains colons stays whole.
        // main splits the text the same way.
        auto colon = o.redis.rfind(':');
        long port = 0;
        if (colon == std::string::npos || colon == 0 || !ParseNumber(o.redis.c_str() + colon + 1, 1, 65535, port)) {
            std::fprintf(stderr, "roomserver: --redis needs HOST:PORT\n");
            return 2;
        }
        if (o.nodeName.empty()) {
            std::fprintf(stderr, "roomserver: --redis needs --node-name\n");
            return 2;
        }
        if (o.publicAddress.empty()) {
            // The address defaults to the bound one, but a wildcard address stands for all
            // interfaces and gives clients nothing to connect to.
            if (o.bind == "0.0.0.0" || o.bind == "::" || !IsHostText(o.bind)) {
                std::fprintf(stderr, "roomserver: a node bound to %s needs --public-address\n", o.bind.c_str());
                return 2;
            }
            o.publicAddress = o.bind;
        }
    } else if (!o.nodeName.empty() || !o.publicAddress.empty() || !o.redisUser.empty()) {
        // These values are used only when the Redis directory is built, so without --redis they
        // would silently do nothing.
        std::fprintf(stderr, "roomserver: --node-name, --public-address and --redis-user go with --redis\n");
        return 2;
    }
    // Both kinds of connection share one ENet host, which main opens with the sum as its number of
    // peers, and ENet's peer ids set the upper bound.
    if (o.maxClients + o.newcomerSlots > long(ENET_PROTOCOL_MAXIMUM_PEER_ID)) {
        std::fprintf(stderr, "roomserver: --max-clients and --newcomer-slots together may be at most %d\n",
                     int(ENET_PROTOCOL_MAXIMUM_PEER_ID));
        return 2;
    }
    return 0;
}

// With a tick, the thread wakes once per tick and handles everything that arrived at each of
// its hosts in one go: one datagram out per client per tick, far fewer passes over ENet's peers
// than waking for every datagram. 2 ms keeps the tick's own share of the latency well under
// 5 ms. Without a tick it wakes for each datagram of its first host (lowest latency, most CPU).
struct Host {
    EnetServerTransport* transport;
    RoomServer* server;
};
// The list must not be empty. Each worker is in exactly one thread's list, so while the threads
// run its server is serviced from one thread only. The stop flag is checked once per pass.
void RunThread(const std::vector<Host>& hosts, int tickMs, const std::atomic<bool>& stop) {
    using Clock = std::chrono::steady_clock;
    const auto tick = std::chrono::milliseconds(tickMs);
    auto next = Clock::now() + tick;
    while (!stop) {
        if (tickMs == 0) {
            hosts.front().transport->Wait(1);
            // Only the first host can end the wait early; the others are looked at whenever it
            // returns, which is why its limit is so short.
            for (const Host& h : hosts) h.server->Service();
            continue;
        }
        for (const Host& h : hosts) h.server->Service();
        // Sleeps until a fixed moment rather than for a fixed time, so the work counts as part of
        // the tick: 0.5 ms of service in a 2 ms tick leaves about 1.5 ms of sleep.
        std::this_thread::sleep_until(next);
        auto now = Clock::now();
        next += tick;
        // With a 2 ms tick due at 10 and a wake-up at 15, the next would be 12, already past, so
        // it is set to 17.
        if (next < now) next = now + tick;  // fell behind: do not try to catch up in a burst
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // Help ends the process with 0 and bad arguments with 2; only a result of 0 goes on.
    if (int r = Parse(argc, argv, o)) return r == 1 ? 0 : 2;

    LogLevel threshold = o.level;
    LogSink log = [threshold](LogLevel level, const std::string& line) {
        // Indexed by the level's number, so the order must follow LogLevel. Off has no tag and is
        // kept out by the check below.
        static const char* tags[] = {"debug", "info", "warning", "error"};
        if (level >= threshold && level < LogLevel::Off) std::fprintf(stderr, "[%s] %s\n", tags[int(level)], line.c_str());
    };

    // Handshakes get half the newcomers' slots: the rest is for those that finished one.
    EnetHandshakeLimits handshakes;
    // 500 slots split into 250 for handshakes and 250 for newcomers, and 5 into 2 and 3. With a
    // single slot each side is still raised to 1.
    handshakes.total = size_t(std::max(1L, o.newcomerSlots / 2));
    SteadyClock clock;
    ServerConfig config;
    config.maxRooms = size_t(o.maxRooms);
    config.maxClients = size_t(o.maxClients);
    config.maxRoomsPerAddress = size_t(o.roomsPerAddress);
    config.maxRoomSize = uint8_t(o.maxRoomSize);
    // Capped by the worker's players: 250 idle slots with 100 clients become 100, so the share
    // can't exceed the whole.
    config.roomlessSlots = size_t(std::min(o.idleSlots, o.maxClients));
    config.newcomerSlots = size_t(std::max(1L, o.newcomerSlots - long(handshakes.total)));
    config.clockOriginMicros = clock.NowMicros();  // one room clock for every worker
    // A negative value means the option was not given and keeps the default. 16 ms becomes 16000
    // microseconds, and an explicit 0 is passed on as 0.
    if (o.gatherMs >= 0) config.gatherWindowMicros = uint64_t(o.gatherMs) * 1000;
    // The gatekeeper's bounds are the whole service's; each worker's host holds its own share.
    ServerConfig gateConfig = config;
    // With 4 workers of 3500 clients the gate admits 14000. The room limit is not multiplied,
    // because --max-rooms already counts over all workers.
    gateConfig.maxClients = config.maxClients * size_t(o.workers);
    gateConfig.newcomerSlots = config.newcomerSlots * size_t(o.workers);
    Gatekeeper gate(gateConfig);
    RoomDirectory directory(config.roomlessSlots);
    // Stays null without --redis, and later uses check for that. The gate, the directory and this
    // are declared before the workers, so they are destroyed after the servers that hold pointers
    // to them.
    std::unique_ptr<RedisNodeDirectory> nodes;
    if (!o.redis.empty()) {
        RedisNodeOptions n;
        auto colon = o.redis.rfind(':');
        n.redisHost = o.redis.substr(0, colon);
        // Parse has already checked that a number from 1 to 65535 follows the last colon, so the
        // conversion loses nothing.
        n.redisPort = uint16_t(std::atoi(o.redis.c_str() + colon + 1));
        n.redisUser = o.redisUser;
        if (const char* password = std::getenv("ROOMSERVER_REDIS_PASSWORD")) n.redisPassword = password;
        n.node = o.nodeName;
        n.publicHost = o.publicAddress;
        n.passwordTriesPerMinute = config.passwordTriesPerMinute;
        nodes = std::make_unique<RedisNodeDirectory>(n, directory, log);
    }

    // The server is built on the transport. Members are destroyed in reverse order, so the server
    // goes first and this order must stay.
    struct Worker {
        std::unique_ptr<EnetServerTransport> transport;
        std::unique_ptr<RoomServer> server;
    };
    std::vector<Worker> workers(size_t(o.workers));
    for (size_t i = 0; i < workers.size(); ++i) {
        // From port 5055, worker 2 gets 5057. With 0 every worker passes 0 and picks its own free
        // port.
        uint16_t port = o.port == 0 ? 0 : uint16_t(o.port + int(i));
        workers[i].transport = std::make_unique<EnetServerTransport>(o.bind, port, size_t(o.maxClients + o.newcomerSlots), handshakes);
        // No thread is running yet, so one port that cannot be opened ends the whole process here
        // instead of leaving it short of a worker.
        if (!workers[i].transport->Listening()) {
            std::fprintf(stderr, "roomserver: %s\n", workers[i].transport->Error().c_str());
            return 1;
        }
        // Registered only after the transport is listening: with port 0 the actual number must be
        // read back from it. The returned index tells the server which worker of the directory it
        // is.
        int index = directory.AddWorker(workers[i].transport->Port(), config.maxClients);
        RoomServer::Pool pool{&gate, &directory, index, nodes.get()};
        workers[i].server = std::make_unique<RoomServer>(*workers[i].transport, clock, config, log, pool);
    }

    // Installed once all workers are listening; until then a signal has its default effect and
    // simply ends the process.
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    std::printf("roomserver listening on %s:%u\n", o.bind.c_str(), unsigned(workers[0].transport->Port()));
    for (size_t i = 1; i < workers.size(); ++i)
        std::printf("worker %zu on port %u\n", i, unsigned(workers[i].transport->Port()));
    if (nodes) {
        // The node is announced under worker 0's port, which must be set before Start.
        nodes->SetPublicPort(workers[0].transport->Port());
        nodes->Start();
        std::printf("node %s at %s:%u, directory in Redis at %s\n", o.nodeName.c_str(), o.publicAddress.c_str(),
                    unsigned(workers[0].transport->Port()), o.redis.c_str());
    }
    // Output to a pipe or file is buffered in blocks; without the flush, a program waiting to read
    // the chosen ports might see nothing while the server runs.
    std::fflush(stdout);

    // Separate from the signal flag: this one is read by other threads, which needs an atomic,
    // while sig_atomic_t covers only a handler and the code it interrupts.
    std::atomic<bool> stop{false};
    // Workers go to the threads in turn: worker i to thread i % threads.
    std::vector<std::vector<Host>> byThread(size_t(o.threads));
    // 5 workers on 2 threads give workers 0, 2 and 4 to the first and 1 and 3 to the second. As
    // threads never outnumber workers, every list gets at least one.
    for (size_t i = 0; i < workers.size(); ++i)
        byThread[i % byThread.size()].push_back({workers[i].transport.get(), workers[i].server.get()});
    std::vector<std::thread> threads;
    // Each thread keeps a reference to its list, so byThread must not change or go away before the
    // joins below.
    for (auto& hosts : byThread) threads.emplace_back([&hosts, &o, &stop] { RunThread(hosts, o.tickMs, stop); });
    uint64_t nextNodesLog = clock.NowMicros() + config.statsLogMicros;
    while (!stopRequested) {
        // Bounds how long a stop signal can go unnoticed. This thread serves no clients.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (nodes && clock.NowMicros() >= nextNodesLog) {
            // Counted from now rather than from the missed moment, so a late line is not followed
            // by several at once.
            nextNodesLog = clock.NowMicros() + config.statsLogMicros;
            log(LogLevel::Info, nodes->StatsLine());
        }
    }
    stop = true;
    // From here on only the main thread touches the servers, so the counts and the shutdown below
    // need no locking against the workers.
    for (auto& t : threads) t.join();
    if (nodes) {
        log(LogLevel::Info, nodes->StatsLine());
        nodes->Stop();  // the other nodes drop this one's rooms now, not after the time to live
    }

    // Summed before Shutdown, so the log shows who was connected when the stop came.
    size_t clients = 0, rooms = 0;
    uint64_t dropped = 0;
    for (auto& w : workers) {
        clients += w.server->ClientCount();
        rooms += w.server->RoomCount();
        dropped += w.transport->HandshakesDropped();
    }
    for (size_t i = 0; i < workers.size(); ++i)
        log(LogLevel::Info, "worker " + std::to_string(i) + " " + workers[i].server->StatsLine() +
                                "; handshakes dropped " + std::to_string(workers[i].transport->HandshakesDropped()));
    log(LogLevel::Info, "stopping: " + std::to_string(clients) + " clients, " + std::to_string(rooms) +
                            " rooms; handshakes dropped " + std::to_string(dropped));
    // All servers are told first and only then serviced, so their clients' goodbyes share the same
    // waiting time.
    for (auto& w : workers) w.server->Shutdown();
    // One deadline for all workers, so the exit takes about a second at most, not a second for
    // each. The threads are gone, so this loop services the hosts itself and moves on from a
    // worker as soon as its clients have left.
    uint64_t until = clock.NowMicros() + 1'000'000;  // let the goodbyes go out
    for (auto& w : workers)
        while (w.server->ClientCount() > 0 && clock.NowMicros() < until) {
            w.transport->Wait(10);
            w.server->Service();
        }
    return 0;
}
