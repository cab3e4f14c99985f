// A hand grenade's explosion drawn under a virtual X server with Mesa's software renderer: an
// offline match on Farm where our character throws at 1.5 s. The run's report is checked
// first (our character, one grenade fewer, the first-person view, the explosion and where the
// camera sees it), then the picture's pixels around that point; the same checks must reject
// the moment before the blast.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/XvfbRun.h"

namespace {

using testsupport::GameRun;

// Frame `frames` of the run as a picture, with its report. Frames have a set length, so frame
// N is the same moment on any machine.
GameRun RunAndShoot(const std::string& name, const std::string& script, int frames) {
    const testsupport::XvfbScreen screen{1280, 720};
    return testsupport::RunGame(GAME_PATH, "explosion_" + name,
                                {"--offline", "--map", "Farm", "--team", "A", "--frames", std::to_string(frames)},
                                script, &screen);
}

struct Rgb {
    int r, g, b;
};
Rgb At(const engine::Image& im, int x, int y) {
    const std::uint8_t* p = im.At(x, y);
    return {p[0], p[1], p[2]};
}
// Fire: glowing orange to yellow, brighter than the farm's red paint, roof tiles and hay.
bool Fire(Rgb c) { return c.r > 235 && c.g > 110 && c.g < 235 && c.b < 150 && c.r > c.b + 100; }

using Checks = std::vector<std::string>;

// Around where the camera sees the blast: a ball of fire; and not fire all over the view.
Checks BlastPixels(const engine::Image& im, int cx, int cy) {
    Checks failed;
    int near = 0, far = 0;
    for (int y = cy - 60; y <= cy + 60; y += 2)
        for (int x = cx - 60; x <= cx + 60; x += 2)
            if (x >= 0 && y >= 0 && x < im.width && y < im.height) near += Fire(At(im, x, y)) ? 1 : 0;
    for (int y = 0; y < im.height; y += 8)
        for (int x = 0; x < im.width; x += 8)
            if (std::abs(x - cx) > 150 || std::abs(y - cy) > 150) far += Fire(At(im, x, y)) ? 1 : 0;
    if (near < 400) failed.push_back("a ball of fire at the blast (" + std::to_string(near) + " pixels)");
    if (far > 150) failed.push_back("no fire all over the view (" + std::to_string(far) + ")");
    return failed;
}

std::string Joined(const Checks& c) {
    std::string out;
    for (const std::string& s : c) out += (out.empty() ? "" : ", ") + s;
    return out;
}

constexpr const char* kThrow = "at 1.5 press g 0.1\n";

TEST(ExplosionPicture, AThrownGrenadeBurstsInViewAsFireWhereTheReportPutsIt) {
    if (!testsupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // The grenade leaves the hand about 2.1 s in and goes off 2.6 s later; frame 290 is a
    // tenth of a second into the blast.
    GameRun s = RunAndShoot("blast", kThrow, 290);
    ASSERT_EQ(s.rc, 0) << s.log;
    ASSERT_TRUE(s.report.is_object()) << "no report\n" << s.log;
    EXPECT_EQ(s.report["scene"], "Farm");
    ASSERT_TRUE(s.report["ourPlayer"].is_object()) << s.report.dump(2);
    EXPECT_EQ(s.report["ourPlayer"]["grenades"], 2) << "three at the start, one thrown";
    EXPECT_EQ(s.report["camera"]["view"], "FirstPerson");
    const nlohmann::json& blasts = s.report["explosions"];
    ASSERT_EQ(blasts.size(), 1u) << s.report.dump(2);
    EXPECT_EQ(blasts[0]["name"], "Explosion");
    const auto& screen = blasts[0]["screen"];
    ASSERT_GT(screen[2].get<float>(), 0) << "in front of the camera";
    const int cx = static_cast<int>(screen[0].get<float>()), cy = static_cast<int>(screen[1].get<float>());
    ASSERT_TRUE(cx > 60 && cx < 1220 && cy > 60 && cy < 660) << "in view: " << cx << ", " << cy;
    ASSERT_EQ(s.image.width, 1280);
    ASSERT_EQ(s.image.height, 720);
    const Checks failed = BlastPixels(s.image, cx, cy);
    EXPECT_TRUE(failed.empty()) << "failed: " << Joined(failed);

    // A quarter of a second earlier the grenade lies there unexploded: the report has no
    // blast and the same pixels must not pass for one.
    GameRun before = RunAndShoot("before", kThrow, 275);
    ASSERT_EQ(before.rc, 0) << before.log;
    ASSERT_TRUE(before.report.is_object()) << before.log;
    EXPECT_TRUE(before.report["explosions"].empty()) << before.report.dump(2);
    EXPECT_FALSE(BlastPixels(before.image, cx, cy).empty()) << "the checks took the quiet moment for a blast";
}

}  // namespace
