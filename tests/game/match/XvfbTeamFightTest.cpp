// A scripted team fight on Farm (team A against bots) drawn by the game client under a virtual X
// server, seed 16 on a new profile, four bots, frame 960 (16 s in), two shots fired into the ground in view at the
// start: the run's report first (the map, our character on team A with the pistol in hand, the
// bots, the first-person view, the controls' places, the kill feed's lines and the name tags with
// their places), then the picture: no near-black slab on the ground, the gun in hand at rest in
// the strip left of the buttons and over none of them, no edge of the joystick zone drawn across
// the view, a kill line along the top in the killer's and the victim's team colours, and a bot's
// name tag standing on his head. By then two bots have died (the feed's lines last 30 s) and our
// team mate Bot Cobra, respawned, walks into view. The checks must reject the gun held by the
// hand as before (the old pose put back in a copy of the assets), a black slab and the zone's old
// tint painted into the good picture, the kill line wiped from its slot, and the tag moved down to
// the bottom-left corner where it used to stand.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "support/XvfbRun.h"

namespace {

namespace fs = std::filesystem;
using testsupport::GameRun;
using nlohmann::json;

constexpr int W = 1280, H = 720;

struct Rgb {
    int r, g, b;
};
std::uint8_t* Pixel(engine::Image& im, int x, int y) { return &im.rgba[(static_cast<std::size_t>(y) * im.width + x) * 4]; }
Rgb At(const engine::Image& im, int x, int y) {
    const std::uint8_t* p = im.At(x, y);
    return {p[0], p[1], p[2]};
}
int Sum(Rgb c) { return c.r + c.g + c.b; }
// The guns' steel: near black and grey. Near black: what no ground of the map is, lit or in
// shadow (shaded grass keeps a channel above 70); the slabs were bullet holes stretched by the
// ground's scale, (26, 32, 22) over the grass.
bool Steel(Rgb c) { return c.r < 60 && c.g < 60 && c.b < 64 && std::abs(c.r - c.b) < 16; }
bool NearBlack(Rgb c) { return std::max({c.r, c.g, c.b}) <= 40; }

struct Box {
    int x0, y0, x1, y1;  // pixels from the top left, x1 and y1 excluded
};
int CountIn(const engine::Image& im, Box b, bool (*test)(Rgb), int step) {
    int n = 0;
    for (int y = std::max(b.y0, 0); y < std::min(b.y1, im.height); y += step)
        for (int x = std::max(b.x0, 0); x < std::min(b.x1, im.width); x += step) n += test(At(im, x, y)) ? 1 : 0;
    return n;
}

// A control's rectangle from the report's match screen (x, y, width, height from the top left).
bool ControlBox(const json& report, const std::string& path, Box& out) {
    for (const json& c : report["matchScreen"]["controls"])
        if (c.value("path", "") == path) {
            const auto& r = c["rect"];
            out = {int(r[0].get<double>()), int(r[1].get<double>()), int(r[0].get<double>() + r[2].get<double>()),
                   int(r[1].get<double>() + r[3].get<double>())};
            return true;
        }
    return false;
}

// The round buttons of the lower right that a gun held low on the right could cover.
const char* const kLowerButtons[] = {"NextWeaponButton", "ReloadButton", "SmokeButton", "GrenadeButton", "ShootButton",
                                     "JumpButton"};

struct Scene {
    const json& report;
    const engine::Image& image;
};
// One check: the empty text when it holds, else what is wrong.
struct PictureCheck {
    const char* name;
    std::function<std::string(const Scene&)> failure;
};

// The ground between the horizon and the hit-point bar, left of the gun.
std::string BlackSlab(const Scene& s) {
    const Box ground{0, int(H * 0.55), W / 2 - 50, int(H * 0.94)};
    const int black = CountIn(s.image, ground, NearBlack, 2);
    const int all = ((ground.x1 - ground.x0) / 2) * ((ground.y1 - ground.y0) / 2);
    return black * 200 > all * 3 ? std::to_string(black) + " near-black ground pixels of " + std::to_string(all) : "";
}

// The gun at rest in the strip between the crosshair and the nearest button, and none of it over a
// button (their black count badges aside).
std::string GunAtRest(const Scene& s) {
    Box next{};
    if (!ControlBox(s.report, "MainUI/PlayerControls/NextWeaponButton", next)) return "no next-weapon button in the report";
    const int inStrip = CountIn(s.image, {W / 2 - 40, int(H * 0.52), next.x0 - 4, int(H * 0.94)}, Steel, 4);
    if (inStrip < 500) return "no gun in the strip left of the buttons (" + std::to_string(inStrip) + " steel samples)";
    for (const char* name : kLowerButtons) {
        Box b{};
        if (!ControlBox(s.report, std::string("MainUI/PlayerControls/") + name, b)) continue;
        // The counters' badges sit on the buttons' upper right corners.
        const Box body{b.x0 + 6, b.y0 + 6, b.x1 - 30, b.y1 - 6};
        const int over = CountIn(s.image, body, Steel, 3);
        if (over > 12) return std::string("the gun over ") + name + " (" + std::to_string(over) + ")";
    }
    return "";
}

// The joystick zone catches touches only: no brightness step along its right and top edges. A
// tint steps there, in every row, and nowhere next to it; the view's own gradients step as much
// beside the edge as across it, and its edges cross it in a few rows only: so the step across,
// less the mean of those beside it, taken at the median row (the old tint gave 6 to 16).
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}
std::string JoystickSeam(const Scene& s) {
    Box zone{};
    if (!ControlBox(s.report, "MainUI/PlayerControls/JoystickArea", zone)) return "no joystick zone in the report";
    const int x = zone.x1, y = zone.y0;  // the first pixel outside on the right; the first inside on top
    std::vector<double> right, top;
    for (int r = zone.y0 + 20; r < zone.y1 - 20; ++r) {
        auto L = [&](int c) { return double(Sum(At(s.image, c, r))); };
        right.push_back((L(x - 2) - L(x + 1)) - ((L(x - 5) - L(x - 2)) + (L(x + 1) - L(x + 4))) / 2);
    }
    for (int c = 20; c < zone.x1 - 20; ++c) {
        auto L = [&](int r) { return double(Sum(At(s.image, c, r))); };
        top.push_back((L(y + 1) - L(y - 2)) - ((L(y - 2) - L(y - 5)) + (L(y + 4) - L(y + 1))) / 2);
    }
    const double r = Median(right), t = Median(top);
    if (r > 4 || t > 4)
        return "the zone's edge shows: " + std::to_string(r) + " brighter inside on the right, " + std::to_string(t) +
               " on top";
    return "";
}

