// The main menu and the match screen in Russian, drawn under a virtual X server at a desktop's
// and a wide phone's size. Each run's report first (the language, what is shown, no label left
// in English, every character of every label in the font), then the pixels where the report has
// the labels. The checks must reject the English run, and the glyph check a text the font lacks.
#include <gtest/gtest.h>

#include <imgui.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/Utf8.h"
#include "engine/ui/draw/UiFonts.h"
#include "game/localization/LocalizationTables.h"
#include "support/XvfbRun.h"

namespace {

using Checks = std::vector<std::string>;

std::string Joined(const Checks& c) {
    std::string out;
    for (const std::string& s : c) out += (out.empty() ? "" : "; ") + s;
    return out;
}

// The canvas's fonts, baked as the game bakes them.
class Fonts {
public:
    Fonts() {
        context_ = ImGui::CreateContext();
        const char* assets = std::getenv("GAME_ASSETS");
        fonts_.assetRoot = assets ? assets : "assets";
        ok_ = fonts_.Load(*ImGui::GetIO().Fonts, error_) && ImGui::GetIO().Fonts->Build();
    }
    ~Fonts() { ImGui::DestroyContext(context_); }
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    // The characters of `text` that the family would draw as the missing-glyph box.
    std::string Missing(const std::string& text, const std::string& family) const {
        std::string out;
        for (bool bold : {false, true}) {
            ImFont* f = fonts_.Get(family, bold);
            for (std::size_t pos = 0; pos < text.size();) {
                const std::uint32_t cp = engine::utf8::Next(text, pos);
                if (cp < 0x20) continue;  // line breaks
                if (!f || !f->FindGlyphNoFallback(static_cast<ImWchar>(cp))) engine::utf8::Append(out, cp);
            }
        }
        return out;
    }

private:
    ImGuiContext* context_ = nullptr;
    engine::UiFonts fonts_;
    std::string error_;
    bool ok_ = false;
};

bool HasLetter(const std::string& s) {
    for (unsigned char c : s)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0) return true;
    return false;
}

// What the report's shown labels say: in Russian, none in English where Russian differs, each
// character in the font.
Checks LabelChecks(const nlohmann::json& texts, const Fonts& fonts, const std::set<std::string>& asTyped) {
    std::set<std::string> englishOnly;
    const auto& en = game::LocalizedStringsEnglish();
    const auto& ru = game::LocalizedStringsRussian();
    for (std::size_t i = 0; i < en.size(); ++i)
        if (en[i].second != ru[i].second) englishOnly.insert(en[i].second);
    Checks failed;
    if (!texts.is_array() || texts.empty()) return {"no labels in the report"};
    for (const auto& t : texts) {
        const std::string text = t.value("text", ""), path = t.value("path", "");
        if (asTyped.count(text) || !HasLetter(text)) continue;
        if (englishOnly.count(text)) failed.push_back("left in English: " + path + " \"" + text + "\"");
        const std::string missing = fonts.Missing(text, t.value("font", "DejaVuSans"));
        if (!missing.empty()) failed.push_back("no glyph for \"" + missing + "\" in " + path);
    }
    return failed;
}

const nlohmann::json* Entry(const nlohmann::json& list, const std::string& path) {
    for (const auto& e : list)
        if (e.value("path", "") == path) return &e;
    return nullptr;
}

// A drawn label: light text pixels over the dark ground, neither none nor a filled block.
std::string InkCheck(const engine::Image& im, const nlohmann::json* label, const std::string& path) {
    if (!label) return "the report has no " + path;
    const auto& r = (*label)["rect"];
    const int x0 = int(r[0].get<float>()), y0 = int(r[1].get<float>());
    const int w = int(r[2].get<float>()), h = int(r[3].get<float>());
    int n = 0, ink = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            if (x < 0 || y < 0 || x >= im.width || y >= im.height) continue;
            const std::uint8_t* p = im.At(x, y);
            ++n;
            ink += (p[0] > 190 && p[1] > 190 && p[2] > 190) ? 1 : 0;
        }
    const float share = n ? float(ink) / float(n) : 0.0f;
    if (share < 0.02f || share > 0.6f) return path + ": " + std::to_string(int(share * 100)) + "% ink";
    return "";
}

struct Size {
    const char* name;
    int width, height;
};
const Size Sizes[] = {{"desktop", 1280, 720}, {"phone", 2400, 1080}};
void PrintTo(const Size& s, std::ostream* os) { *os << s.name; }

testsupport::GameRun RunIn(const std::string& name, const Size& s, std::vector<std::string> args, const char* lang) {
    const testsupport::XvfbScreen screen{s.width, s.height};
    args.insert(args.end(), {"--lang", lang});
    return testsupport::RunGame(GAME_PATH, name, args, "# a desktop\n", &screen);
}

class RussianPictures : public testing::TestWithParam<Size> {};

