// The farm's minimap drawn by the game itself under a virtual X server, while our character
// rides a horse: the run's report first (the minimap camera on, following our character, its
// place on the screen; the horse camera in charge), then the pixels of that place (the frame's
// edges, our dot at its middle, the ground seen from above). The same checks must reject a
// run on Dust2, which has no minimap.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/XvfbRun.h"

namespace {

using Shot = testsupport::GameRun;

struct Place {
    int x0, y0, x1, y1;  // pixels from the top-left
};
Place PlaceOf(const nlohmann::json& rect, const engine::Image& im) {
    const float x = rect[0], y = rect[1], w = rect[2], h = rect[3];
    return {int(x * im.width), int((1 - y - h) * im.height), int((x + w) * im.width), int((1 - y) * im.height)};
}
template <class F> int Count(const engine::Image& im, int x0, int y0, int x1, int y1, F test) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(im.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(im.width, x1); ++x) n += test(im.At(x, y)) ? 1 : 0;
    return n;
}
bool Yellow(const std::uint8_t* p) { return p[0] > 200 && p[1] > 170 && p[2] < 110; }
bool Edge(const std::uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] < 70; }  // the frame, a little see-through
bool Sky(const std::uint8_t* p) { return p[2] > 150 && p[2] > p[0] + 50; }

// What the pixels of a minimap's place must show; empty when they show it.
std::string PixelChecks(const engine::Image& im, const Place& m) {
    std::string failed;
    const int cx = (m.x0 + m.x1) / 2, cy = (m.y0 + m.y1) / 2, w = m.x1 - m.x0, h = m.y1 - m.y0;
    if (Count(im, cx - 12, cy - 12, cx + 12, cy + 12, Yellow) < 80) failed += "no dot at the middle; ";
    if (Count(im, m.x0, m.y0 - 4, m.x1, m.y0 + 1, Edge) < w * 2) failed += "no top edge; ";
    if (Count(im, m.x1 - 1, m.y0, m.x1 + 4, m.y1, Edge) < h * 2) failed += "no right edge; ";
    if (Count(im, m.x0 + 4, m.y0 + 4, m.x1 - 4, m.y1 - 4, Sky) > w * h / 10) failed += "sky, not the ground; ";
    return failed;
}

Shot Shoot(const std::string& name, const std::string& map, const std::string& script, int frame) {
    const testsupport::XvfbScreen screen{1280, 720};
    return testsupport::RunGame(GAME_PATH, name,
                                {"--offline", "--map", map, "--team", "A", "--frames", std::to_string(frame)}, script,
                                &screen);
}

TEST(MiniMapPictures, TheFarmsMinimapShowsTheGroundAroundOurRiderAndDust2HasNone) {
    if (!testsupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // From team A's spawn to the left into the horse's zone, on, and a gallop north.
    const Shot ride = Shoot("minimap_farm", "Farm", "at 2.0 press a 0.8\nat 3.2 press e 0.1\nat 4.0 press w 3.0\n", 330);
    ASSERT_EQ(ride.rc, 0) << ride.log;
    const nlohmann::json& r = ride.report;
    ASSERT_TRUE(r["ourPlayer"].is_object()) << ride.log;
    EXPECT_TRUE(r["ourPlayer"]["vehicle"].is_number()) << "riding";
    EXPECT_EQ(r["camera"].value("view", ""), "Horse") << r["camera"].dump();
    const auto& mm = r["miniMap"];
    ASSERT_TRUE(mm.is_object()) << r.dump();
    EXPECT_TRUE(mm.value("on", false));
    EXPECT_EQ(mm["target"], r["ourPlayer"]["viewId"]) << "following our character";
    const auto& at = r["ourPlayer"]["position"];
    EXPECT_NEAR(mm["position"][0].get<double>(), at[0].get<double>(), 0.05);
    EXPECT_NEAR(mm["position"][2].get<double>(), at[2].get<double>(), 0.05);
    EXPECT_NEAR(mm["position"][1].get<double>() - at[1].get<double>(), mm["height"].get<double>(), 0.05);
    ASSERT_TRUE(mm["rect"].is_array() && mm["rect"].size() == 4u);
    ASSERT_EQ(ride.image.width, 1280) << ride.log;
    const Place place = PlaceOf(mm["rect"], ride.image);
    EXPECT_EQ(PixelChecks(ride.image, place), "");

    // Rejected: Dust2 has no minimap; the same place of its picture shows none.
    const Shot dust = Shoot("minimap_dust2", "Dust2", "", 120);
    ASSERT_EQ(dust.rc, 0) << dust.log;
    EXPECT_TRUE(dust.report["miniMap"].is_null()) << dust.report["miniMap"].dump();
    ASSERT_EQ(dust.image.width, 1280) << dust.log;
    const std::string rejected = PixelChecks(dust.image, place);
    EXPECT_NE(rejected.find("no dot at the middle"), std::string::npos) << rejected;
    EXPECT_NE(rejected.find("no top edge"), std::string::npos) << rejected;
}

}  // namespace
