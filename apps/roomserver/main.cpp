// The room server over ENet/UDP: one process, a worker thread per core, each with its own ENet
// host and port; the workers share one gatekeeper and one directory of rooms, and a room is
// opened on the least-loaded worker, where its players follow it.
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

#include "netservice/protocol/SteadyClock.h"
#include "netservice/server/RoomServer.h"
#include "netservice/transport/EnetServerTransport.h"

using namespace netservice;

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

struct Options {
    std::string bind = "127.0.0.1";
    int port = 5055;
    long maxRooms = 1000;
    long maxClients = 3500;
    long newcomerSlots = 500;
    long roomsPerAddress = 32;
    long maxRoomSize = 20;
    long idleSlots = 250;
    int tickMs = 2;
    long workers = 0;  // 0: one per core
    LogLevel level = LogLevel::Info;
};

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: roomserver [options]\n"
                 "  --port N         UDP port to listen on (default 5055; 0 picks a free one); worker i\n"
                 "                   listens on N+i (on free ports with 0)\n"
                 "  --workers N      worker threads, each with its own port (default: one per core)\n"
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
                 "  --log LEVEL      debug, info, warning, error or off (default info)\n"
                 "  --help           this text\n");
}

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

bool ParseNumber(const char* s, long lo, long hi, long& out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!*s || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

// 0: run, 1: exit ok (help), 2: bad arguments.
int Parse(int argc, char** argv, Options& o) {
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
        if (a == "--port" && ParseNumber(v, 0, 65535, n)) o.port = int(n);
        else if (a == "--bind") o.bind = v;
        else if (a == "--max-rooms" && ParseNumber(v, 1, 1'000'000, n)) o.maxRooms = n;
        else if (a == "--max-clients" && ParseNumber(v, 1, 4094, n)) o.maxClients = n;
        else if (a == "--newcomer-slots" && ParseNumber(v, 1, 4094, n)) o.newcomerSlots = n;
        else if (a == "--tick-ms" && ParseNumber(v, 0, 100, n)) o.tickMs = int(n);
        else if (a == "--workers" && ParseNumber(v, 1, 64, n)) o.workers = n;
        else if (a == "--rooms-per-address" && ParseNumber(v, 1, 1'000'000, n)) o.roomsPerAddress = n;
        else if (a == "--max-room-size" && ParseNumber(v, 1, 255, n)) o.maxRoomSize = n;
        else if (a == "--idle-slots" && ParseNumber(v, 1, 4094, n)) o.idleSlots = n;
        else if (a == "--log" && ParseLevel(v, o.level)) {}
        else {
            std::fprintf(stderr, "roomserver: bad option or value: %s %s\n", a.c_str(), v);
            Usage(stderr);
            return 2;
        }
    }
    if (o.workers == 0) o.workers = std::clamp(long(std::thread::hardware_concurrency()), 1L, 64L);
    if (o.port != 0 && o.port + o.workers - 1 > 65535) {
        std::fprintf(stderr, "roomserver: ports %d and up have no room for %ld workers\n", o.port, o.workers);
        return 2;
    }
    if (o.maxClients + o.newcomerSlots > long(ENET_PROTOCOL_MAXIMUM_PEER_ID)) {
        std::fprintf(stderr, "roomserver: --max-clients and --newcomer-slots together may be at most %d\n",
                     int(ENET_PROTOCOL_MAXIMUM_PEER_ID));
        return 2;
    }
    return 0;
}

