// The room service as several roomserver nodes sharing one Redis on this machine:
//   1, 2 and 4 nodes, each with its own load of rooms of 20 entering through it (rooms, p50 and
//   p99 per node), and the directory's cost, Redis commands and bytes per lobby update, as
//   rooms of 2 clients grow to 2,000 (two directories in this process: one node writing, one
//   reading, as every node does once a second).
//   bench_netservice_nodes                short run
//   bench_netservice_nodes --rooms K      rooms per node (default 10)
//   bench_netservice_nodes --measure S    seconds measured per step (default 3)
// Needs redis-server (tools/debian-packages.txt); starts its own on a free loopback port.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LoadGenerator.h"
#include "netservice/cluster/RedisConnection.h"
#include "netservice/cluster/RedisNodeDirectory.h"

using namespace netbench;
using namespace netservice;

namespace {

using Clock = std::chrono::steady_clock;

// Binds to port 0 (left zero by the initialiser) so that the kernel picks an unused port, then
// reads the number back with getsockname. Returns 0 if either call fails. The socket is closed
// before returning so that the caller's server can bind the port itself.
uint16_t FreeTcpPort() {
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

// A child process whose stderr goes to a file we read.
struct Process {
    // Stays -1 until Start, and again if fork fails. The destructor signals positive values only,
    // because kill with -1 would reach every process this user may signal.
    pid_t pid = -1;
    std::string log;
    // True means only that fork worked. A program that can't be executed ends with status 127 in
    // the child, which the caller notices by WaitFor never finding its line.
    bool Start(const std::vector<std::string>& args, const std::string& logPath) {
        log = logPath;
        pid = fork();
        if (pid == 0) {
            FILE* f = std::fopen(logPath.c_str(), "w");
            if (f) {
                // Both descriptors share one open file and so one write offset, which keeps output
                // and errors from overwriting each other in the log.
                dup2(fileno(f), 1);
                dup2(fileno(f), 2);
            }
            std::vector<char*> argv;
            // The pointers borrow the strings in `args`, which stay alive in the child's copy of
            // memory until execvp replaces it. The list must end with a null pointer.
            for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            // _exit, not exit: the child holds a copy of the parent's stdio buffers and exit
            // handlers, and must not flush or run them a second time.
            _exit(127);
        }
        return pid > 0;
    }
    // The first line of its output that holds `part`, waiting up to `seconds`.
    std::string WaitFor(const std::string& part, double seconds) {
        // Reopens the log and scans it from the top every 50 ms, so a line written before the call
        // is found too and successive waits need not follow the log's order. An empty string means
        // the time ran out.
        for (auto until = Clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000)); Clock::now() < until;) {
            std::ifstream in(log);
            for (std::string line; std::getline(in, line);)
                if (line.find(part) != std::string::npos) return line;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return {};
    }
    ~Process() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            // Blocks until the child has exited, so whatever is destroyed after this object
            // outlives the child process.
            waitpid(pid, nullptr, 0);
        }
    }
};

struct Redis {
    Process process;
    uint16_t port = 0;
    bool Start(const std::string& dir, const std::string& run) {
        port = FreeTcpPort();
        if (!process.Start({"redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1", "--save", "",
                            "--appendonly", "no", "--loglevel", "notice"},
                           dir + "/redis-" + run + ".log"))
            return false;
        return !process.WaitFor("Ready to accept connections", 10).empty();
    }
};

// `nodes` must be declared before `rooms`, whose default initialiser uses it. An entry keeps its
// "?" when the count could not be read, and is printed that way.
struct Hosted {
    uint16_t redisPort;
    int nodes;
    std::vector<std::string> rooms = std::vector<std::string>(size_t(nodes), "?");
};
// Takes a void pointer because RunLoad calls it back with the user pointer it was given. Index 0
// holds the count of "node1", matching the names Nodes passes with --node-name.
void ReadHosted(void* user) {
    auto* h = static_cast<Hosted*>(user);
    RedisConnection r;
    std::string error;
    if (!r.Connect("127.0.0.1", h->redisPort, "", "", 1000, error)) return;
    for (int i = 0; i < h->nodes; ++i) {
        RedisReply reply;
        if (r.RunOne({"HGET", "ns:node:node" + std::to_string(i + 1), "rooms"}, reply, error))
            h->rooms[size_t(i)] = reply.text;
    }
}