// Our side's names are drawn blue, the other's red; the kill line's " killed " is white.
bool OurBlue(Rgb c) { return c.b > 190 && c.r < 110 && c.g > 80 && c.g < 170; }
bool EnemyRed(Rgb c) { return c.r > 190 && c.g < 110 && c.b < 110; }
bool White(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
Box BoxOf(const json& rect) {
    const double x = rect[0].get<double>(), y = rect[1].get<double>();
    return {int(x), int(y), int(x + rect[2].get<double>()), int(y + rect[3].get<double>())};
}

// The first shown kill line of the feed (a bot killed by another: one name of each side), along
// the top, its letters in the killer's and the victim's colours and the white word between.
std::string KillFeed(const Scene& s) {
    for (const json& line : s.report["combatHud"]["killFeed"]) {
        const std::string text = line.value("text", "");
        if (!line.value("shown", false) || text.find(" killed ") == std::string::npos || !line["rect"].is_array()) continue;
        const Box b = BoxOf(line["rect"]);
        if (b.y0 > H / 3) return "the kill line \"" + text + "\" is not along the top";
        const int blue = CountIn(s.image, b, OurBlue, 1), red = CountIn(s.image, b, EnemyRed, 1),
                  white = CountIn(s.image, b, White, 1);
        if (blue < 40 || red < 40 || white < 40)
            return "the line \"" + text + "\" is not drawn in its slot (" + std::to_string(blue) + " blue, " +
                   std::to_string(red) + " red, " + std::to_string(white) + " white)";
        return "";
    }
    return "no kill line shown in the report: " + s.report["combatHud"]["killFeed"].dump();
}

// A bot's shown tag whose head point lies in the view: the tag's rectangle stands on that point
// (centred over it, its foot on it) and holds his name and health line in his side's colour.
std::string TagOverABot(const Scene& s) {
    const json& bots = s.report["bots"];
    for (const json& m : s.report["combatHud"]["markers"]) {
        if (!m.value("shown", false) || !m["head"].is_array() || !m["rect"].is_array()) continue;
        const double hx = m["head"][0].get<double>(), hy = m["head"][1].get<double>(), depth = m["head"][2].get<double>();
        if (depth <= 0 || hx < 0 || hx >= W || hy < 0 || hy >= H) continue;
        const json* bot = nullptr;
        for (const json& b : bots)
            if (b.value("viewId", -1) == m.value("viewId", -2)) bot = &b;
        if (!bot) continue;
        const Box b = BoxOf(m["rect"]);
        if (std::abs((b.x0 + b.x1) / 2.0 - hx) > 3 || std::abs(b.y1 - hy) > 3)
            return "the tag of " + m.value("name", "") + " does not stand on his head: " + m.dump();
        const bool mate = bot->value("team", "") == s.report["ourPlayer"].value("team", "");
        const int coloured = CountIn(s.image, b, mate ? OurBlue : EnemyRed, 1);
        if (coloured < 150)
            return "the tag of " + m.value("name", "") + " is not drawn over his head (" + std::to_string(coloured) +
                   " pixels of his side's colour)";
        return "";
    }
    return "no bot's tag shown over a head in the view: " + s.report["combatHud"]["markers"].dump();
}

const PictureCheck kTeamFightChecks[] = {
    {"no black slab", BlackSlab},
    {"the gun in hand at rest", GunAtRest},
    {"no joystick seam", JoystickSeam},
    {"the kill feed", KillFeed},
    {"a tag over a bot's head", TagOverABot},
};

std::vector<std::string> Failures(const Scene& s) {
    std::vector<std::string> out;
    for (const PictureCheck& c : kTeamFightChecks)
        if (std::string f = c.failure(s); !f.empty()) out.push_back(std::string(c.name) + ": " + f);
    return out;
}
bool Fails(const std::vector<std::string>& failures, const std::string& check) {
    for (const std::string& f : failures)
        if (f.rfind(check + ":", 0) == 0) return true;
    return false;
}
std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : "; ") + s;
    return out;
}