// With a tick, the worker wakes once per tick and handles everything that arrived in one go:
// one datagram out per client per tick, far fewer passes over ENet's peers than waking for every
// datagram. 2 ms keeps the tick's own share of the latency well under 5 ms. Without a tick it
// wakes for each datagram (lowest latency, most CPU).
void RunWorker(RoomServer& server, EnetServerTransport& transport, int tickMs, const std::atomic<bool>& stop) {
    using Clock = std::chrono::steady_clock;
    const auto tick = std::chrono::milliseconds(tickMs);
    auto next = Clock::now() + tick;
    while (!stop) {
        if (tickMs == 0) {
            transport.Wait(1);
            server.Service();
            continue;
        }
        server.Service();
        std::this_thread::sleep_until(next);
        auto now = Clock::now();
        next += tick;
        if (next < now) next = now + tick;  // fell behind: do not try to catch up in a burst
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (int r = Parse(argc, argv, o)) return r == 1 ? 0 : 2;

    LogLevel threshold = o.level;
    LogSink log = [threshold](LogLevel level, const std::string& line) {
        static const char* tags[] = {"debug", "info", "warning", "error"};
        if (level >= threshold && level < LogLevel::Off) std::fprintf(stderr, "[%s] %s\n", tags[int(level)], line.c_str());
    };

    // Handshakes get half the newcomers' slots: the rest is for those that finished one.
    EnetHandshakeLimits handshakes;
    handshakes.total = size_t(std::max(1L, o.newcomerSlots / 2));
    SteadyClock clock;
    ServerConfig config;
    config.maxRooms = size_t(o.maxRooms);
    config.maxClients = size_t(o.maxClients);
    config.maxRoomsPerAddress = size_t(o.roomsPerAddress);
    config.maxRoomSize = uint8_t(o.maxRoomSize);
    config.roomlessSlots = size_t(std::min(o.idleSlots, o.maxClients));
    config.newcomerSlots = size_t(std::max(1L, o.newcomerSlots - long(handshakes.total)));
    config.clockOriginMicros = clock.NowMicros();  // one room clock for every worker
    // The gatekeeper's bounds are the whole service's; each worker's host holds its own share.
    ServerConfig gateConfig = config;
    gateConfig.maxClients = config.maxClients * size_t(o.workers);
    gateConfig.newcomerSlots = config.newcomerSlots * size_t(o.workers);
    Gatekeeper gate(gateConfig);
    RoomDirectory directory(config.roomlessSlots);

    struct Worker {
        std::unique_ptr<EnetServerTransport> transport;
        std::unique_ptr<RoomServer> server;
        std::thread thread;
    };
    std::vector<Worker> workers(size_t(o.workers));
    for (size_t i = 0; i < workers.size(); ++i) {
        uint16_t port = o.port == 0 ? 0 : uint16_t(o.port + int(i));
        workers[i].transport = std::make_unique<EnetServerTransport>(o.bind, port, size_t(o.maxClients + o.newcomerSlots), handshakes);
        if (!workers[i].transport->Listening()) {
            std::fprintf(stderr, "roomserver: %s\n", workers[i].transport->Error().c_str());
            return 1;
        }
        int index = directory.AddWorker(workers[i].transport->Port(), config.maxClients);
        RoomServer::Pool pool{&gate, &directory, index};
        workers[i].server = std::make_unique<RoomServer>(*workers[i].transport, clock, config, log, pool);
    }

    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    std::printf("roomserver listening on %s:%u\n", o.bind.c_str(), unsigned(workers[0].transport->Port()));
    for (size_t i = 1; i < workers.size(); ++i)
        std::printf("worker %zu on port %u\n", i, unsigned(workers[i].transport->Port()));
    std::fflush(stdout);

    std::atomic<bool> stop{false};
    for (auto& w : workers)
        w.thread = std::thread([&w, &o, &stop] { RunWorker(*w.server, *w.transport, o.tickMs, stop); });
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop = true;
    for (auto& w : workers) w.thread.join();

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
    for (auto& w : workers) w.server->Shutdown();
    uint64_t until = clock.NowMicros() + 1'000'000;  // let the goodbyes go out
    for (auto& w : workers)
        while (w.server->ClientCount() > 0 && clock.NowMicros() < until) {
            w.transport->Wait(10);
            w.server->Service();
        }
    return 0;
}
