// The real thing on the airfield (PolygonWar): roomserver on a free loopback port and two headless
// clients in a team fight. Ann (team A, who starts beside a helicopter) is played by a script of
// held keys: get in, lift 20 m, fly 50 m ahead, come down and land. Bob (team B) only watches.
// Both reports must show that helicopter where Ann landed it, within 1.5 m of each other, after a
// climb of 20 m. Then one offline client takes off in a plane: above 10 m and at most 45 m/s.
#include <algorithm>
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

nlohmann::json ReadReport(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// Game seconds: by 12 s the room is made, Bob is in and Ann stands in her helicopter's zone.
constexpr const char* kHeliScript =
    "at 12.0 press e 0.1\n"
    "at 13.0 press space 4.0\n"            // 5 m/s up: 20 m
    "at 17.5 press w 10.0\n"               // 5 m/s ahead: 50 m, due north
    "at 28.0 press left shift 5.0\n";      // down until the skids stop it
constexpr double kHeliSeconds = 36;

constexpr const char* kPlaneScript =
    "at 6.0 press e 0.1\n"
    "at 7.0 press space 2.0\n"             // the throttle lever all the way open
    "at 11.8 press s 0.8\n";               // pulled back at about 28 m/s
constexpr double kPlaneSeconds = 16;

struct Flights {
    TempFolder tmp{"aircraft-process"};
    const char* assets = std::getenv("GAME_ASSETS");

    bool Client(Child& c, const std::string& name, double seconds, std::vector<std::string> extra) {
        fs::create_directories(tmp.path / name);
        std::vector<std::string> args = {GAME_PATH, "--headless", "--assets", assets, "--profile",
                                         (tmp.path / name).string(), "--name", name, "--seconds",
                                         std::to_string(seconds), "--report", (tmp.path / (name + ".json")).string(),
                                         "--log", "info"};
        args.insert(args.end(), extra.begin(), extra.end());
        return c.Start(args);
    }
    std::string Script(const std::string& name, const char* text) {
        const fs::path p = tmp.path / (name + ".txt");
        std::ofstream(p) << text;
        return p.string();
    }
    nlohmann::json Report(const std::string& name) { return ReadReport(tmp.path / (name + ".json")); }
};

// The aircraft in a report with view `viewId`, or null.
nlohmann::json VehicleOf(const nlohmann::json& rep, int viewId) {
    for (const auto& v : rep["vehicles"])
        if (v["viewId"] == viewId) return v;
    return nullptr;
}

double Distance(const nlohmann::json& a, const nlohmann::json& b) {
    return std::hypot(a[0].get<double>() - b[0].get<double>(), a[1].get<double>() - b[1].get<double>(),
                      a[2].get<double>() - b[2].get<double>());
}

TEST(AircraftProcess, AnnFliesAHelicopterUpAndAcrossAndLandsItWhereBobSeesIt) {
    Flights r;
    ASSERT_TRUE(r.assets);
    Child server;
    ASSERT_TRUE(server.Start({ROOMSERVER_PATH, "--port", "0", "--log", "info"}));
    const std::string listening = server.WaitFor("listening on 127.0.0.1:", 10);
    ASSERT_FALSE(listening.empty()) << "the room server did not start";
    const std::string address = "127.0.0.1:" + listening.substr(listening.find("127.0.0.1:") + 10);

    Child ann, bob;
    ASSERT_TRUE(r.Client(ann, "Ann", kHeliSeconds,
                         {"--server", address, "--autoplay", "create", "--mode", "TeamFight", "--map", "PolygonWar",
                          "--room-title", "Sky", "--team", "A", "--script", r.Script("heli", kHeliScript)}));
    ASSERT_FALSE(ann.WaitFor("JoinedRoom Sky", 30).empty()) << "Ann never made her room";
    ASSERT_TRUE(r.Client(bob, "Bob", kHeliSeconds - 2,
                         {"--server", address, "--autoplay", "join", "--room", "Sky", "--team", "B"}));
    EXPECT_EQ(ann.Wait(int(kHeliSeconds) + 30), 0);
    EXPECT_EQ(bob.Wait(30), 0);

    const nlohmann::json a = r.Report("Ann");
    const nlohmann::json b = r.Report("Bob");
    ASSERT_TRUE(a["ourPlayer"].is_object()) << a.dump(1);
    ASSERT_TRUE(b["ourPlayer"].is_object()) << b.dump(1);
    EXPECT_EQ(a["scene"], "PolygonWar");
    EXPECT_EQ(b["room"], "Sky");
    // Ann is still in her helicopter: the one whose driver she is.
    nlohmann::json flown;
    for (const auto& v : a["vehicles"])
        if (v["driver"] == a["ourPlayer"]["viewId"]) flown = v;
    ASSERT_TRUE(flown.is_object()) << "Ann sits in no vehicle: " << a["vehicles"].dump();
    EXPECT_EQ(flown["kind"], "Heli");
    EXPECT_EQ(a["camera"]["view"], "Heli");
    const int view = flown["viewId"];
    ASSERT_TRUE(view >= 350 && view <= 352) << flown.dump();
    // Landed 50 m north of its pad (the pads lie on z = -62), after a climb of 20 m.
    const auto& at = flown["position"];
    EXPECT_NEAR(at[1].get<double>(), 0.02, 0.1) << flown.dump();
    EXPECT_NEAR(at[2].get<double>(), -62 + 50, 1.5) << flown.dump();
    EXPECT_NEAR(flown["highest"].get<double>(), 20, 0.6) << flown.dump();
    // Bob's copy: where Ann has it, and it was up there on his peer too.
    const nlohmann::json seen = VehicleOf(b, view);
    ASSERT_TRUE(seen.is_object()) << b["vehicles"].dump();
    EXPECT_LT(Distance(seen["position"], at), 1.5) << seen.dump() << " against " << flown.dump();
    EXPECT_NEAR(seen["highest"].get<double>(), flown["highest"].get<double>(), 1.5) << seen.dump();
    EXPECT_EQ(seen["driver"], a["ourPlayer"]["viewId"]) << "Bob sees Ann in it";
}

TEST(AircraftProcess, AScriptedPlaneTakesOffAboveTenMetresAndNoFasterThanFortyFive) {
    Flights r;
    ASSERT_TRUE(r.assets);
    Child pilot;
    ASSERT_TRUE(r.Client(pilot, "Pilot", kPlaneSeconds,
                         {"--offline", "--mode", "TeamFight", "--map", "PolygonWar", "--team", "B", "--script",
                          r.Script("plane", kPlaneScript)}));
    EXPECT_EQ(pilot.Wait(int(kPlaneSeconds) + 60), 0);
    const nlohmann::json rep = r.Report("Pilot");
    ASSERT_TRUE(rep["ourPlayer"].is_object()) << rep.dump(1);
    nlohmann::json flown;
    for (const auto& v : rep["vehicles"])
        if (v["driver"] == rep["ourPlayer"]["viewId"]) flown = v;
    ASSERT_TRUE(flown.is_object()) << rep["vehicles"].dump();
    EXPECT_EQ(flown["kind"], "Plane");
    EXPECT_EQ(rep["camera"]["view"], "Plane") << "the car camera chases it";
    EXPECT_GT(flown["position"][1].get<double>(), 10) << flown.dump();
    EXPECT_LE(flown["speed"].get<double>(), 45.001) << flown.dump();
    EXPECT_GT(flown["speed"].get<double>(), 30) << "flying, not hanging: " << flown.dump();
    EXPECT_EQ(flown["throttle"], 1.0);
}

}  // namespace