// Turned to the east and a little down, two pistol shots into the ground ahead (the holes lie
// there, where a stretched one would cross the field), then level again, a little further right,
// so the holes lie left of the gun; from 3 s on the gun rests and the player stands and looks.
const char* const kScript =
    "phone\n"
    "at 0.8 drag 1 50% 50% 79% 44% 0.4\n"
    "at 1.6 touch down 0 1109 253\nat 1.7 touch up 0 1109 253\n"
    "at 2.1 touch down 0 1109 253\nat 2.2 touch up 0 1109 253\n"
    "at 2.6 drag 1 50% 44% 53.5% 50% 0.3\n";

// A seed for which, by frame 960, bots killed each other twice and our team mate stands in view.
GameRun FightOnFarm(const std::string& name, const std::string& assets = {}) {
    std::vector<std::string> args = {"--offline", "--map", "Farm", "--team", "A", "--bots", "4", "--seed", "16",
                                     "--frames", "960"};
    if (!assets.empty()) args.insert(args.end(), {"--assets", assets});
    const testsupport::XvfbScreen screen{W, H};
    return testsupport::RunGame(GAME_PATH, name, args, kScript, &screen);
}

// What exists and which camera is on, before any pixel is read.
void CheckReport(const GameRun& s) {
    ASSERT_EQ(s.rc, 0) << s.log;
    ASSERT_TRUE(s.report.is_object()) << s.log;
    EXPECT_EQ(s.report.value("scene", ""), "Farm");
    EXPECT_EQ(s.report["camera"].value("view", ""), "FirstPerson") << s.report["camera"].dump();
    const json& me = s.report["ourPlayer"];
    ASSERT_TRUE(me.is_object()) << "no character: " << s.report.dump();
    EXPECT_EQ(me.value("team", ""), "TeamA");
    EXPECT_EQ(me.value("gun", ""), "Pistol");
    EXPECT_EQ(me.value("ammo", 0), 10) << "the two shots into the ground";
    EXPECT_TRUE(me.value("gunActive", false));
    EXPECT_FALSE(me.value("reloading", true));
    ASSERT_TRUE(s.report["bots"].is_array());
    EXPECT_EQ(s.report["bots"].size(), 4u);
    ASSERT_TRUE(s.report["matchScreen"].value("mainUI", false)) << "the match screen is not up";
    // A bot killed by another, in the lives and in the feed, and a bot's tag with its head in view.
    std::vector<std::string> killLines;
    for (const json& b : s.report["bots"])
        for (const json& life : b["lives"])
            if (life["killer"].is_string()) killLines.push_back(life["killer"].get<std::string>() + " killed " + b.value("name", ""));
    ASSERT_FALSE(killLines.empty()) << "no bot died: " << s.report["bots"].dump();
    bool lineShown = false;
    for (const json& line : s.report["combatHud"]["killFeed"])
        lineShown = lineShown || (line.value("shown", false) &&
                                  std::find(killLines.begin(), killLines.end(), line.value("text", "")) != killLines.end());
    EXPECT_TRUE(lineShown) << s.report["combatHud"]["killFeed"].dump();
    bool tagInView = false;
    for (const json& m : s.report["combatHud"]["markers"])
        tagInView = tagInView || (m.value("shown", false) && m["head"].is_array() && m["head"][2].get<double>() > 0 &&
                                  m["head"][0].get<double>() > 0 && m["head"][0].get<double>() < W &&
                                  m["head"][1].get<double>() > 0 && m["head"][1].get<double>() < H);
    EXPECT_TRUE(tagInView) << s.report["combatHud"]["markers"].dump();
    ASSERT_EQ(s.image.width, W);
    ASSERT_EQ(s.image.height, H);
}

