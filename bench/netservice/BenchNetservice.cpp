// The room service under load: K rooms of 20 clients over ENet on loopback against the real
// roomserver process, each client streaming nine 16-bit values 8 times a second plus one
// remote call a second made at a random moment and held, as the game holds it, to the room's
// call grid. Reports messages relayed per second, one-way latency p50/p99/p99.9 from the
// datagram's send and, for calls, from the game's call; datagrams per room a second each way;
// the server's CPU and memory per room; next to it, a bare ENet echo of the same packets.
//
//   bench_netservice                 a short run (a few seconds)
//   bench_netservice --rooms K       one size only; --tick-ms N sets the server's tick (default 2)
//   bench_netservice --workers W     the roomserver's workers (default 1); rooms spread over them
//   bench_netservice --cpu N         pins the server (and the bare relay) to cores N..N+C-1
//   bench_netservice --threads T     the threads the roomserver's W workers (hosts) share (default W)
//   bench_netservice --cores C       how many cores the W workers share (default W; 1 puts them all on one)
//   bench_netservice --call-step-ms S  the clients' call grid step (default 31.25; 0: calls at once)
//   bench_netservice --calls-per-second N  calls each client makes a second (default 1)
//   bench_netservice --load-threads N  threads of the load generator (default 8)
//   bench_netservice --gather-ms N   the server's wait for a room's late members (default: its own, 16)
//   bench_netservice --spread-ms S   each aligned send up to S ms late (a frame loop's lateness)
//   bench_netservice --unaligned     each client streams on a phase of its own
//   bench_netservice --one-phase     every room on the same phase of the grid (not its name's)
//   bench_netservice --floor-tick-ms N  the bare relay sends what it has every N ms instead of
//                                    as it comes (default 0: as it comes, as a bare relay does)
//   bench_netservice --long          the ramp that finds the most full rooms the workers hold
//                                    with p99 under 5 ms and under 20 ms, and the bare relay's
//                                    (one host per 150 rooms), each until p99 passes 20 ms
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "EchoServer.h"
#include "LoadGenerator.h"
#include "ProcessProbe.h"

using namespace netbench;

namespace {

struct Settings {
    bool longRun = false;
    double warmup = 1, measure = 2;
    int tickMs = 2;
    int rooms = 0;  // --rooms K: just this many rooms
    int workers = 1;
    int cpu = -1;   // first core to pin to; -1: not pinned
    bool aligned = true;
    bool onePhase = false;
    double spreadMs = 0;
    int floorTickMs = 0;
    int cores = 0;  // 0: one per worker
    double callStepMs = 31.25;
    double callsPerSecond = 1;
    int loadThreads = 8;
    int gatherMs = -1;
    int threads = 0;  // 0: one per worker
    int Cores() const { return cores > 0 ? cores : workers; }
};
Settings settings;

struct ServerProcess {
    pid_t pid = -1;
    uint16_t port = 0;
    uint64_t baseRssKb = 0;