void Nodes(int count, int rooms, double measure, const std::string& dir) {
    // Declared before the nodes so that it is destroyed after them, on the early returns too: each
    // roomserver stops while its Redis still runs.
    Redis redis;
    if (!redis.Start(dir, std::to_string(count))) {
        std::printf("redis-server did not start\n");
        return;
    }
    // Held by pointer because Process has a destructor that kills its child: copying one as the
    // vector grows would stop a running node.
    std::vector<std::unique_ptr<Process>> nodes;
    std::vector<uint16_t> ports;
    // Each node gets seats for the entrants of all nodes, since a client may be sent to another
    // one: 10 rooms and 4 nodes give 10 * 20 * 4 + 20 = 820. The cap of 3500 plus the 500 newcomer
    // slots stays within the 4095 peers of one ENet host.
    const std::string clients = std::to_string(std::min(3500, rooms * 20 * count + 20));
    for (int i = 1; i <= count; ++i) {
        auto p = std::make_unique<Process>();
        p->Start({ROOMSERVER_PATH, "--port", "0", "--workers", "1", "--max-clients", clients, "--newcomer-slots", "500",
                  "--max-rooms", "4095", "--rooms-per-address", "100000", "--log", "info", "--redis",
                  "127.0.0.1:" + std::to_string(redis.port), "--node-name", "node" + std::to_string(i)},
                 dir + "/run" + std::to_string(count) + "-node" + std::to_string(i) + ".log");
        std::string line = p->WaitFor("listening on 127.0.0.1:", 10);
        if (line.empty() || p->WaitFor("nodes: in the directory", 10).empty()) {
            std::printf("node %d did not start\n", i);
            return;
        }
        // With --port 0 the node picks its own port, so the number is taken from after the last
        // colon of its log line.
        ports.push_back(uint16_t(std::atoi(line.substr(line.rfind(':') + 1).c_str())));
        nodes.push_back(std::move(p));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // every node has seen the others
    // Sized before the threads start: each one writes only its own element, so no lock is needed
    // and nothing reallocates.
    std::vector<LoadResult> results(static_cast<size_t>(count));
    std::vector<std::thread> loads;
    Hosted hosted{redis.port, count};
    for (int i = 0; i < count; ++i) {
        // `i` is captured by value because the loop goes on changing it. The rest is by reference,
        // which holds because the threads are joined before these locals go away.
        loads.emplace_back([&, i] {
            LoadConfig cfg;
            cfg.rooms = rooms;
            cfg.port = ports[size_t(i)];
            cfg.threads = std::min(rooms, 4);
            cfg.measureSeconds = measure;
            cfg.warmupSeconds = 2;
            // Keeps the loads' room names apart ("n1-", "n2-"), since all nodes share one
            // directory.
            cfg.roomPrefix = "n" + std::to_string(i + 1) + "-";
            // The first load's window: what each node hosts, as its heartbeat says.
            results[size_t(i)] = RunLoad(cfg, i == 0 ? ReadHosted : nullptr, nullptr, &hosted);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the handshakes of one load at a time
    }
    // `results` and `hosted` may be read only after this.
    for (auto& t : loads) t.join();
    for (int i = 0; i < count; ++i) {
        const LoadResult& l = results[size_t(i)];
        std::printf("  %d node%s: node %d hosts %3s rooms; its entrants: %4d ready (%3d sent to another node), p50 %6.2f ms, "
                    "p99 %6.2f ms, streams %5.1f%%%s%s\n",
                    count, count == 1 ? " " : "s", i + 1, hosted.rooms[size_t(i)].c_str(), l.clientsReady, l.moved, l.p50Ms,
                    l.p99Ms, l.streamsDelivered * 100, l.error.empty() ? "" : "; ", l.error.c_str());
    }
}

// Going from 2 players to 1 changes the listed count and also makes the room joinable at random.
RoomDirectory::Card TwoPlayerCard(const std::string& name, uint8_t players) {
    RoomDirectory::Card card;
    card.listed = true;
    card.listing.name = name;
    card.listing.playerCount = players;
    card.listing.maxPlayers = 2;
    card.listing.properties = {{"md", Value(uint8_t(1))}};
    card.randomJoinable = players < 2;
    card.maxPlayers = 2;
    card.properties = {{"md", Value(uint8_t(1))}, {"mp", Value(uint8_t(3))}, {"ps", Value(std::string())}};
    return card;
}

// One node writes K rooms of 2 and changes some each second; another reads, as each node does
// once a second for its lobbies. Both directories are the ones the roomserver runs.
void DirectoryCost(double measure, const std::string& dir) {
    Redis redis;
    if (!redis.Start(dir, "cost")) {
        std::printf("redis-server did not start\n");
        return;
    }
    // Declared before the two directories that are given them, so they are destroyed after them.
    // The worker ports are the same numbers passed as publicPort below.
    RoomDirectory writerLocal, readerLocal;
    writerLocal.AddWorker(7000, 100000);
    readerLocal.AddWorker(7001, 100000);
    auto options = [&](const char* name, uint16_t port) {
        RedisNodeOptions o;
        o.redisPort = redis.port;
        o.node = name;
        o.publicHost = "127.0.0.1";
        o.publicPort = port;
        return o;
    };
    RedisNodeDirectory writer(options("writer", 7000), writerLocal, {});
    RedisNodeDirectory reader(options("reader", 7001), readerLocal, {});
    writer.Start();
    reader.Start();
    // Waits up to five seconds for both to be online, then goes on either way.
    for (auto until = Clock::now() + std::chrono::seconds(5);
         Clock::now() < until && !(writer.Stats().online && reader.Stats().online);)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::printf("  rooms  changes/s | reader per lobby update: commands  bytes in  bytes out | writer per second: "
                "commands  bytes out\n");
    // Carries over between targets: rooms are only added, so the step from 100 to 500 opens 400
    // more.
    int open = 0;
    for (int target : {10, 100, 500, 1000, 2000}) {
        for (; open < target; ++open) {
            const std::string name = "room" + std::to_string(open);
            writer.Opened("2", name, "10.0.0." + std::to_string(open % 250));
            writer.Describe("2", name, TwoPlayerCard(name, 2));
        }
        // The reader must know all the rooms before measuring, or the cost of first learning them
        // would count as update cost.
        for (auto until = Clock::now() + std::chrono::seconds(20);
             Clock::now() < until && reader.Stats().remoteRooms < size_t(target);)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Measures the idle cost first, then a tenth of the rooms changing each second: 200 a
        // second at 2,000 rooms.
        for (int churn : {0, target / 10}) {
            // Let a look pass so that the window starts clean.
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
            // The counters are running totals, so the window's cost is the difference between two
            // snapshots.
            const RedisNodeStats r0 = reader.Stats(), w0 = writer.Stats();
            const auto start = Clock::now();
            int changed = 0;
            for (int tick = 1; Clock::now() - start < std::chrono::duration<double>(measure); ++tick) {
                // `churn` rooms a second, in tenths: a player leaves or comes back.
                for (int due = tick * churn / 10; changed < due; ++changed) {
                    const std::string name = "room" + std::to_string(changed % target);
                    // The first pass over the rooms writes 1 player, the next writes 2: at target
                    // 100, changes 0 to 99 write 1 and 100 to 199 write 2.
                    writer.Describe("2", name, TwoPlayerCard(name, uint8_t(1 + (changed / target) % 2)));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            // The time really elapsed, since the last sleep and the writes can run past `measure`.
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            const RedisNodeStats r1 = reader.Stats(), w1 = writer.Stats();
            // The reader's cost is divided by its looks at the directory, the writer's by seconds.
            // At least 1, so that a window without a look doesn't divide by zero.
            const double looks = double(std::max<uint64_t>(1, r1.lookups - r0.lookups));
            std::printf("  %5d  %9d | %40.1f  %8.0f  %9.0f | %26.1f  %9.0f\n", target, churn,
                        double(r1.commands - r0.commands) / looks, double(r1.bytesIn - r0.bytesIn) / looks,
                        double(r1.bytesOut - r0.bytesOut) / looks, double(w1.commands - w0.commands) / seconds,
                        double(w1.bytesOut - w0.bytesOut) / seconds);
        }
    }
    writer.Stop();
    reader.Stop();
}

// Tries each directory of PATH for an executable of that name, with a usual default when PATH is
// unset. Process::Start leaves the real search to execvp.
bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string d; std::getline(dirs, d, ':');)
        if (access((d + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    int rooms = 10;
    double measure = 3;
    // Both options take a value, so the last argument is never read as an option name. Text that
    // isn't a number becomes 0 and is raised to the minimum of 1.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rooms") == 0) rooms = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--measure") == 0) measure = std::max(1.0, std::atof(argv[++i]));
    }
    if (!OnPath("redis-server")) {
        std::printf("bench_netservice_nodes: redis-server is not installed (tools/debian-packages.txt); nothing run\n");
        // Exits with 0, so a machine without Redis counts as skipped and not as failed.
        return 0;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-nodes-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string must be writable and is copied to `dir`
    // only afterwards.
    if (!mkdtemp(pattern.data())) return 1;
    const std::string dir = pattern;
    std::printf("Nodes on one Redis, %d rooms of 20 entering through each node (8 streams and 1 call a second "
                "per client):\n",
                rooms);
    // Each call starts its own Redis and nodes and stops them before returning, so no step
    // inherits rooms from the one before.
    for (int count : {1, 2, 4}) Nodes(count, rooms, measure, dir);
    std::printf("\nThe directory's cost, rooms of 2 (Redis commands and bytes):\n");
    DirectoryCost(measure, dir);
    std::error_code ec;
    // The child processes have exited by now, so nothing still writes here. With the error code, a
    // failed removal doesn't throw.
    std::filesystem::remove_all(dir, ec);
    return 0;
}
