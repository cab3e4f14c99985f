// The match screen drawn under a virtual X server at a desktop window's, a phone's and a
// tablet's size: the team panel before a team is chosen, and the play interface once our
// character is on the map. Each run's report is checked first (what is shown, every control
// inside the screen and clear of the others, text large enough to read), then the pixels where
// the report says the controls are; each screen's checks must reject the other's picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/XvfbRun.h"

namespace {

using Shot = testsupport::GameRun;

Shot RunAndShoot(const std::string& name, int width, int height, const std::string& team, bool phone, int frame) {
    const testsupport::XvfbScreen screen{width, height};
    return testsupport::RunGame(GAME_PATH, name,
                                {"--offline", "--map", "Farm", "--team", team, "--frames", std::to_string(frame)},
                                phone ? "phone\n" : "# a desktop\n", &screen);
}

struct Box {
    float x = 0, y = 0, w = 0, h = 0;  // pixels from the top-left
    // By more than a pixel: boxes that meet at an edge come out a rounding apart.
    bool Overlaps(const Box& o) const {
        return x + 1 < o.x + o.w && o.x + 1 < x + w && y + 1 < o.y + o.h && o.y + 1 < y + h;
    }
};
Box BoxOf(const nlohmann::json& entry) {
    const auto& r = entry["rect"];
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}
const nlohmann::json* Entry(const nlohmann::json& list, const std::string& path) {
    for (const auto& e : list)
        if (e.value("path", "") == path) return &e;
    return nullptr;
}
bool EndsWith(const std::string& s, const std::string& tail) { return s.size() >= tail.size() && s.ends_with(tail); }

using Checks = std::vector<std::string>;

// What the report says of the controls and labels, at any screen size.
Checks LayoutChecks(const nlohmann::json& screen, int width, int height) {
    Checks failed;
    std::vector<std::pair<std::string, Box>> controls;
    for (const auto& c : screen["controls"]) {
        const std::string path = c.value("path", "");
        // The look and joystick areas are the free screen itself, under the controls.
        if (EndsWith(path, "Area")) continue;
        controls.emplace_back(path, BoxOf(c));
    }
    std::vector<std::pair<std::string, Box>> labels;
    for (const auto& t : screen["texts"]) {
        const Box b = BoxOf(t);
        const std::string path = t.value("path", "");
        if (t.value("pixelSize", 0.0f) < 14) failed.push_back("too small to read: " + path);
        if (b.x < 0 || b.y < 0 || b.x + b.w > width + 0.5f || b.y + b.h > height + 0.5f)
            failed.push_back("label off the screen: " + path);
        labels.emplace_back(path, b);
    }
    // A label stays clear of the other labels and of every control but its own.
    auto inside = [](const std::string& path, const std::string& parent) { return path.starts_with(parent + "/"); };
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (const auto& [path, box] : controls)
            if (!inside(labels[i].first, path) && labels[i].second.Overlaps(box))
                failed.push_back(labels[i].first + " overlaps " + path);
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            if (labels[i].second.Overlaps(labels[j].second))
                failed.push_back(labels[i].first + " overlaps " + labels[j].first);
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Box& b = controls[i].second;
        if (b.x < 0 || b.y < 0 || b.x + b.w > width + 0.5f || b.y + b.h > height + 0.5f)
            failed.push_back("off the screen: " + controls[i].first);
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            if (b.Overlaps(controls[j].second)) failed.push_back(controls[i].first + " overlaps " + controls[j].first);
    }
    return failed;
}

struct Rgb {
    int r, g, b;
};
Rgb At(const engine::Image& im, int x, int y) {
    const std::uint8_t* p = im.At(x, y);
    return {p[0], p[1], p[2]};
}
// Share of sampled points of a part of a control (fractions of its box) passing `test`.
float Share(const engine::Image& im, const Box& b, float fx0, float fx1, bool (*test)(Rgb)) {
    int n = 0, yes = 0;
    for (float fy = 0.3f; fy <= 0.7f; fy += 0.1f)
        for (float fx = fx0; fx <= fx1; fx += 0.02f) {
            const int x = static_cast<int>(b.x + fx * b.w), y = static_cast<int>(b.y + fy * b.h);
            if (x < 0 || y < 0 || x >= im.width || y >= im.height) continue;
            ++n;
            yes += test(At(im, x, y)) ? 1 : 0;
        }
    return n ? float(yes) / float(n) : 0.0f;
}
bool Green(Rgb c) { return c.g > c.r + 40 && c.g > c.b + 20; }
bool Red(Rgb c) { return c.r > c.g + 50 && c.r > c.b + 40; }
bool Blue(Rgb c) { return c.b > c.r + 40 && c.b > 120; }

// A control's box from the report, or none.
bool Find(const nlohmann::json& screen, const std::string& path, Box& out) {
    const nlohmann::json* e = Entry(screen["controls"], path);
    if (!e) return false;
    out = BoxOf(*e);
    return true;
}

// Buttons of a screen in their colours where the report has them: each sampled across
// `fx0`..`fx1` of its box.
struct ButtonColour {
    const char* path;
    float fx0, fx1;
    bool (*test)(Rgb);
    const char* check;
};
Checks ButtonPixels(const engine::Image& im, const nlohmann::json& screen, std::initializer_list<ButtonColour> buttons,
                    const char* missing) {
    std::vector<Box> boxes;
    for (const ButtonColour& b : buttons)
        if (!Find(screen, b.path, boxes.emplace_back())) return {missing};
    Checks failed;
    std::size_t i = 0;
    for (const ButtonColour& b : buttons)
        if (Share(im, boxes[i++], b.fx0, b.fx1, b.test) < 0.9f) failed.push_back(b.check);
    return failed;
}

