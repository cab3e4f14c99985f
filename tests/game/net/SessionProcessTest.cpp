// The real thing: roomserver on a free loopback port and two headless game clients that press
// the main menu's quick team fight; the first creates the room, the second joins it, and each
// team panel's countdown puts its player in a team. Also the offline button, with no server.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A child process whose stdout and stderr come back through one pipe, read line by line.
struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string pending;
    std::vector<std::string> lines;

    bool Start(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            close(fds[1]);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        out = fds[0];
        fcntl(out, F_SETFL, O_NONBLOCK);
        return pid > 0;
    }
    // Reads what is there; waits at most `ms` for something.
    void Drain(int ms) {
        pollfd p{out, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return;
        char buf[4096];
        ssize_t n;
        while ((n = read(out, buf, sizeof buf)) > 0) {
            pending.append(buf, size_t(n));
            for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
                lines.push_back(pending.substr(0, nl));
                pending.erase(0, nl + 1);
            }
        }
    }
    // The first line containing `part`, waiting up to `seconds` for it; "" if none came.
    std::string WaitForLine(const std::string& part, int seconds) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        size_t seen = 0;
        while (true) {
            for (; seen < lines.size(); ++seen)
                if (lines[seen].find(part) != std::string::npos) return lines[seen];
            if (Clock::now() >= until) return {};
            Drain(50);
        }
    }
    bool Said(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // The exit status, or -1 if it did not end in time (then it is killed).
    int Wait(int seconds) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < until) {
            Drain(20);
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                Drain(0);
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
        return -1;
    }
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0) close(out);
    }
};

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("session-process-" + std::to_string(::getpid()));
    TempDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

nlohmann::json ReadReport(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

std::string After(const std::string& line, const std::string& marker) {
    auto at = line.find(marker);
    return at == std::string::npos ? std::string() : line.substr(at + marker.size());
}

// Team A spawns on the near half of the map (negative z), team B on the far half.
bool OnItsTeamsSide(const nlohmann::json& player) {
    const std::string team = player.value("team", "");
    const double z = player["position"][2].get<double>();
    return (team == "TeamA" && z < 0) || (team == "TeamB" && z > 0);
}

// The room server on a free loopback port; `address` is where it listens.
void StartServer(Child& server, std::string& address) {
    ASSERT_TRUE(server.Start({ROOMSERVER_PATH, "--port", "0", "--log", "warning"}));
    const std::string listening = server.WaitForLine("listening on 127.0.0.1:", 10);
    ASSERT_FALSE(listening.empty()) << "the room server did not start";
    address = "127.0.0.1:" + After(listening, "127.0.0.1:");
}

// A headless client that joins a team fight on the server by itself, with a profile and a
// report of its own in `dir`/`name`; `extra` are further flags.
bool StartClient(Child& c, const fs::path& dir, const std::string& name, const std::string& address,
                 const char* assets, const std::vector<std::string>& extra = {}) {
    const fs::path profile = dir / name;
    fs::create_directories(profile);
    std::vector<std::string> args = {GAME_PATH, "--headless", "--assets", assets, "--profile", profile.string(),
                                     "--server", address, "--autoplay", "teamfight", "--name", name, "--seconds", "60",
                                     "--report", (profile / "report.json").string(), "--log", "info"};
    args.insert(args.end(), extra.begin(), extra.end());
    return c.Start(args);
}

// Reads both clients until `until`, then stops both at once; each must end cleanly.
void RunThenStop(Child& first, Child& second, Clock::time_point until) {
    while (Clock::now() < until) {
        first.Drain(20);
        second.Drain(20);
    }
    kill(first.pid, SIGTERM);
    kill(second.pid, SIGTERM);
    EXPECT_EQ(first.Wait(20), 0);
    EXPECT_EQ(second.Wait(20), 0);
}

}  // namespace

