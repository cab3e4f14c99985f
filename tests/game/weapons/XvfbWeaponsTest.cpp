// The gun in the first-person view and a shot, drawn under a virtual X server: a scripted
// offline match on Farm, pictured a few frames after the fire button went down. The run's
// report (our gun, its magazine, the live view) is checked first, then the pixels: the gun
// in hand right of the crosshair and clear of the buttons, the muzzle flash at its barrel. The
// same view without a shot must fail the flash check, and only that one: the gun shows at rest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/XvfbRun.h"

namespace {

using testsupport::GameRun;

// Frame `frames` of an offline match on Farm (frames of a set length: frame N is the same
// moment anywhere) with its report.
GameRun RunAndShoot(const std::string& name, const std::string& script, int frames) {
    const testsupport::XvfbScreen screen{1280, 720};
    return testsupport::RunGame(GAME_PATH, "weapons_" + name,
                                {"--offline", "--map", "Farm", "--team", "A", "--frames", std::to_string(frames)},
                                script, &screen);
}

struct Rgb {
    int r, g, b;
};
Rgb At(const engine::Image& im, int x, int yFromTop) {
    const std::uint8_t* p = im.At(x, yFromTop);
    return {p[0], p[1], p[2]};
}
// The guns' steel: near black and grey.
bool Steel(Rgb c) { return c.r < 60 && c.g < 60 && c.b < 64 && std::abs(c.r - c.b) < 16; }
// The flash: hot orange to yellow.
bool Flash(Rgb c) { return c.r > 220 && c.g > 110 && c.b < 110 && c.r > c.g + 20; }

int CountIn(const engine::Image& im, int x0, int y0, int x1, int y1, bool (*test)(Rgb), int step) {
    int n = 0;
    for (int y = y0; y < y1; y += step)
        for (int x = x0; x < x1; x += step) n += test(At(im, x, y)) ? 1 : 0;
    return n;
}

using Checks = std::vector<std::string>;

// The gun sits right of and below the crosshair, in the strip left of the buttons, at rest as
// while it fires; the flash sits at its barrel, by the crosshair. Nothing of the gun lies over
// the buttons on the right or on the left of the view; the grass further down has no flash.
Checks GunAndShot(const engine::Image& im) {
    Checks failed;
    const int gun = CountIn(im, 600, 380, 780, 660, Steel, 4);
    if (gun < 600) failed.push_back("the gun left of the buttons (" + std::to_string(gun) + ")");
    // The column of buttons next to the gun (the counters' black badges further right aside).
    if (CountIn(im, 785, 430, 965, 720, Steel, 4) > 20) failed.push_back("nothing of the gun over the buttons");
    if (CountIn(im, 0, 430, 480, 720, Steel, 4) > 40) failed.push_back("no gun on the left");
    const int flash = CountIn(im, 540, 330, 680, 480, Flash, 2);
    if (flash < 60) failed.push_back("the muzzle flash at the barrel (" + std::to_string(flash) + ")");
    if (CountIn(im, 300, 560, 560, 720, Flash, 2) > 0) failed.push_back("no flash away from it");
    return failed;
}

std::string Joined(const Checks& c) {
    std::string out;
    for (const std::string& s : c) out += (out.empty() ? "" : ", ") + s;
    return out;
}

struct ShotCase {
    const char* name;
    const char* script;
    int frame;
    int ammo;          // the report's magazine
    bool pixelsHold;   // false: the checks must reject it
};

const ShotCase Cases[] = {
    // The fire button goes down at 3 s; frame 183 is two frames after the pistol's shot.
    {"pistol-shot", "at 3.0 mouse down 640 360\nat 3.6 mouse up 640 360\n", 183, 11, true},
    // The same view with no shot: no flash, the gun still in hand.
    {"pistol-no-shot", "# no shot\n", 183, 12, false},
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class WeaponPictures : public testing::TestWithParam<ShotCase> {};

TEST_P(WeaponPictures, ReportThenPicture) {
    if (!testsupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const ShotCase& c = GetParam();
    GameRun s = RunAndShoot(c.name, c.script, c.frame);
    ASSERT_EQ(s.rc, 0) << s.log;
    ASSERT_TRUE(s.report.is_object()) << "no report\n" << s.log;
    ASSERT_TRUE(s.report["ourPlayer"].is_object()) << s.report.dump(2);
    EXPECT_EQ(s.report["ourPlayer"]["gun"], "Pistol");
    EXPECT_EQ(s.report["ourPlayer"]["gunActive"], true);
    EXPECT_EQ(s.report["ourPlayer"]["ammo"], c.ammo);
    EXPECT_EQ(s.report["camera"]["view"], "FirstPerson");
    ASSERT_EQ(s.image.width, 1280);
    ASSERT_EQ(s.image.height, 720);
    const Checks failed = GunAndShot(s.image);
    if (c.pixelsHold) {
        EXPECT_TRUE(failed.empty()) << "failed: " << Joined(failed);
    } else {
        EXPECT_FALSE(failed.empty()) << "the checks took a picture without a shot for one";
        const std::string all = Joined(failed);
        EXPECT_NE(all.find("flash at the barrel"), std::string::npos) << all;
        EXPECT_EQ(all.find("the gun left of the buttons"), std::string::npos) << "the gun shows at rest: " << all;
    }
}

INSTANTIATE_TEST_SUITE_P(Farm, WeaponPictures, testing::ValuesIn(Cases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == '-') ch = '_';
    return n;
});

}  // namespace