// The team panel: the join buttons in their teams' colours.
Checks PanelPixels(const engine::Image& im, const nlohmann::json& screen) {
    return ButtonPixels(im, screen,
                        {{"TeamPanel/Card/TeamA/JoinAButton", 0.05f, 0.2f, Green, "join A green"},
                         {"TeamPanel/Card/TeamB/JoinBButton", 0.05f, 0.2f, Red, "join B red"}},
                        "the report has no join buttons");
}

// The play interface: the fire button red and the jump button blue where the report has them.
Checks PlayPixels(const engine::Image& im, const nlohmann::json& screen) {
    return ButtonPixels(im, screen,
                        {{"MainUI/PlayerControls/ShootButton", 0.12f, 0.25f, Red, "fire button red"},
                         {"MainUI/PlayerControls/JumpButton", 0.12f, 0.25f, Blue, "jump button blue"}},
                        "the report has no fire or jump button");
}

std::string Joined(const Checks& c) {
    std::string out;
    for (const std::string& s : c) out += (out.empty() ? "" : "; ") + s;
    return out;
}

struct ScreenCase {
    const char* name;
    int width, height;
    bool phone;
};

const ScreenCase Cases[] = {
    {"desktop", 1280, 720, false},
    {"phone", 2400, 1080, true},
    {"tablet", 2048, 1536, true},
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class MatchScreenPictures : public testing::TestWithParam<ScreenCase> {};

// The team panel before a choice, then play as team A; each run's report, then its pixels; and
// each screen's pixel checks, given the other run's report, must reject the other picture.
TEST_P(MatchScreenPictures, TeamPanelAndPlay) {
    if (!testsupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const ScreenCase& c = GetParam();
    // 1.5 s: the panel has listed the teams; 2.5 s: our character has stood on the map a while.
    Shot panel = RunAndShoot(std::string(c.name) + "-panel", c.width, c.height, "choose", c.phone, 90);
    Shot play = RunAndShoot(std::string(c.name) + "-play", c.width, c.height, "A", c.phone, 150);
    for (Shot* s : {&panel, &play}) {
        const bool isPanel = s == &panel;
        SCOPED_TRACE(isPanel ? "team panel" : "play");
        ASSERT_EQ(s->rc, 0) << s->log;
        ASSERT_TRUE(s->report.is_object()) << "no report\n" << s->log;
        EXPECT_EQ(s->report["scene"], "Farm");
        EXPECT_EQ(s->report["ourPlayer"].is_null(), isPanel) << s->report.dump(2);
        const nlohmann::json& screen = s->report["matchScreen"];
        ASSERT_TRUE(screen.is_object()) << s->report.dump(2);
        EXPECT_EQ(screen["screen"][0].get<float>(), float(c.width));
        EXPECT_EQ(screen["screen"][1].get<float>(), float(c.height));
        EXPECT_EQ(screen["teamPanel"], isPanel);
        EXPECT_EQ(screen["mainUI"], !isPanel);
        if (isPanel) {
            const nlohmann::json* timer = Entry(screen["texts"], "TeamPanel/Card/Timer");
            ASSERT_TRUE(timer);
            EXPECT_EQ(timer->value("text", ""), "10") << "1.5 s into a 12 s countdown";
        } else {
            const nlohmann::json* legend = Entry(screen["texts"], "MainUI/KeyLegend/Text");
            EXPECT_EQ(legend != nullptr, !c.phone) << "the key legend is a desktop's";
            // Folded to one line, after the mouse hint of the moment.
            if (legend) EXPECT_TRUE(legend->value("text", "").ends_with("F1 keys")) << legend->dump();
            const nlohmann::json* reload = Entry(screen["controls"], "MainUI/PlayerControls/ReloadButton");
            ASSERT_TRUE(reload);
            EXPECT_TRUE(reload->value("dimmed", false));
            EXPECT_FALSE(reload->value("interactable", true));
            EXPECT_TRUE(Entry(screen["texts"], "MainUI/TopInfo/Health/Value")) << "our hit points are shown";
        }
        const Checks layout = LayoutChecks(screen, c.width, c.height);
        EXPECT_TRUE(layout.empty()) << Joined(layout);
        ASSERT_EQ(s->image.width, c.width);
        ASSERT_EQ(s->image.height, c.height);
    }
    const nlohmann::json& panelScreen = panel.report["matchScreen"];
    const nlohmann::json& playScreen = play.report["matchScreen"];
    const Checks panelOk = PanelPixels(panel.image, panelScreen), playOk = PlayPixels(play.image, playScreen);
    EXPECT_TRUE(panelOk.empty()) << "team panel: " << Joined(panelOk);
    EXPECT_TRUE(playOk.empty()) << "play: " << Joined(playOk);
    EXPECT_FALSE(PanelPixels(play.image, panelScreen).empty()) << "the panel's checks took play for the panel";
    EXPECT_FALSE(PlayPixels(panel.image, playScreen).empty()) << "the play checks took the panel for play";
}

INSTANTIATE_TEST_SUITE_P(Farm, MatchScreenPictures, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