TEST(TeamFightPicture, FarmShowsNoSlabTheGunAtRestNoSeamTheKillFeedAndATagOverABot) {
    if (!testsupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    GameRun s = FightOnFarm("teamfight-farm");
    CheckReport(s);
    if (HasFatalFailure()) return;
    const std::vector<std::string> failed = Failures({s.report, s.image});
    EXPECT_TRUE(failed.empty()) << Joined(failed);

    // A slab as the stretched holes drew it, lying in the field ahead, must be seen.
    engine::Image slab = s.image;
    for (int y = 470; y < 490; ++y)
        for (int x = 120; x < 420; ++x) {
            std::uint8_t* p = Pixel(slab, x, y);
            p[0] = 26, p[1] = 32, p[2] = 22;
        }
    EXPECT_TRUE(Fails(Failures({s.report, slab}), "no black slab")) << "a painted slab passed";

    // The zone's old tint (white at 8 of 255) over its box must show as a seam.
    Box zone{};
    ASSERT_TRUE(ControlBox(s.report, "MainUI/PlayerControls/JoystickArea", zone));
    engine::Image tinted = s.image;
    for (int y = zone.y0; y < zone.y1; ++y)
        for (int x = zone.x0; x < zone.x1; ++x) {
            std::uint8_t* p = Pixel(tinted, x, y);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(p[c] + (255 - p[c]) * 8 / 255);
        }
    EXPECT_TRUE(Fails(Failures({s.report, tinted}), "no joystick seam")) << "the old tint passed";

    // Every kill line's slot wiped to its panel's colour: the feed must be missed.
    engine::Image wiped = s.image;
    for (const json& line : s.report["combatHud"]["killFeed"]) {
        if (!line["rect"].is_array()) continue;
        const Box b = BoxOf(line["rect"]);
        const Rgb panel = At(s.image, b.x1 - 3, b.y0 + 2);
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                std::uint8_t* p = Pixel(wiped, x, y);
                p[0] = std::uint8_t(panel.r), p[1] = std::uint8_t(panel.g), p[2] = std::uint8_t(panel.b);
            }
    }
    EXPECT_TRUE(Fails(Failures({s.report, wiped}), "the kill feed")) << "a feed with no line passed";

    // The tags drawn in the bottom-left corner as they were, the view behind them where they stood.
    engine::Image cornered = s.image;
    for (const json& m : s.report["combatHud"]["markers"]) {
        if (!m.value("shown", false) || !m["rect"].is_array()) continue;
        const Box b = BoxOf(m["rect"]);
        const int w = b.x1 - b.x0, h = b.y1 - b.y0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (b.x0 + x < 0 || b.x0 + x >= W || b.y0 + y < 0 || b.y0 + y >= H) continue;
                std::copy_n(Pixel(cornered, b.x0 + x, b.y0 + y), 3, Pixel(cornered, x, H - h + y));
                std::copy_n(Pixel(cornered, b.x0 + x, std::max(0, b.y0 - h) + y), 3, Pixel(cornered, b.x0 + x, b.y0 + y));
            }
    }
    EXPECT_TRUE(Fails(Failures({s.report, cornered}), "a tag over a bot's head")) << "a tag in the corner passed";
}

// The pistol held by the hand again (no pose of its own in the view): the same run must fail the
// gun check, and only it.
TEST(TeamFightPicture, TheGunHeldByTheHandAsBeforeIsRejected) {
    if (!testsupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const char* assets = std::getenv("GAME_ASSETS");
    ASSERT_TRUE(assets && *assets);
    testsupport::TempFolder copy("teamfight-assets");
    const fs::path root = copy.path / "assets";
    fs::copy(assets, root, fs::copy_options::recursive);
    const fs::path pistol = root / "templates" / "Guns" / "Pistol.json";
    json t = json::parse(std::ifstream(pistol));
    bool found = false;
    for (json& c : t["components"])
        if (c.contains("hasFpsViewPose")) {
            c["hasFpsViewPose"] = false;
            found = true;
        }
    ASSERT_TRUE(found) << "the pistol template has no first-person pose";
    std::ofstream(pistol) << t.dump(1);

    GameRun s = FightOnFarm("teamfight-farm-old-pose", root.string());
    CheckReport(s);
    if (HasFatalFailure()) return;
    const std::vector<std::string> failed = Failures({s.report, s.image});
    EXPECT_TRUE(Fails(failed, "the gun in hand at rest")) << Joined(failed);
    EXPECT_EQ(failed.size(), 1u) << Joined(failed);
}

}  // namespace
