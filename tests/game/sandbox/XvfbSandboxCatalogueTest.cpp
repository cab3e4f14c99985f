// The sandbox's catalogue drawn under a virtual X server: an offline sandbox on the empty map,
// the catalogue opened with I (the desktop's key for the call button). The run's report is
// checked first (our camera on, the catalogue open on its first tab with every item's picture,
// where the screen put the window and the buttons), then the pixels where the report says they
// are: the window's own colour round its edges, and in the item buttons the pictures' colours
// (the crate's wood, the ball's red). The same checks must reject the run where nobody opened it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/XvfbRun.h"

namespace {

using Checks = std::vector<std::string>;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;  // pixels from the top-left
};
bool Find(const nlohmann::json& screen, const std::string& path, Box& out) {
    for (const auto& c : screen["controls"])
        if (c.value("path", "") == path) {
            const auto& r = c["rect"];
            out = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
            return true;
        }
    return false;
}

struct Rgb {
    int r, g, b;
};
// Share of the points of a grid over the box's part [fx0, fx1] x [fy0, fy1] passing `test`.
float Share(const engine::Image& im, const Box& b, float fx0, float fx1, float fy0, float fy1, bool (*test)(Rgb)) {
    int n = 0, yes = 0;
    for (float fy = fy0; fy <= fy1; fy += 0.04f)
        for (float fx = fx0; fx <= fx1; fx += 0.04f) {
            const int x = static_cast<int>(b.x + fx * b.w), y = static_cast<int>(b.y + fy * b.h);
            if (x < 0 || y < 0 || x >= im.width || y >= im.height) continue;
            const std::uint8_t* p = im.At(x, y);
            ++n;
            yes += test({p[0], p[1], p[2]}) ? 1 : 0;
        }
    return n ? float(yes) / float(n) : 0.0f;
}
// The window's panel colour (#18202C, drawn nearly opaque over the map).
bool Panel(Rgb c) { return std::abs(c.r - 0x18) < 14 && std::abs(c.g - 0x20) < 14 && std::abs(c.b - 0x2C) < 16; }
// The crate's wood: warm and light.
bool Wood(Rgb c) { return c.r > 150 && c.r > c.b + 35 && c.g > c.b + 15; }
// The ball's red.
bool Red(Rgb c) { return c.r > 150 && c.r > c.g + 60 && c.r > c.b + 60; }

const char* const Content = "MainUI/InventaryWidget/Window/Items/Content/";

Checks ReportChecks(const nlohmann::json& report) {
    Checks failed;
    if (report.value("/camera/object"_json_pointer, std::string()) != "Main Camera") failed.push_back("not our camera");
    const nlohmann::json& c = report["sandbox"]["catalogue"];
    if (!c.is_object()) return {"no catalogue in the report"};
    if (!c.value("open", false)) failed.push_back("the catalogue is closed");
    if (c.value("tab", "") != "Props") failed.push_back("not on the first tab");
    if (c["tabs"] != nlohmann::json::parse(R"(["Props","Vehicles","Buildings","Pets","Memes","OtherVehicles","Horses","Food"])")) failed.push_back("tabs " + c["tabs"].dump());
    if (c["items"].size() != 5) failed.push_back("items " + c["items"].dump());
    for (const auto& i : c["items"])
        if (i.value("icon", "") != "ui/inventory/" + i.value("template", "") + ".png") failed.push_back("no picture: " + i.dump());
    Box b;
    for (const char* path : {"MainUI/InventaryWidget/Window/CloseButton", "MainUI/InventaryWidget/Window/Tabs/Tab_Props",
                             "MainUI/InventaryWidget/Window/Tabs/Tab_Food",
                             "MainUI/InventaryWidget/Window/Items/Content/Item_Crate",
                             "MainUI/InventaryWidget/Window/Items/Content/Item_Ball"})
        if (!Find(report["matchScreen"], path, b)) failed.push_back(std::string("not on the screen: ") + path);
    return failed;
}

// The pixels of `im` where `layout` (a report) says the window and the buttons are.
Checks PixelChecks(const engine::Image& im, const nlohmann::json& layout) {
    Checks failed;
    Box close, crate, ball;
    if (!Find(layout["matchScreen"], "MainUI/InventaryWidget/Window/CloseButton", close) ||
        !Find(layout["matchScreen"], std::string(Content) + "Item_Crate", crate) ||
        !Find(layout["matchScreen"], std::string(Content) + "Item_Ball", ball))
        return {"no layout to look at"};
    // Beside the close button is the window itself.
    const Box beside{close.x - 1.3f * close.w, close.y, close.w, close.h};
    if (Share(im, beside, 0.05f, 0.95f, 0.1f, 0.9f, Panel) < 0.6f) failed.push_back("no window round the catalogue");
    if (Share(im, crate, 0.1f, 0.9f, 0.05f, 0.7f, Wood) < 0.12f) failed.push_back("no crate in its button");
    if (Share(im, ball, 0.1f, 0.9f, 0.05f, 0.7f, Red) < 0.1f) failed.push_back("no ball in its button");
    return failed;
}

std::string Join(const Checks& c) {
    std::string s;
    for (const auto& x : c) s += x + "; ";
    return s;
}