TEST(SessionProcess, TwoHeadlessClientsMeetInOneTeamFightAndTheTeamPanelPutsThemOnOppositeTeams) {
    TempDir tmp;
    Child server;
    std::string address;
    ASSERT_NO_FATAL_FAILURE(StartServer(server, address));
    const char* assets = std::getenv("GAME_ASSETS");
    ASSERT_TRUE(assets);

    Child first, second;
    ASSERT_TRUE(StartClient(first, tmp.path, "Alpha", address, assets));
    const std::string room = After(first.WaitForLine("JoinedRoom ", 30), "JoinedRoom ");
    ASSERT_FALSE(room.empty()) << "the first client never got into a room";
    EXPECT_TRUE(first.Said("CreateRoomWithSelectedParams"));
    // Nobody presses a team: the panel's countdown joins one.
    const std::string firstTeam = After(first.WaitForLine("team panel: joining ", 30), "team panel: joining ");
    ASSERT_FALSE(firstTeam.empty()) << "the first client's team panel never joined a team";

    ASSERT_TRUE(StartClient(second, tmp.path, "Bravo", address, assets));
    EXPECT_EQ(After(second.WaitForLine("JoinedRoom ", 30), "JoinedRoom "), room);
    EXPECT_FALSE(second.Said("CreateRoomWithSelectedParams"));
    const std::string secondTeam = After(second.WaitForLine("team panel: joining ", 30), "team panel: joining ");
    // The automatic join takes the smaller team: the one the first player is not in.
    EXPECT_EQ(secondTeam, firstTeam == "TeamA" ? "TeamB" : "TeamA");
    // Both have their characters and see each other's; then both stop at once.
    RunThenStop(first, second, Clock::now() + std::chrono::seconds(3));

    for (const auto& [name, team] : {std::pair{"Alpha", firstTeam}, std::pair{"Bravo", secondTeam}}) {
        const nlohmann::json report = ReadReport(tmp.path / name / "report.json");
        ASSERT_TRUE(report.is_object()) << name;
        EXPECT_EQ(report.value("scene", ""), "Farm") << name;
        EXPECT_EQ(report.value("room", ""), room) << name;
        EXPECT_EQ(report.value("playerCount", 0), 2) << name;
        const nlohmann::json& me = report["ourPlayer"];
        ASSERT_TRUE(me.is_object()) << name << ": no character of ours";
        EXPECT_EQ(me.value("name", ""), name);
        EXPECT_EQ(me.value("team", ""), team) << name;
        EXPECT_TRUE(OnItsTeamsSide(me)) << name << ": " << me.dump();
        ASSERT_EQ(report["otherPlayers"].size(), 1u) << name;
        EXPECT_NE(report["otherPlayers"][0].value("team", ""), team) << name;
    }

    kill(server.pid, SIGTERM);
    EXPECT_EQ(server.Wait(10), 0);
}