TEST(RussianGlyphs, TheFontDrawsBothTablesAndTheCheckFindsWhatItLacks) {
    Fonts fonts;
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    for (const auto* table : {&game::LocalizedStringsEnglish(), &game::LocalizedStringsRussian()})
        for (const auto& [key, text] : *table) EXPECT_EQ(fonts.Missing(text, "DejaVuSans"), "") << key;
    EXPECT_EQ(fonts.Missing("Игра 日本", "DejaVuSans"), "日本日本");
    const nlohmann::json texts = {{{"path", "Title"}, {"text", "Назад"}}, {{"path", "Odd"}, {"text", "Ок 漢"}},
                                  {{"path", "Back"}, {"text", "Back"}}, {{"path", "Name"}, {"text", "Ann"}}};
    const Checks c = LabelChecks(texts, fonts, {"Ann"});
    EXPECT_EQ(Joined(c), "no glyph for \"漢漢\" in Odd; left in English: Back \"Back\"");
}

TEST_P(RussianPictures, MainMenuAndMatchScreen) {
    if (!testsupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const Size& s = GetParam();
    Fonts fonts;
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    const std::string tag = std::string("ru-") + s.name;
    testsupport::GameRun menu = RunIn(tag + "-menu", s, {"--frames", "120", "--name", "Аня"}, "ru");
    testsupport::GameRun match =
        RunIn(tag + "-match", s, {"--offline", "--map", "Farm", "--team", "choose", "--frames", "90"}, "ru");
    for (auto* r : {&menu, &match}) {
        ASSERT_EQ(r->rc, 0) << r->log;
        ASSERT_TRUE(r->report.is_object()) << r->log;
        EXPECT_EQ(r->report["language"], "ru");
        ASSERT_EQ(r->image.width, s.width);
    }
    // The menu: its first screen, its labels in Russian and in the font; the typed name as typed.
    EXPECT_EQ(menu.report["screen"], "MainMenuScreen");
    const nlohmann::json& menuTexts = menu.report["menuTexts"];
    const nlohmann::json* play = Entry(menuTexts, "MainMenuScreen/RoomsButton/Label");
    ASSERT_TRUE(play) << menuTexts.dump();
    EXPECT_EQ(play->value("text", ""), "Играть");
    std::set<std::string> typed = {"Аня"};
    for (const auto& t : menuTexts)
        if (t.value("path", "") == "MainMenuScreen/VersionLabel") typed.insert(t.value("text", ""));
    Checks failed = LabelChecks(menuTexts, fonts, typed);
    EXPECT_TRUE(failed.empty()) << Joined(failed);

    // The match screen's team panel: its title and teams in Russian; the bots' names as typed.
    const nlohmann::json& screen = match.report["matchScreen"];
    EXPECT_EQ(screen["teamPanel"], true);
    const nlohmann::json* title = Entry(screen["texts"], "TeamPanel/Card/Title");
    ASSERT_TRUE(title) << screen.dump();
    EXPECT_EQ(title->value("text", ""), "Выбери команду");
    std::set<std::string> names;
    for (const auto& side : screen["teamPanelRows"])
        for (const auto& n : side) names.insert(n.get<std::string>());
    failed = LabelChecks(screen["texts"], fonts, names);
    EXPECT_TRUE(failed.empty()) << Joined(failed);

    // The pixels: the labels the report places are drawn there.
    for (const auto& [im, label, path] :
         {std::tuple{&menu.image, play, "RoomsButton/Label"}, std::tuple{&match.image, title, "TeamPanel/Card/Title"},
          std::tuple{&match.image, Entry(screen["texts"], "TeamPanel/Card/TeamA/List/Title"), "TeamA/List/Title"}}) {
        const std::string ink = InkCheck(*im, label, path);
        EXPECT_EQ(ink, "") << ink;
    }
    // A place the report gives no label (the title's box below the card) has no ink.
    if (title) {
        nlohmann::json below = *title;
        below["rect"][1] = s.height - below["rect"][3].get<float>() - 2;
        below["rect"][0] = 2;
        EXPECT_NE(InkCheck(match.image, &below, "below"), "") << "the ink check passed an empty place";
    }
}

// The same screen in English: the checks of the Russian run reject it.
TEST(RussianChecks, RejectTheEnglishScreen) {
    if (!testsupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    Fonts fonts;
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    testsupport::GameRun en =
        RunIn("en-desktop-match", Sizes[0], {"--offline", "--map", "Farm", "--team", "choose", "--frames", "90"}, "en");
    ASSERT_EQ(en.rc, 0) << en.log;
    EXPECT_EQ(en.report["language"], "en");
    const Checks c = LabelChecks(en.report["matchScreen"]["texts"], fonts, {});
    EXPECT_NE(Joined(c).find("left in English: TeamPanel/Card/Title \"Join team\""), std::string::npos) << Joined(c);
}

INSTANTIATE_TEST_SUITE_P(Screens, RussianPictures, testing::ValuesIn(Sizes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
