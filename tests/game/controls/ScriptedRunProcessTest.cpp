// The game client run headless with a script of touches: two seconds of walking forward on
// the joystick, then a look drag; its report shows where the character went and where it
// faces. A script it cannot read stops the run with the line at fault.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/XvfbRun.h"

namespace {

testsupport::GameRun Play(const std::string& name, const std::string& script, double seconds) {
    return testsupport::RunGame(GAME_PATH, name, {"--offline", "--map", "Farm", "--seconds", std::to_string(seconds)},
                                script);
}

// The general spawn points of the map, from its scene file: x, y, z and heading.
std::vector<std::array<float, 4>> SpawnPoints() {
    std::ifstream in(std::string(std::getenv("GAME_ASSETS")) + "/scenes/Farm.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    std::vector<std::array<float, 4>> out;
    for (const auto& o : scene["objects"])
        if (o.value("name", "") == "SpawnPoints")
            for (const auto& p : o["children"])
                out.push_back({p["position"][0], p["position"][1], p["position"][2], p["rotation"][1]});
    return out;
}

TEST(ScriptedRun, TheJoystickWalksAndALookDragTurns) {
    // Finger 0 on the joystick: half a radius up, then past the radius, held for two seconds.
    // Then finger 1 drags 100 pixels to the right on the look area: 25 degrees.
    const std::string script =
        "phone\n"
        "at 3.0 touch down 0 200 200\n"
        "at 3.1 touch move 0 200 255\n"
        "at 3.2 touch move 0 200 340\n"
        "at 5.2 touch up 0 200 340\n"
        "at 5.5 drag 1 700 450 800 450 0.5\n";
    testsupport::GameRun r = Play("walk", script, 7);
    ASSERT_EQ(r.rc, 0) << r.log;
    ASSERT_TRUE(r.report.is_object()) << r.log;
    const auto& me = r.report["ourPlayer"];
    ASSERT_TRUE(me.is_object()) << r.report.dump(2);
    // From the spawn point it stood on, straight ahead the way the point faces: 0.1 s at half
    // speed, 2 s at full; then the drag turns it 25 degrees from the point's heading.
    const float x = me["position"][0], z = me["position"][2], heading = me["heading"];
    const float expected = 0.1f * 0.5f * 5.0f + 2.0f * 5.0f;
    bool fromASpawnPoint = false;
    for (const auto& p : SpawnPoints()) {
        const float yaw = p[3] * 3.14159265f / 180;
        const float ex = p[0] + std::sin(yaw) * expected, ez = p[2] + std::cos(yaw) * expected;
        if (std::hypot(x - ex, z - ez) < 0.3f) {
            fromASpawnPoint = true;
            EXPECT_NEAR(std::remainder(heading - (p[3] + 25.0f), 360.0f), 0.0f, 0.01f) << me.dump();
        }
    }
    EXPECT_TRUE(fromASpawnPoint) << me.dump();
    EXPECT_TRUE(me["grounded"].get<bool>());
}

TEST(ScriptedRun, ABrokenScriptStopsTheRunWithItsLine) {
    testsupport::GameRun r = Play("broken", "phone\nat 1.0 touch down 0 200 200\nat soon touch up 0 200 200\n", 1);
    EXPECT_EQ(r.rc, 2);
    EXPECT_NE(r.log.find("run.script:3: \"soon\" is not a time in seconds"), std::string::npos) << r.log;
}

}  // namespace