// Alpha walks by script; Bravo's copy of her ends where she ends, both standing still for
// the last seconds. Each takes a side with --team, as the team panel would.
TEST(SessionProcess, TheOtherClientSeesAWalkedCharacterWhereItsOwnerSeesIt) {
    TempDir tmp;
    Child server;
    std::string address;
    ASSERT_NO_FATAL_FAILURE(StartServer(server, address));
    const char* assets = std::getenv("GAME_ASSETS");
    ASSERT_TRUE(assets);
    // Two seconds forward, from 7 s of her run; the run stops from outside later.
    std::ofstream(tmp.path / "walk.script") << "at 7.0 key down w\nat 9.0 key up w\n";

    Child first, second;
    const auto started = Clock::now();
    ASSERT_TRUE(StartClient(first, tmp.path, "Alpha", address, assets,
                            {"--team", "A", "--script", (tmp.path / "walk.script").string()}));
    ASSERT_FALSE(first.WaitForLine("JoinedRoom ", 30).empty());
    ASSERT_TRUE(StartClient(second, tmp.path, "Bravo", address, assets, {"--team", "B"}));
    ASSERT_FALSE(second.WaitForLine("JoinedRoom ", 30).empty());
    // Her walk ends 9 s into her run; both then stand for two more seconds.
    RunThenStop(first, second, started + std::chrono::seconds(11));

    const nlohmann::json alpha = ReadReport(tmp.path / "Alpha" / "report.json");
    const nlohmann::json bravo = ReadReport(tmp.path / "Bravo" / "report.json");
    ASSERT_TRUE(alpha.is_object() && bravo.is_object());
    const auto& her = alpha["ourPlayer"];
    ASSERT_TRUE(her.is_object()) << alpha.dump(2);
    ASSERT_EQ(bravo["otherPlayers"].size(), 1u) << bravo.dump(2);
    const auto& copy = bravo["otherPlayers"][0];
    EXPECT_EQ(copy["viewId"], her["viewId"]);
    EXPECT_EQ(copy["name"], "Alpha");
    float apart = 0;
    for (int i = 0; i < 3; ++i) {
        const float d = her["position"][i].get<float>() - copy["position"][i].get<float>();
        apart += d * d;
    }
    EXPECT_LT(std::sqrt(apart), 0.5f) << her.dump() << " / " << copy.dump();
    // She did walk: two seconds straight on from one of team A's spawn points of the map.
    std::ifstream in(std::string(assets) + "/scenes/Farm.json");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    bool walkedFromASpawnPoint = false;
    for (const auto& o : scene["objects"])
        if (o.value("name", "") == "TeamASpawnPoints")
            for (const auto& p : o["children"]) {
                const float dx = her["position"][0].get<float>() - p["position"][0].get<float>();
                const float dz = her["position"][2].get<float>() - p["position"][2].get<float>();
                walkedFromASpawnPoint = walkedFromASpawnPoint || (std::fabs(dx) < 0.1f && std::fabs(dz) > 8);
            }
    EXPECT_TRUE(walkedFromASpawnPoint) << her.dump();
    EXPECT_TRUE(first.Said("joining team A")) << "no side taken";
    kill(server.pid, SIGTERM);
    EXPECT_EQ(server.Wait(10), 0);
}

TEST(SessionProcess, TheOfflineMenuButtonLeadsThroughTheTeamPanelToOurCharacter) {
    TempDir tmp;
    const char* assets = std::getenv("GAME_ASSETS");
    ASSERT_TRUE(assets);
    Child game;
    const fs::path report = tmp.path / "report.json";
    ASSERT_TRUE(game.Start({GAME_PATH, "--headless", "--assets", assets, "--profile", (tmp.path / "p").string(),
                            "--autoplay", "offline", "--name", "Solo", "--seconds", "16", "--report", report.string(),
                            "--log", "info"}));
    EXPECT_EQ(game.Wait(60), 0);
    EXPECT_TRUE(game.Said("autoplay: pressing OfflineButton"));
    const std::string team = After(game.WaitForLine("team panel: joining ", 0), "team panel: joining ");
    EXPECT_FALSE(team.empty()) << "the team panel never joined";
    const nlohmann::json r = ReadReport(report);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r.value("scene", ""), "Farm");
    const nlohmann::json& me = r["ourPlayer"];
    ASSERT_TRUE(me.is_object()) << r.dump();
    EXPECT_EQ(me.value("name", ""), "Solo");
    EXPECT_EQ(me.value("team", ""), team);
    EXPECT_TRUE(OnItsTeamsSide(me)) << me.dump();
    // The button fills the match with five bots, which even out the sides with our player.
    ASSERT_EQ(r["bots"].size(), 5u) << r.dump();
    int onOurSide = 1, names = 0;
    std::set<std::string> seen;
    for (const auto& b : r["bots"]) {
        onOurSide += b.value("team", "") == team;
        names += seen.insert(b.value("name", "")).second;
    }
    EXPECT_EQ(onOurSide, 3);
    EXPECT_EQ(names, 5);
}

TEST(SessionProcess, BadSessionFlagsAreRefusedBeforeAnythingStarts) {
    const char* cases[][2] = {
        {"--server", "127.0.0.1:99999"}, {"--server", ":5055"}, {"--server", "host:port"},
        {"--autoplay", "sandbox"},       {"--name", ""},    {"--mode", "Flags"},
        {"--bots", "20"},                {"--bots", "3"},  // no offline match to put them in
    };
    for (auto& c : cases) {
        Child game;
        ASSERT_TRUE(game.Start({GAME_PATH, "--headless", "--frames", "1", c[0], c[1]}));
        EXPECT_EQ(game.Wait(20), 2) << c[0] << " " << c[1];
        EXPECT_TRUE(game.Said(c[0])) << "the message names the flag";
    }
}