    // `rooms` of 20 over the workers: each worker's host gets the seats of its share of them
    // (at most 4000 with 95 newcomer slots: one ENet host holds 4095 peers).
    bool Start(int tickMs, int rooms) {
        const int workers = settings.workers;
        const int perWorker = std::min(4000, ((rooms + workers - 1) / workers) * 20 + 20);
        const int newcomers = std::min(500, 4095 - perWorker);
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            if (settings.cpu >= 0) {
                cpu_set_t set;
                CPU_ZERO(&set);
                for (int i = 0; i < settings.Cores(); ++i) CPU_SET(settings.cpu + i, &set);
                sched_setaffinity(0, sizeof set, &set);
            }
            dup2(fds[1], 1);
            close(fds[0]);
            std::string tick = std::to_string(tickMs), max = std::to_string(perWorker), w = std::to_string(workers),
                        nc = std::to_string(newcomers);
            const std::string gather = std::to_string(settings.gatherMs < 0 ? 16 : settings.gatherMs);
            const std::string threads = std::to_string(settings.threads > 0 ? settings.threads : workers);
            execl(ROOMSERVER_PATH, ROOMSERVER_PATH, "--port", "0", "--max-clients", max.c_str(), "--newcomer-slots",
                  nc.c_str(), "--max-rooms", "4095", "--rooms-per-address", "100000", "--idle-slots", "20", "--log", "error", "--tick-ms", tick.c_str(), "--workers", w.c_str(),
                  "--gather-ms", gather.c_str(), "--threads", threads.c_str(), nullptr);
            _exit(127);
        }
        close(fds[1]);
        std::string line, first;
        char ch;
        // One line for the front port, one per further worker; all read so the server never
        // writes into a closed pipe.
        for (int got = 0; got < workers && read(fds[0], &ch, 1) == 1;) {
            if (ch != '\n') {
                line += ch;
                continue;
            }
            if (got++ == 0) first = line;
            line.clear();
        }
        close(fds[0]);
        line = first;
        auto colon = line.rfind(':');
        if (colon == std::string::npos) return false;
        port = uint16_t(std::stoi(line.substr(colon + 1)));
        baseRssKb = ProcessRssKb(pid);
        return true;
    }
    ~ServerProcess() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

struct Window {
    pid_t pid = -1;
    const EchoServer* echo = nullptr;
    double cpu0 = 0, cpu1 = 0, sys0 = 0, sys1 = 0;
    uint64_t rssKb = 0;
    double Cpu() const { return echo ? echo->CpuSeconds() : ProcessCpuSeconds(pid); }
};

void Mark(void* w) {
    auto* win = static_cast<Window*>(w);
    win->cpu0 = win->Cpu();
    if (win->pid > 0) win->sys0 = ProcessSystemSeconds(win->pid);
    if (win->pid > 0) win->rssKb = ProcessRssKb(win->pid);
}
void MarkEnd(void* w) {
    auto* win = static_cast<Window*>(w);
    win->cpu1 = win->Cpu();
    if (win->pid > 0) win->sys1 = ProcessSystemSeconds(win->pid);
}

struct Outcome {
    LoadResult load;
    double coreFraction = 0;   // of one core, over the window
    double systemFraction = 0; // the part spent in the kernel (on loopback it includes delivery to the receivers)
    double memPerRoomKb = 0;
    uint64_t rssKb = 0;
};

LoadConfig BaseLoad(int rooms, double measure) {
    LoadConfig cfg;
    cfg.rooms = rooms;
    cfg.warmupSeconds = settings.warmup;
    cfg.measureSeconds = measure;
    cfg.threads = rooms < settings.loadThreads ? rooms : settings.loadThreads;
    cfg.aligned = settings.aligned;
    cfg.onePhase = settings.onePhase;
    cfg.alignSpreadMs = settings.spreadMs;
    cfg.callStepMs = settings.callStepMs;
    cfg.rpcHz = settings.callsPerSecond;
    return cfg;
}

Outcome RunRelay(int rooms, double measure) {
    Outcome o;
    ServerProcess server;
    if (!server.Start(settings.tickMs, rooms)) {
        o.load.error = "roomserver did not start";
        return o;
    }
    LoadConfig cfg = BaseLoad(rooms, measure);
    cfg.port = server.port;
    Window w;
    w.pid = server.pid;
    o.load = RunLoad(cfg, Mark, MarkEnd, &w);
    o.coreFraction = (w.cpu1 - w.cpu0) / measure;
    o.systemFraction = (w.sys1 - w.sys0) / measure;
    o.memPerRoomKb = rooms ? double(w.rssKb - server.baseRssKb) / rooms : 0;
    o.rssKb = w.rssKb;
    return o;
}

// The bare relay: one host per 150 rooms (its 4095 peers hold at most 204), all on one thread.
Outcome RunFloor(int rooms, double measure) {
    Outcome o;
    const int hosts = (rooms + 149) / 150;
    EchoServer echo(hosts, std::min(4095, (rooms + hosts - 1) / hosts * 20 + 16), settings.floorTickMs, settings.cpu);
    LoadConfig cfg = BaseLoad(rooms, measure);
    cfg.echo = true;
    cfg.echoPorts = echo.Ports();
    cfg.port = echo.Port();
    Window w;
    w.echo = &echo;
    o.load = RunLoad(cfg, Mark, MarkEnd, &w);
    o.coreFraction = (w.cpu1 - w.cpu0) / measure;
    return o;
}

double LoadAverage() {
    double load[1] = {0};
    getloadavg(load, 1);  // the machine's, over the last minute: other work on the other cores
    return load[0];
}

void Report(benchmark::State& state, const Outcome& o, int rooms, bool floor) {
    if (!o.load.error.empty()) state.SkipWithError(o.load.error.c_str());
    state.counters["relayed_msgs_per_s"] = o.load.messagesPerSecond;
    state.counters["latency_p50_ms"] = o.load.p50Ms;
    state.counters["latency_p99_ms"] = o.load.p99Ms;
    state.counters["latency_p999_ms"] = o.load.p999Ms;
    state.counters["call_latency_p99_ms"] = o.load.callP99Ms;
    state.counters["call_latency_p999_ms"] = o.load.callP999Ms;
    if (rooms) {
        state.counters["datagrams_in_per_room"] = o.load.datagramsIn / rooms;
        state.counters["datagrams_out_per_room"] = o.load.datagramsOut / rooms;
    }
    state.counters["workers"] = floor ? 1 : settings.workers;
    state.counters["threads"] = floor ? 1 : (settings.threads > 0 ? settings.threads : settings.workers);
    state.counters["cores"] = floor ? 1 : settings.Cores();
    state.counters["load_avg"] = LoadAverage();
    state.counters["server_core_pct"] = o.coreFraction * 100;
    if (o.systemFraction > 0) state.counters["server_kernel_pct"] = o.systemFraction * 100;
    state.counters["cpu_per_room_pct"] = rooms ? o.coreFraction * 100 / rooms : 0;
    // Full rooms one second of server CPU carries: what the relay is compared by.
    if (o.coreFraction > 0) state.counters["rooms_per_core"] = rooms / o.coreFraction;
    state.counters["streams_delivered_pct"] = o.load.streamsDelivered * 100;
    state.counters["calls_delivered_pct"] = o.load.callsDelivered * 100;
    if (o.memPerRoomKb > 0) state.counters["mem_per_room_kb"] = o.memPerRoomKb;
    if (o.rssKb > 0) state.counters["server_rss_mb"] = double(o.rssKb) / 1024;
}

void BM_RoomRelay(benchmark::State& state) {
    int rooms = int(state.range(0));
    Outcome o;
    for (auto _ : state) o = RunRelay(rooms, settings.measure);
    Report(state, o, rooms, false);
}

void BM_BareRelayFloor(benchmark::State& state) {
    int rooms = int(state.range(0));
    Outcome o;
    for (auto _ : state) o = RunFloor(rooms, settings.measure);
    Report(state, o, rooms, true);
}

// Raises K until the 99th percentile passes 20 ms, deliveries fall below 99.9% of streams or
// 100% of calls, or the server needs more than its cores; notes the last K under 5 ms too.
// The bare relay ramps the same way on the same traffic.
void FindCapacity(bool floor) {
    const int steps[] = {25, 50, 100, 150, 200, 250, 300, 350, 400, 500, 600, 800, 1000};
    int under5 = 0, under20 = 0;
    std::printf("\n%s, %d worker(s) on %d core(s), call step %.2f ms, %.0f call(s) a second, spread %.0f ms\n",
                floor ? "bare relay" : "room server", floor ? 1 : settings.workers, floor ? 1 : settings.Cores(),
                settings.callStepMs, settings.callsPerSecond, settings.spreadMs);
    std::printf("%6s %9s %9s %9s %9s %9s %8s %8s %9s %9s %10s %7s %7s %6s\n", "rooms", "p50 ms", "p99 ms", "p999 ms",
                "call p99", "call p999", "core %", "kernel %", "streams%", "calls%", "rooms/core", "dg in", "dg out",
                "load");
    for (int k : steps) {
        if (!floor && k > 200 * settings.workers) break;  // one host per worker holds about 204 rooms of 20
        Outcome o = floor ? RunFloor(k, 4) : RunRelay(k, 4);
        std::printf("%6d %9.2f %9.2f %9.2f %9.2f %9.2f %8.1f %8.1f %9.3f %9.3f %10.0f %7.0f %7.0f %6.1f %s\n", k,
                    o.load.p50Ms, o.load.p99Ms, o.load.p999Ms, o.load.callP99Ms, o.load.callP999Ms,
                    o.coreFraction * 100, o.systemFraction * 100, o.load.streamsDelivered * 100,
                    o.load.callsDelivered * 100, o.coreFraction > 0 ? k / o.coreFraction : 0, o.load.datagramsIn / k,
                    o.load.datagramsOut / k, LoadAverage(), o.load.error.c_str());
        std::fflush(stdout);
        bool delivered = o.load.streamsDelivered >= 0.999 && o.load.callsDelivered >= 1.0;
        const int cores = floor ? 1 : settings.Cores();
        if (!o.load.error.empty() || !delivered || o.load.p99Ms >= 20 || o.coreFraction > 0.98 * cores) break;
        under20 = k;
        if (o.load.p99Ms < 5) under5 = k;
    }
    std::printf("most full rooms with every delivery: p99 < 5 ms: %d, p99 < 20 ms: %d (of the steps tried)\n", under5,
                under20);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--long") == 0) settings.longRun = true;
        else if (std::strcmp(argv[i], "--tick-ms") == 0 && i + 1 < argc) settings.tickMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--rooms") == 0 && i + 1 < argc) settings.rooms = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--workers") == 0 && i + 1 < argc) settings.workers = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--cpu") == 0 && i + 1 < argc) settings.cpu = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--spread-ms") == 0 && i + 1 < argc) settings.spreadMs = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--unaligned") == 0) settings.aligned = false;
        else if (std::strcmp(argv[i], "--one-phase") == 0) settings.onePhase = true;
        else if (std::strcmp(argv[i], "--floor-tick-ms") == 0 && i + 1 < argc) settings.floorTickMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--cores") == 0 && i + 1 < argc) settings.cores = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--call-step-ms") == 0 && i + 1 < argc) settings.callStepMs = std::max(0.0, std::atof(argv[++i]));
        else if (std::strcmp(argv[i], "--calls-per-second") == 0 && i + 1 < argc) settings.callsPerSecond = std::max(0.1, std::atof(argv[++i]));
        else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) settings.threads = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--gather-ms") == 0 && i + 1 < argc) settings.gatherMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--load-threads") == 0 && i + 1 < argc) settings.loadThreads = std::max(1, std::atoi(argv[++i]));
        else rest.push_back(argv[i]);
    }
    int n = int(rest.size());
    if (settings.rooms > 0) {
        benchmark::RegisterBenchmark("RoomRelay", BM_RoomRelay)->Arg(settings.rooms)->Iterations(1)->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark("BareRelayFloor", BM_BareRelayFloor)->Arg(settings.rooms)->Iterations(1)->Unit(benchmark::kSecond);
    } else if (settings.longRun) {
        settings.warmup = 2;
        settings.measure = 4;
    } else {
        benchmark::RegisterBenchmark("RoomRelay", BM_RoomRelay)->Arg(2)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark("BareRelayFloor", BM_BareRelayFloor)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);
    }
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (settings.longRun) {
        FindCapacity(false);
        FindCapacity(true);
    }
    return 0;
}