TEST(SandboxCataloguePicture, TheCatalogueOpensOnItsFirstTabWithEveryItemsPicture) {
    const testsupport::XvfbScreen screen{960, 540};
    const std::vector<std::string> args = {"--offline", "--mode", "Sandbox", "--map", "Empty", "--frames", "240"};
    const testsupport::GameRun open = testsupport::RunGame(GAME_PATH, "sandbox_catalogue", args, "at 2.0 press i 0.1\n", &screen);
    ASSERT_EQ(open.rc, 0) << open.log;
    ASSERT_FALSE(open.report.is_discarded()) << open.log;
    ASSERT_EQ(open.image.width, 960) << open.log;
    const Checks report = ReportChecks(open.report);
    EXPECT_TRUE(report.empty()) << Join(report);
    const Checks pixels = PixelChecks(open.image, open.report);
    EXPECT_TRUE(pixels.empty()) << Join(pixels);

    // Nobody opened it: its report and its pixels (where the open run had the window) both fail.
    const testsupport::GameRun closed = testsupport::RunGame(GAME_PATH, "sandbox_catalogue_closed", args, "# nothing\n", &screen);
    ASSERT_EQ(closed.rc, 0) << closed.log;
    EXPECT_FALSE(ReportChecks(closed.report).empty());
    const Checks rejected = PixelChecks(closed.image, open.report);
    EXPECT_GE(rejected.size(), 2u) << Join(rejected);
}

// Every shown control and label on the screen and clear of the others (a label may sit on its
// own control), labels large enough to read; the joystick's and the look's areas are the free
// screen under the controls.
Checks LayoutChecks(const nlohmann::json& screen, int width, int height) {
    Checks failed;
    auto box = [](const nlohmann::json& e) {
        const auto& r = e["rect"];
        return Box{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    };
    auto overlaps = [](const Box& a, const Box& b) {
        return a.x + 1 < b.x + b.w && b.x + 1 < a.x + a.w && a.y + 1 < b.y + b.h && b.y + 1 < a.y + a.h;
    };
    auto off = [&](const Box& b) { return b.x < 0 || b.y < 0 || b.x + b.w > width + 0.5f || b.y + b.h > height + 0.5f; };
    std::vector<std::pair<std::string, Box>> controls, labels;
    for (const auto& c : screen["controls"]) {
        const std::string path = c.value("path", "");
        if (path.size() >= 4 && path.ends_with("Area") && !path.ends_with("TurnArea")) continue;
        controls.emplace_back(path, box(c));
    }
    for (const auto& t : screen["texts"]) {
        if (t.value("pixelSize", 0.0f) < 14) failed.push_back("too small to read: " + t.value("path", ""));
        labels.emplace_back(t.value("path", ""), box(t));
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (off(controls[i].second)) failed.push_back("off the screen: " + controls[i].first);
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            if (overlaps(controls[i].second, controls[j].second)) failed.push_back(controls[i].first + " overlaps " + controls[j].first);
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (off(labels[i].second)) failed.push_back("label off the screen: " + labels[i].first);
        for (const auto& [path, b] : controls)
            if (!labels[i].first.starts_with(path + "/") && overlaps(labels[i].second, b)) failed.push_back(labels[i].first + " overlaps " + path);
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            if (overlaps(labels[i].second, labels[j].second)) failed.push_back(labels[i].first + " overlaps " + labels[j].first);
    }
    return failed;
}

struct Size {
    const char* name;
    int width, height;
    bool phone;
};

class SandboxPanelLayout : public ::testing::TestWithParam<Size> {};

// A crate placed and taken: the panel's holding controls (let go, throw, remove, nearer, further,
// the turning strip) beside every other control of the play screen.
TEST_P(SandboxPanelLayout, HoldingAnItemThePanelFitsBesideEveryOtherControl) {
    const Size& s = GetParam();
    const testsupport::XvfbScreen screen{s.width, s.height};
    const std::string script = std::string(s.phone ? "phone\n" : "") + "at 2.0 press 1 0.1\nat 3.0 press t 0.1\n";
    const testsupport::GameRun run = testsupport::RunGame(GAME_PATH, std::string("sandbox_panel_") + s.name,
                                                          {"--offline", "--mode", "Sandbox", "--map", "Empty", "--frames", "300"},
                                                          script, &screen);
    ASSERT_EQ(run.rc, 0) << run.log;
    ASSERT_FALSE(run.report.is_discarded()) << run.log;
    EXPECT_EQ(run.report["sandbox"].value("held", nlohmann::json()), "Crate") << run.report["sandbox"].dump();
    const nlohmann::json& ms = run.report["matchScreen"];
    Box b;
    for (const char* path : {"MainUI/SandboxPanel/Controls/LetGoButton", "MainUI/SandboxPanel/Controls/ThrowButton",
                             "MainUI/SandboxPanel/Controls/RemoveButton"})
        EXPECT_TRUE(Find(ms, path, b)) << path;
    const Checks layout = LayoutChecks(ms, s.width, s.height);
    EXPECT_TRUE(layout.empty()) << Join(layout);
}

INSTANTIATE_TEST_SUITE_P(Screens, SandboxPanelLayout,
                         ::testing::Values(Size{"desktop", 1280, 720, false}, Size{"phone", 2400, 1080, true},
                                           Size{"tablet", 2048, 1536, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
