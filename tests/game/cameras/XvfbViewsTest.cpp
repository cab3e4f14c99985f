// The game client drawn under a virtual X server with Mesa's software renderer: scripted
// offline matches seen in the first-person view, from behind the shoulder after the view key,
// and, before any team is chosen, from the scene's overview camera. Each case checks the run's
// report (our character, the live view) first, then the picture's pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/XvfbRun.h"

namespace {

using testsupport::GameRun;

// Frame `frames` of an offline match on Farm as a PNG, and the run's report. Its frames have a
// set length, so frame N is the same moment anywhere.
GameRun RunAndShoot(const std::string& name, const std::string& team, const std::string& script, int frames) {
    const testsupport::XvfbScreen screen{1280, 720};
    return testsupport::RunGame(GAME_PATH, name,
                                {"--offline", "--map", "Farm", "--team", team, "--frames", std::to_string(frames)},
                                script, &screen);
}

struct Rgb {
    int r, g, b;
};
Rgb At(const engine::Image& im, int x, int yFromTop) {
    const std::uint8_t* p = im.At(x, yFromTop);
    return {p[0], p[1], p[2]};
}
bool Sky(Rgb c) { return c.b > 170 && c.b > c.r + 40 && c.g > 140; }
bool Grass(Rgb c) { return c.g > c.r + 15 && c.g > c.b + 25; }
// The character's skin (head, arms) seen lit: warm and bright.
bool Skin(Rgb c) { return c.r > 170 && c.g > 120 && c.b > 90 && c.r > c.b + 40; }

int CountIn(const engine::Image& im, int x0, int y0, int x1, int y1, bool (*test)(Rgb)) {
    int n = 0;
    for (int y = y0; y < y1; y += 4)
        for (int x = x0; x < x1; x += 4) n += test(At(im, x, y)) ? 1 : 0;
    return n;
}

using Checks = std::vector<std::string>;  // the checks that failed

// From the eyes: the horizon level across the middle, sky down to just above it, grass below,
// and none of the character's own body in view. The overview camera looks down on the map.
Checks FirstPersonPixels(const engine::Image& im) {
    Checks failed;
    if (CountIn(im, 440, 20, 1000, 120, Sky) <= 300) failed.push_back("sky at the top");
    if (CountIn(im, 440, 150, 1000, 280, Sky) <= 2000) failed.push_back("sky down to the horizon");
    if (CountIn(im, 440, 560, 760, 700, Grass) <= 150) failed.push_back("grass below");
    if (CountIn(im, 420, 200, 860, 720, Skin) != 0) failed.push_back("no skin in view");
    return failed;
}

// From behind the shoulder: the character left of the crosshair, its head and arms in view,
// the map beyond on the right.
Checks ThirdPersonPixels(const engine::Image& im) {
    Checks failed;
    if (CountIn(im, 440, 20, 1000, 120, Sky) <= 300) failed.push_back("sky at the top");
    if (CountIn(im, 280, 200, 640, 720, Skin) <= 40) failed.push_back("skin left of the crosshair");
    if (CountIn(im, 760, 200, 1000, 720, Skin) != 0) failed.push_back("no skin right of it");
    if (CountIn(im, 700, 380, 1000, 560, Grass) <= 100) failed.push_back("grass beyond");
    return failed;
}

std::string Joined(const Checks& c) {
    std::string out;
    for (const std::string& s : c) out += (out.empty() ? "" : ", ") + s;
    return out;
}

struct ViewCase {
    const char* name;
    const char* team;    // --team
    const char* script;
    int frame;           // the frame pictured: frame / 60 seconds into the run
    bool ourCharacter;   // the report must list our character
    const char* view;    // the report's live view
    Checks (*pixels)(const engine::Image&);
    bool pixelsHold;     // false: a case that the checks must reject
};

const ViewCase Cases[] = {
    {"first-person", "A", "# the default view\n", 200, true, "FirstPerson", FirstPersonPixels, true},
    {"third-person", "A", "at 2.5 press c 0.1\n", 240, true, "ThirdPerson", ThirdPersonPixels, true},
    // A team fight with no team chosen has no character: the overview must not pass for the eyes.
    {"no-team-yet", "choose", "# the default view\n", 200, false, "Overview", FirstPersonPixels, false},
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class MatchViews : public testing::TestWithParam<ViewCase> {};

TEST_P(MatchViews, ReportThenPicture) {
    if (!testsupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const ViewCase& c = GetParam();
    GameRun s = RunAndShoot(c.name, c.team, c.script, c.frame);
    ASSERT_EQ(s.rc, 0) << s.log;
    ASSERT_TRUE(s.report.is_object()) << "no report\n" << s.log;
    EXPECT_EQ(s.report["scene"], "Farm");
    EXPECT_EQ(!s.report["ourPlayer"].is_null(), c.ourCharacter) << s.report.dump(2);
    if (c.ourCharacter) EXPECT_EQ(s.report["ourPlayer"]["team"], "TeamA");
    ASSERT_TRUE(s.report["camera"].is_object()) << s.report.dump(2);
    EXPECT_EQ(s.report["camera"]["view"], c.view);
    ASSERT_EQ(s.image.width, 1280);
    ASSERT_EQ(s.image.height, 720);
    const Checks failed = c.pixels(s.image);
    if (c.pixelsHold) EXPECT_TRUE(failed.empty()) << "failed: " << Joined(failed);
    else EXPECT_FALSE(failed.empty()) << "the checks took this picture for the view they test";
}

INSTANTIATE_TEST_SUITE_P(Farm, MatchViews, testing::ValuesIn(Cases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == '-') ch = '_';
    return n;
});

}  // namespace