namespace {
// A headless client that plays `autoplay` through the menu against the server, with flags.
nlohmann::json RunMenuClient(const fs::path& dir, const std::string& name, const std::string& run,
                             const std::string& address, const char* assets, const std::vector<std::string>& flags,
                             const std::string& seconds, Child& c) {
    const fs::path profile = dir / name;
    fs::create_directories(profile);
    const fs::path report = dir / (run + ".json");
    std::vector<std::string> args = {GAME_PATH, "--headless", "--assets", assets, "--profile", profile.string(),
                                     "--server", address, "--name", name, "--seconds", seconds,
                                     "--report", report.string(), "--log", "info"};
    args.insert(args.end(), flags.begin(), flags.end());
    EXPECT_TRUE(c.Start(args));
    EXPECT_EQ(c.Wait(90), 0) << run;
    return ReadReport(report);
}
}  // namespace

// Ann creates Ridge (team fight, Dust2, 6 players, password "k3y") through the browser's
// create button; Bob's browser lists it locked with 1 of 6; "K3Y" is refused with the
// wrong-password marker, "k3y" takes him in; both reports name one room, its mode and map.
TEST(SessionProcess, RidgeIsCreatedListedLockedAndJoinedWithTheRightPasswordOnly) {
    TempDir tmp;
    Child server;
    std::string address;
    ASSERT_NO_FATAL_FAILURE(StartServer(server, address));
    const char* assets = std::getenv("GAME_ASSETS");
    ASSERT_TRUE(assets);

    Child ann;
    const fs::path annProfile = tmp.path / "Ann";
    fs::create_directories(annProfile);
    ASSERT_TRUE(ann.Start({GAME_PATH, "--headless", "--assets", assets, "--profile", annProfile.string(), "--server",
                           address, "--name", "Ann", "--autoplay", "create", "--mode", "TeamFight", "--map", "Dust2",
                           "--room-size", "6", "--room-title", "Ridge", "--room-password", "k3y", "--seconds", "60",
                           "--report", (tmp.path / "ann.json").string(), "--log", "info"}));
    ASSERT_FALSE(ann.WaitForLine("JoinedRoom Ridge", 30).empty()) << "Ann never made Ridge";

    Child look, wrong, right;
    const nlohmann::json listed = RunMenuClient(tmp.path, "Bob", "look", address, assets, {"--autoplay", "browser"}, "4", look);
    ASSERT_TRUE(listed.is_object());
    EXPECT_EQ(listed["screen"], "GameConnectionScreen");
    const nlohmann::json& rows = listed["roomBrowser"]["rows"];
    ASSERT_EQ(rows.size(), 1u) << listed["roomBrowser"].dump();
    EXPECT_EQ(rows[0]["name"], "Ridge");
    EXPECT_EQ(rows[0]["locked"], true);
    EXPECT_EQ(rows[0]["players"], 1);
    EXPECT_EQ(rows[0]["maxPlayers"], 6);
    EXPECT_EQ(rows[0]["mode"], "TeamFight");
    EXPECT_EQ(rows[0]["map"], "Dust2");

    const nlohmann::json refused = RunMenuClient(tmp.path, "Bob", "wrong", address, assets,
                                                 {"--autoplay", "join", "--room", "Ridge", "--room-password", "K3Y"}, "6", wrong);
    ASSERT_TRUE(refused.is_object());
    EXPECT_EQ(refused["room"], "");
    EXPECT_EQ(refused["scene"], "MainMenu");
    EXPECT_EQ(refused["roomBrowser"]["passwordPanel"]["shown"], true);
    EXPECT_EQ(refused["roomBrowser"]["passwordPanel"]["wrongPassword"], true) << refused["roomBrowser"].dump();
    EXPECT_TRUE(wrong.Said("wrong password"));

    const nlohmann::json joined = RunMenuClient(tmp.path, "Bob", "right", address, assets,
                                                {"--autoplay", "join", "--room", "Ridge", "--room-password", "k3y"}, "8", right);
    kill(ann.pid, SIGTERM);
    EXPECT_EQ(ann.Wait(20), 0);
    const nlohmann::json annReport = ReadReport(tmp.path / "ann.json");
    for (const nlohmann::json* r : {&joined, &annReport}) {
        ASSERT_TRUE(r->is_object());
        EXPECT_EQ((*r)["room"], "Ridge");
        EXPECT_EQ((*r)["mode"], "TeamFight");
        EXPECT_EQ((*r)["map"], "Dust2");
        EXPECT_EQ((*r)["scene"], "Dust2");
    }
    EXPECT_EQ(joined["playerCount"], 2);
    kill(server.pid, SIGTERM);
    EXPECT_EQ(server.Wait(10), 0);
}

