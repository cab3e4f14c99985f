// The real thing: roomserver on a free loopback port and two headless clients in a team fight on
// Farm. Ann (team A, the room's master) is played by a script of held keys: from her spawn a few
// steps to the left into the sensing zone of the horse standing beside it, E to get on, then W held for
// three seconds up the farm track. Bob (team B) stands at his side. Ann's report must show her on
// the horse 30 m on, and Bob's the same horse within 1.5 m of where Ann's has it, Ann its rider.
#include <cmath>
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
using testsupport::Child;
using testsupport::TempFolder;

// The farm's two horses beside team A's spawns (tools/gen_maps.py), whichever one Ann starts by.
struct Spot {
    int view;
    double x, z;
};
constexpr Spot kHorses[] = {{380, -9, -33}, {381, 9, -33}};
constexpr double kStart = 10.0;  // game seconds: the room made and Bob in it

const nlohmann::json* VehicleIn(const nlohmann::json& report, int view) {
    if (!report["vehicles"].is_array()) return nullptr;
    for (const auto& v : report["vehicles"])
        if (v["viewId"] == view) return &v;
    return nullptr;
}
double Flat(const nlohmann::json& p, double x, double z) {
    return std::hypot(p[0].get<double>() - x, p[2].get<double>() - z);
}

struct Clients {
    TempFolder tmp{"horse-process"};
    std::string address;
    const char* assets = std::getenv("GAME_ASSETS");

    bool Client(Child& c, const std::string& name, double seconds, const std::vector<std::string>& extra) {
        fs::create_directories(tmp.path / name);
        std::vector<std::string> args = {GAME_PATH, "--headless", "--assets", assets, "--profile",
                                         (tmp.path / name).string(), "--server", address, "--name", name,
                                         "--seconds", std::to_string(seconds), "--report",
                                         (tmp.path / (name + ".json")).string(), "--log", "info"};
        args.insert(args.end(), extra.begin(), extra.end());
        return c.Start(args);
    }
    nlohmann::json Report(const std::string& name) {
        std::ifstream in(tmp.path / (name + ".json"));
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST(HorseProcess, AnnRidesAHorseThirtyMetresAndBobSeesItWhereSheHasIt) {
    Clients r;
    ASSERT_TRUE(r.assets);
    {
        std::ofstream script(r.tmp.path / "ride.txt");
        script << "at " << kStart << " press a 0.8\n"
               << "at " << kStart + 1.2 << " press e 0.1\n"
               << "at " << kStart + 2.0 << " press w 3.0\n";
    }
    Child server;
    ASSERT_TRUE(server.Start({ROOMSERVER_PATH, "--port", "0", "--log", "info"}));
    const std::string listening = server.WaitFor("listening on 127.0.0.1:", 10);
    ASSERT_FALSE(listening.empty()) << "the room server did not start";
    r.address = "127.0.0.1:" + listening.substr(listening.find("127.0.0.1:") + 10);

    // Bob's run ends well before Ann's, so his report is written while she is still in the room.
    Child ann, bob;
    ASSERT_TRUE(r.Client(ann, "Ann", kStart + 14,
                         {"--autoplay", "create", "--mode", "TeamFight", "--map", "Farm", "--room-title", "Ride",
                          "--team", "A", "--script", (r.tmp.path / "ride.txt").string()}));
    ASSERT_FALSE(ann.WaitFor("JoinedRoom Ride", 30).empty()) << "Ann never made her room";
    ASSERT_TRUE(r.Client(bob, "Bob", kStart + 6, {"--autoplay", "join", "--room", "Ride", "--team", "B"}));
    EXPECT_EQ(bob.Wait(int(kStart) + 40), 0);
    EXPECT_EQ(ann.Wait(40), 0);

    const nlohmann::json a = r.Report("Ann"), b = r.Report("Bob");
    ASSERT_TRUE(a["ourPlayer"].is_object()) << a.dump(1);
    ASSERT_TRUE(b["ourPlayer"].is_object()) << b.dump(1);
    EXPECT_EQ(a["scene"], "Farm");
    EXPECT_EQ(b["room"], "Ride");
    // Ann rides: her report names the horse she is on.
    ASSERT_TRUE(a["ourPlayer"]["vehicle"].is_number()) << a["ourPlayer"].dump();
    const int view = a["ourPlayer"]["vehicle"];
    const Spot* spot = nullptr;
    for (const Spot& s : kHorses)
        if (s.view == view) spot = &s;
    ASSERT_NE(spot, nullptr) << "one of the horses before team A's spawns, not " << view;
    const nlohmann::json* mine = VehicleIn(a, view);
    const nlohmann::json* seen = VehicleIn(b, view);
    ASSERT_TRUE(mine && seen) << a["vehicles"].dump() << "\n" << b["vehicles"].dump();
    EXPECT_EQ((*mine)["kind"], "Horse");
    EXPECT_EQ((*seen)["kind"], "Horse");
    EXPECT_EQ((*mine)["driver"], a["ourPlayer"]["viewId"]);
    EXPECT_EQ((*seen)["driver"], a["ourPlayer"]["viewId"]) << "Bob sees Ann in the saddle";
    const auto& at = (*mine)["position"];
    EXPECT_GT(Flat(at, spot->x, spot->z), 30) << "ridden 30 m: " << at.dump();
    EXPECT_LT(Flat((*seen)["position"], at[0].get<double>(), at[2].get<double>()), 1.5)
        << "Ann's horse at " << at.dump() << ", Bob's copy at " << (*seen)["position"].dump();
    EXPECT_LT(std::abs((*seen)["position"][1].get<double>() - at[1].get<double>()), 0.5);
    // Ann's camera follows the horse.
    EXPECT_EQ(a["camera"]["view"], "Horse") << a["camera"].dump();
}

}  // namespace
