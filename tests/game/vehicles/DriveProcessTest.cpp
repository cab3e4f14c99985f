// The real thing: roomserver on a free loopback port and two headless clients in a team fight
// on BigParking. Ann (team A, the room's master) is played by a script of held keys: from her
// spawn a metre north into the zone of the car waiting on the aisle, E, W held until the car has
// gone some 40 m up the aisle, then the hand-brake. Bob (team B) stands by the mall. Bob's report,
// written while Ann still sits in the stopped car, must show it where Ann's does and Ann at its
// wheel; in the second run Ann presses E again once stopped, and both show her on foot and the
// car without a driver.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

constexpr int kCar = 301;                   // BigParking's first car, at (0, -47) facing north
constexpr double kAnnSeconds = 34, kBobSeconds = 26;  // Bob ends (near Ann's 28 s) well before Ann

// Game seconds of Ann's: the room is made and Bob in it by 10 s.
std::string Script(bool leave) {
    std::string s = "at 10 press w 1.0\n"    // into the car's zone
                    "at 11.5 press e 0.1\n"  // in
                    "at 12.5 press w 2.5\n"  // up the aisle
                    "at 15.0 press space 6\n";
    if (leave) s += "at 19 press e 0.1\n";  // out, once stopped
    return s;
}

nlohmann::json ReadReport(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

const nlohmann::json* CarIn(const nlohmann::json& report) {
    if (!report["vehicles"].is_array()) return nullptr;
    for (const auto& v : report["vehicles"])
        if (v["viewId"] == kCar) return &v;
    return nullptr;
}

double Distance(const nlohmann::json& a, const nlohmann::json& b) {
    return std::hypot(a[0].get<double>() - b[0].get<double>(), a[1].get<double>() - b[1].get<double>(),
                      a[2].get<double>() - b[2].get<double>());
}

struct DriveRun {
    TempFolder tmp{"drive-process"};
    nlohmann::json ann, bob;

    void Play(bool leave) {
        const char* assets = std::getenv("GAME_ASSETS");
        ASSERT_TRUE(assets);
        std::ofstream(tmp.path / "drive.txt") << Script(leave);
        Child server;
        ASSERT_TRUE(server.Start({ROOMSERVER_PATH, "--port", "0", "--log", "info"}));
        const std::string listening = server.WaitFor("listening on 127.0.0.1:", 10);
        ASSERT_FALSE(listening.empty()) << "the room server did not start";
        const std::string address = "127.0.0.1:" + listening.substr(listening.find("127.0.0.1:") + 10);
        auto client = [&](Child& c, const std::string& name, double seconds, std::vector<std::string> extra) {
            fs::create_directories(tmp.path / name);
            std::vector<std::string> args = {GAME_PATH, "--headless", "--assets", assets, "--profile",
                                             (tmp.path / name).string(), "--server", address, "--name", name,
                                             "--seconds", std::to_string(seconds), "--report",
                                             (tmp.path / (name + ".json")).string(), "--log", "info"};
            args.insert(args.end(), extra.begin(), extra.end());
            return c.Start(args);
        };
        Child a, b;
        ASSERT_TRUE(client(a, "Ann", kAnnSeconds,
                           {"--autoplay", "create", "--mode", "TeamFight", "--map", "BigParking", "--room-title", "Cars",
                            "--team", "A", "--script", (tmp.path / "drive.txt").string()}));
        ASSERT_FALSE(a.WaitFor("JoinedRoom Cars", 30).empty()) << "Ann never made her room";
        ASSERT_TRUE(client(b, "Bob", kBobSeconds, {"--autoplay", "join", "--room", "Cars", "--team", "B"}));
        EXPECT_EQ(a.Wait(int(kAnnSeconds) + 60), 0) << a.All();
        EXPECT_EQ(b.Wait(30), 0) << b.All();
        ann = ReadReport(tmp.path / "Ann.json");
        bob = ReadReport(tmp.path / "Bob.json");
        ASSERT_TRUE(ann["ourPlayer"].is_object()) << ann.dump(1);
        ASSERT_TRUE(bob["ourPlayer"].is_object()) << bob.dump(1);
        EXPECT_EQ(ann["scene"], "BigParking");
        EXPECT_EQ(bob["room"], "Cars");
    }
    // Ann's character as Bob's peer has it.
    const nlohmann::json* AnnOnBob() const {
        for (const auto& o : bob["otherPlayers"])
            if (o["viewId"] == ann["ourPlayer"]["viewId"]) return &o;
        return nullptr;
    }
};

TEST(DriveProcess, AnnDrivesFortyMetresAndBobSeesTheCarThereWithHerAtTheWheel) {
    DriveRun r;
    r.Play(false);
    if (HasFatalFailure()) return;
    const nlohmann::json* onAnn = CarIn(r.ann);
    const nlohmann::json* onBob = CarIn(r.bob);
    ASSERT_TRUE(onAnn && onBob) << r.ann["vehicles"].dump() << r.bob["vehicles"].dump();
    const double moved = Distance((*onAnn)["position"], nlohmann::json{0, (*onAnn)["position"][1], -47});
    EXPECT_GT(moved, 40) << (*onAnn).dump();
    EXPECT_LT(moved, 60) << "up the aisle, short of the mall: " << (*onAnn).dump();
    EXPECT_LT((*onAnn)["speed"].get<double>(), 0.2) << "stopped";
    EXPECT_LT(Distance((*onAnn)["position"], (*onBob)["position"]), 1.0) << onAnn->dump() << " / " << onBob->dump();
    const int annView = r.ann["ourPlayer"]["viewId"];
    EXPECT_EQ(r.ann["ourPlayer"]["vehicle"], kCar);
    EXPECT_EQ((*onAnn)["driver"], annView);
    EXPECT_EQ((*onBob)["driver"], annView) << "Bob sees Ann driving";
    const nlohmann::json* annOnBob = r.AnnOnBob();
    ASSERT_TRUE(annOnBob) << r.bob["otherPlayers"].dump();
    EXPECT_EQ((*annOnBob)["vehicle"], kCar);
    EXPECT_EQ(r.bob["ourPlayer"]["vehicle"], nullptr);
    // Each ground vehicle's kind, and its template: the tank is a car by kind, a tank by template.
    std::map<int, std::pair<std::string, std::string>> seen;
    for (const auto& v : r.bob["vehicles"])
        if (v.contains("template")) seen[v["viewId"].get<int>()] = {v["kind"], v["template"]};
    using Kind = std::pair<std::string, std::string>;
    EXPECT_EQ(seen[301], (Kind{"Car", "Car1"}));
    EXPECT_EQ(seen[302], (Kind{"Moto", "Moto1"}));
    EXPECT_EQ(seen[303], (Kind{"Car", "Tank1"}));
    EXPECT_EQ(seen[308], (Kind{"Car", "Tank1"}));
}

TEST(DriveProcess, PressingEAgainPutsAnnOnFootOnBothAndLeavesTheCarWithoutADriver) {
    DriveRun r;
    r.Play(true);
    if (HasFatalFailure()) return;
    const nlohmann::json* onAnn = CarIn(r.ann);
    const nlohmann::json* onBob = CarIn(r.bob);
    ASSERT_TRUE(onAnn && onBob);
    EXPECT_GT(Distance((*onAnn)["position"], nlohmann::json{0, (*onAnn)["position"][1], -47}), 40);
    EXPECT_LT(Distance((*onAnn)["position"], (*onBob)["position"]), 1.0);
    EXPECT_EQ(r.ann["ourPlayer"]["vehicle"], nullptr);
    EXPECT_EQ((*onAnn)["driver"], nullptr);
    EXPECT_EQ((*onBob)["driver"], nullptr);
    const nlohmann::json* annOnBob = r.AnnOnBob();
    ASSERT_TRUE(annOnBob) << r.bob["otherPlayers"].dump();
    EXPECT_EQ((*annOnBob)["vehicle"], nullptr) << "on foot on Bob's peer too";
    // She stands by the car, where she got out.
    EXPECT_LT(Distance(r.ann["ourPlayer"]["position"], (*onAnn)["position"]), 3.0);
}

}  // namespace