// From the menu with no server: a deathmatch on House and a zombie survival on its map.
TEST(SessionProcess, TheOfflineMenuPlaysADeathmatchOnTheHouseAndAZombieSurvival) {
    TempDir tmp;
    const char* assets = std::getenv("GAME_ASSETS");
    ASSERT_TRUE(assets);
    struct Case {
        std::vector<std::string> flags;
        const char* mode;
        const char* map;
    };
    const Case cases[] = {{{"--mode", "PvP", "--map", "House"}, "PvP", "House"},
                          {{"--mode", "ZombieSurvival"}, "ZombieSurvival", "RuinedCity"}};
    for (const Case& c : cases) {
        Child game;
        const fs::path report = tmp.path / (std::string(c.mode) + ".json");
        std::vector<std::string> args = {GAME_PATH, "--headless", "--assets", assets, "--profile",
                                         (tmp.path / c.mode).string(), "--autoplay", "offline", "--name", "Solo",
                                         "--seconds", "6", "--report", report.string(), "--log", "info"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        ASSERT_TRUE(game.Start(args));
        EXPECT_EQ(game.Wait(60), 0) << c.mode;
        EXPECT_TRUE(game.Said("autoplay: pressing CreateButton")) << c.mode;
        const nlohmann::json r = ReadReport(report);
        ASSERT_TRUE(r.is_object()) << c.mode;
        EXPECT_EQ(r["mode"], c.mode);
        EXPECT_EQ(r["map"], c.map);
        EXPECT_EQ(r["scene"], c.map);
        EXPECT_TRUE(r["ourPlayer"].is_object()) << c.mode << ": no character of ours";
    }
}

TEST(SessionProcess, AModeOrMapThatDoesNotFitIsRefusedWithWhy) {
    const char* assets = std::getenv("GAME_ASSETS");
    ASSERT_TRUE(assets);
    struct Case {
        std::vector<std::string> flags;
        const char* says;
    };
    const Case cases[] = {
        {{"--offline", "--map", "House", "--mode", "CaptureFlag"}, "House is not a map for CaptureFlag"},
        {{"--offline", "--map", "Farm", "--mode", "Sandbox"}, "Sandbox is not playable"},
        {{"--offline", "--map", "Farm", "--mode", "Deathmatch"}, "--mode needs PvP"},
        {{"--offline", "--map", "Farm", "--mode", "PvP", "--team", "A"}, "--mode PvP has no teams"},
        {{"--offline", "--map", "House", "--mode", "TeamFight"}, "House is not a map for TeamFight"},
        {{"--offline", "--map", "Farm", "--mode", "ZombieSurvival"}, "Farm is not a map for ZombieSurvival"},
        {{"--autoplay", "offline", "--mode", "PvP", "--map", "RuinedCity"}, "RuinedCity is not a map for PvP"},
        {{"--autoplay", "browser", "--mode", "PvP"}, "--mode picks"},
        {{"--autoplay", "join"}, "--autoplay join needs --room"},
        {{"--autoplay", "create", "--room-size", "21"}, "--room-size"},
    };
    for (const Case& c : cases) {
        Child game;
        std::vector<std::string> args = {GAME_PATH, "--headless", "--assets", assets, "--seconds", "5"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        ASSERT_TRUE(game.Start(args));
        EXPECT_EQ(game.Wait(30), 2) << c.says;
        EXPECT_TRUE(game.Said(c.says)) << c.says;
    }
}
