// Every catalogue map drawn by the game client under a virtual X server, through the desktop
// OpenGL context and through the OpenGL ES 3.0 one phones get: the first-person view from a
// team A spawn point. The run's report must show the map, the character facing into it and
// the first-person view; the picture must show sky over the middle of the view (open space,
// not a wall) and the map's own ground, which the other maps' ground checks must reject.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/XvfbRun.h"

namespace {

constexpr int W = 640, H = 360;

struct Rgb {
    int r, g, b;
};
using PixelTest = bool (*)(Rgb);
bool Sky(Rgb c) { return c.b > 150 && c.b >= c.r + 10 && c.b + 5 >= c.g; }
// What each map's team A stands on, seen lit: meadow, sand and sandstone, asphalt, paving.
bool Meadow(Rgb c) { return c.g > c.r + 10 && c.g > c.b + 25; }
bool Sand(Rgb c) { return c.r > 190 && c.g > 130 && c.r > c.b + 60 && c.g > c.b + 25; }
int Spread(Rgb c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
bool Asphalt(Rgb c) { return Spread(c) < 16 && c.r < 110 && c.r > 25; }
bool Paving(Rgb c) { return Spread(c) < 36 && c.r >= 110 && c.g >= 100 && c.g <= c.r; }

struct MapCase {
    const char* map;
    PixelTest ground;
};
const MapCase kMaps[] = {{"Farm", Meadow}, {"Dust2", Sand}, {"SmallTown", Asphalt}, {"House", Paving}};

using Shot = testsupport::GameRun;

Shot RunAndShoot(const std::string& map, bool gles) {
    std::vector<std::string> args = {"--offline", "--map", map, "--team", "A", "--frames", "200"};
    if (gles) args.push_back("--gles");
    const testsupport::XvfbScreen screen{W, H};
    return testsupport::RunGame(GAME_PATH, map + (gles ? "-gles" : "-gl"), args, "", &screen);
}

// The share of pixels in the box (fractions of the picture) that pass `test`.
double Share(const engine::Image& im, double x0, double y0, double x1, double y1, PixelTest test) {
    int n = 0, hit = 0;
    for (int y = static_cast<int>(y0 * im.height); y < static_cast<int>(y1 * im.height); y += 2)
        for (int x = static_cast<int>(x0 * im.width); x < static_cast<int>(x1 * im.width); x += 2) {
            const std::uint8_t* p = im.At(x, y);
            hit += test({p[0], p[1], p[2]}) ? 1 : 0;
            ++n;
        }
    return n ? static_cast<double>(hit) / n : 0;
}

// The ground under the crosshair's column, clear of the touch buttons on the right.
double GroundShare(const engine::Image& im, PixelTest test) { return Share(im, 0.25, 0.86, 0.58, 0.99, test); }

class MapPicture : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(MapPicture, SpawnViewLooksIntoTheMapOverItsOwnGround) {
    if (!testsupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const MapCase& c = kMaps[std::get<0>(GetParam())];
    Shot s = RunAndShoot(c.map, std::get<1>(GetParam()));
    ASSERT_EQ(s.rc, 0) << s.log;
    // What exists first: the map, and our character on team A, facing into the map.
    ASSERT_TRUE(s.report.is_object()) << s.log;
    EXPECT_EQ(s.report.value("scene", ""), c.map);
    EXPECT_EQ(s.report["camera"].value("view", ""), "FirstPerson") << s.report.dump();
    const auto& me = s.report["ourPlayer"];
    ASSERT_TRUE(me.is_object()) << "no character: " << s.report.dump();
    EXPECT_EQ(me.value("team", ""), "TeamA");
    const double x = me["position"][0], z = me["position"][2], yaw = me["heading"].get<double>() * M_PI / 180;
    EXPECT_GT(std::sin(yaw) * -x + std::cos(yaw) * -z, 0) << "the character faces out of the map";
    ASSERT_EQ(s.image.width, W);
    // Sky over the middle of the view: the spawn looks out into open space.
    EXPECT_GT(Share(s.image, 0.40, 0.04, 0.60, 0.40, Sky), 0.25);
    // The map's own ground underfoot, which no other map's check takes for its own.
    EXPECT_GT(GroundShare(s.image, c.ground), 0.5) << c.map;
    for (const MapCase& other : kMaps) {
        if (other.ground != c.ground) EXPECT_LT(GroundShare(s.image, other.ground), 0.2) << c.map << " as " << other.map;
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, MapPicture, ::testing::Combine(::testing::Range(0, 4), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(kMaps[std::get<0>(info.param)].map) +
                                    (std::get<1>(info.param) ? "OnGles" : "OnDesktopGl");
                         });

}  // namespace
