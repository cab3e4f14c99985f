// The real thing: roomserver on a free loopback port and three headless clients in a capture
// the flag room on Farm. Ann (team A, the room's master) is played by a script of held keys and
// mouse turns: from her spawn up the east side of the barn and the yard to team B's flag, and the
// same way back to her own point, where she scores. Bob and Cat (team B) stand at their side.
// Every client's report must then show one capture for team A and both flags home.
//
// The walk is the map's shortest that keeps clear of the barn, the bales and the hay stack (about
// 105 m, 23 s at the walking pace): team A's only spawns lie at the south edge, team B's flag and
// point at the north, with the barn in between.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../../support/ChildProcess.h"
#include "../../support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using testsupport::Child;

using testsupport::TempFolder;

nlohmann::json ReadReport(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// Team A's first spawn, then the turning points of the walk (x, z in metres) there and back.
struct Point {
    double x, z;
};
const Point kWalk[] = {{-5.5, -34}, {-5.5, 6},  {0.5, 12}, {0.5, 19}, {-12.3, 23.4},  // to team B's flag
                       {0.5, 19},   {0.5, 12},  {-5.5, 6}, {-10, -26}};               // to team A's point
constexpr double kPace = 5.0;           // metres a second, walking
constexpr double kDegreesPerPixel = 0.25;  // a mouse drag's turn
constexpr double kStart = 10.0;         // game seconds: the room made and the others in it

// Each leg: a turn by mouse drags of at most 80 degrees, then W held for the leg's length at the
// pace (and a tenth of a second for starting). Heading 0 looks along +z, turning right is +x.
std::string WalkScript(double& ends) {
    std::string out;
    double t = kStart, yaw = 0;
    char line[96];
    for (std::size_t i = 0; i + 1 < std::size(kWalk); ++i) {
        const double dx = kWalk[i + 1].x - kWalk[i].x, dz = kWalk[i + 1].z - kWalk[i].z;
        double turn = std::remainder(std::atan2(dx, dz) * 180 / M_PI - yaw, 360.0);
        while (std::abs(turn) > 0.01) {
            const double step = std::clamp(turn, -80.0, 80.0);
            std::snprintf(line, sizeof line, "at %.2f mousedrag 640 360 %.1f 360 0.3\n", t, 640 + step / kDegreesPerPixel);
            out += line;
            t += 0.5, yaw += step, turn -= step;
        }
        const double hold = std::hypot(dx, dz) / kPace + 0.1;
        std::snprintf(line, sizeof line, "at %.2f press w %.2f\n", t, hold);
        out += line;
        t += hold + 0.3;
    }
    ends = t;
    return out;
}

struct Clients {
    TempFolder tmp{"capture-flag-process"};
    std::string address;
    const char* assets = std::getenv("GAME_ASSETS");

    bool Client(Child& c, const std::string& name, const std::string& report, double seconds,
                const std::vector<std::string>& extra) {
        fs::create_directories(tmp.path / name);
        std::vector<std::string> args = {GAME_PATH, "--headless", "--assets", assets, "--profile",
                                         (tmp.path / name).string(), "--server", address, "--name", name,
                                         "--seconds", std::to_string(seconds), "--report",
                                         (tmp.path / report).string(), "--log", "info"};
        args.insert(args.end(), extra.begin(), extra.end());
        return c.Start(args);
    }
    nlohmann::json Report(const std::string& name) { return ReadReport(tmp.path / name); }
};

TEST(CaptureFlagProcess, AScriptedCarrierScoresAndEveryClientSeesTheScoreAndTheFlagsHome) {
    Clients r;
    ASSERT_TRUE(r.assets);
    double walkEnds = 0;
    {
        std::ofstream(r.tmp.path / "walk.txt") << WalkScript(walkEnds);
    }
    const double seconds = walkEnds + 4;
    Child server;
    ASSERT_TRUE(server.Start({ROOMSERVER_PATH, "--port", "0", "--log", "info"}));
    const std::string listening = server.WaitFor("listening on 127.0.0.1:", 10);
    ASSERT_FALSE(listening.empty()) << "the room server did not start";
    r.address = "127.0.0.1:" + listening.substr(listening.find("127.0.0.1:") + 10);

    Child ann, bob, cat;
    ASSERT_TRUE(r.Client(ann, "Ann", "ann.json", seconds,
                         {"--autoplay", "create", "--mode", "CaptureFlag", "--map", "Farm", "--room-title", "Flags",
                          "--team", "A", "--script", (r.tmp.path / "walk.txt").string()}));
    ASSERT_FALSE(ann.WaitFor("JoinedRoom Flags", 30).empty()) << "Ann never made her room";
    ASSERT_TRUE(r.Client(bob, "Bob", "bob.json", seconds, {"--autoplay", "join", "--room", "Flags", "--team", "B"}));
    ASSERT_TRUE(r.Client(cat, "Cat", "cat.json", seconds, {"--autoplay", "join", "--room", "Flags", "--team", "B"}));
    EXPECT_EQ(ann.Wait(int(seconds) + 30), 0);
    EXPECT_EQ(bob.Wait(30), 0);
    EXPECT_EQ(cat.Wait(30), 0);

    const nlohmann::json a = r.Report("ann.json");
    ASSERT_TRUE(a["ourPlayer"].is_object()) << a.dump(1);
    EXPECT_EQ(a["ourPlayer"]["team"], "TeamA");
    // She walked the whole way and stands by her own point.
    const auto& at = a["ourPlayer"]["position"];
    EXPECT_LT(std::hypot(at[0].get<double>() - kWalk[std::size(kWalk) - 1].x, at[2].get<double>() - kWalk[std::size(kWalk) - 1].z), 2.5)
        << a["ourPlayer"].dump();
    for (const char* name : {"ann.json", "bob.json", "cat.json"}) {
        SCOPED_TRACE(name);
        const nlohmann::json rep = r.Report(name);
        EXPECT_EQ(rep["scene"], "Farm");
        EXPECT_EQ(rep["room"], "Flags");
        EXPECT_EQ(rep["captures"], (nlohmann::json{{"TeamA", 1}, {"TeamB", 0}}))
            << rep["captures"].dump() << "; Ann, who must start at team A's first spawn, ended at " << at.dump();
        ASSERT_TRUE(rep["flags"].is_array() && rep["flags"].size() == 2) << rep["flags"].dump();
        const std::pair<const char*, Point> homes[] = {{"TeamA", {-10, -26}}, {"TeamB", {-12, 23}}};
        for (const auto& [team, home] : homes) {
            bool seen = false;
            for (const auto& f : rep["flags"])
                if (f["team"] == team) {
                    seen = true;
                    EXPECT_EQ(f["state"], "home") << f.dump();
                    EXPECT_EQ(f["carrier"], 0) << f.dump();
                    EXPECT_NEAR(f["position"][0].get<double>(), home.x, 0.01) << f.dump();
                    EXPECT_NEAR(f["position"][2].get<double>(), home.z, 0.01) << f.dump();
                }
            EXPECT_TRUE(seen) << team;
        }
        if (std::string(name) != "ann.json") {
            EXPECT_EQ(rep["ourPlayer"]["team"], "TeamB") << rep["ourPlayer"].dump();
        }
    }
}

}  // namespace
