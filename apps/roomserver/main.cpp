// The room server over ENet/UDP: one process, one thread, rooms for every app version.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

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
    int tickMs = 5;
    LogLevel level = LogLevel::Info;
};

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: roomserver [options]\n"
                 "  --port N         UDP port to listen on (default 5055; 0 picks a free one)\n"
                 "  --bind ADDRESS   address to listen on (default 127.0.0.1)\n"
                 "  --max-rooms N    most rooms at once per game version (default 1000)\n"
                 "  --max-clients N  most players at once (default 3500)\n"
                 "  --newcomer-slots N  connections that have not said Hello yet, kept apart\n"
                 "                   from the players' (default 500; both together at most 4095)\n"
                 "  --tick-ms N      how often batched messages go out (default 5)\n"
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
        else if (a == "--log" && ParseLevel(v, o.level)) {}
        else {
            std::fprintf(stderr, "roomserver: bad option or value: %s %s\n", a.c_str(), v);
            Usage(stderr);
            return 2;
        }
    }
    if (o.maxClients + o.newcomerSlots > long(ENET_PROTOCOL_MAXIMUM_PEER_ID)) {
        std::fprintf(stderr, "roomserver: --max-clients and --newcomer-slots together may be at most %d\n",
                     int(ENET_PROTOCOL_MAXIMUM_PEER_ID));
        return 2;
    }
    return 0;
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
    EnetServerTransport transport(o.bind, uint16_t(o.port), size_t(o.maxClients + o.newcomerSlots), handshakes);
    if (!transport.Listening()) {
        std::fprintf(stderr, "roomserver: %s\n", transport.Error().c_str());
        return 1;
    }
    SteadyClock clock;
    ServerConfig config;
    config.maxRooms = size_t(o.maxRooms);
    config.maxClients = size_t(o.maxClients);
    config.newcomerSlots = size_t(std::max(1L, o.newcomerSlots - long(handshakes.total)));
    RoomServer server(transport, clock, config, log);

    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    std::printf("roomserver listening on %s:%u\n", o.bind.c_str(), unsigned(transport.Port()));
    std::fflush(stdout);

    // With a tick, the server wakes once per tick and handles everything that arrived in one
    // go: far fewer passes over ENet's peers than waking for every datagram. Without one it
    // wakes for each datagram (lowest latency, most CPU).
    const auto tick = std::chrono::milliseconds(o.tickMs);
    auto next = std::chrono::steady_clock::now() + tick;
    while (!stopRequested) {
        if (o.tickMs == 0) {
            transport.Wait(1);
            server.Service();
            continue;
        }
        server.Service();
        std::this_thread::sleep_until(next);
        auto now = std::chrono::steady_clock::now();
        next += tick;
        if (next < now) next = now + tick;  // fell behind: do not try to catch up in a burst
    }

 log(LogLevel::Info, server.StatsLine() + "; handshakes dropped " + std::to_string(transport.HandshakesDropped()));
    log(LogLevel::Info, "stopping: " + std::to_string(server.ClientCount()) + " clients, " +
                            std::to_string(server.RoomCount()) + " rooms");
    server.Shutdown();
    uint64_t until = clock.NowMicros() + 1'000'000;  // let the goodbyes go out
    while (server.ClientCount() > 0 && clock.NowMicros() < until) {
        transport.Wait(10);
        server.Service();
    }
    return 0;
}
