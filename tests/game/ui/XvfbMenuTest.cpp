// The room browser with a full page of 17 rooms and the game type screen, drawn under a virtual
// X server with Mesa's software renderer at a desktop's 1280x720 and a wide phone's 2400x1080.
// Each picture is checked first by what the menu reports it shows (the screen, the rows, the
// maps), then by its pixels; each picture's pixel checks must reject the other pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/draw/UiImGuiRenderer.h"
#include "game/net/RoomProps.h"
#include "game/ui/AvaibleRoomRowItem.h"
#include "game/ui/GameConnectionScreen.h"
#include "game/ui/GameTypeSelectScreen.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/MapItemButton.h"
#include "game/ui/MenuReport.h"
#include "game/ui/ScreenManager.h"
#include "game/net/SessionWorlds.h"
#include "support/XvfbRun.h"

using namespace game;

namespace {

namespace fs = std::filesystem;

struct Size {
    int w, h;
};

std::string GameAssets() {
    const char* dir = std::getenv("GAME_ASSETS");
    return dir ? dir : "assets";
}

// Colours of the layout (tools/gen_menu_screens.py), as the software renderer draws them.
bool Near(const std::uint8_t* p, int r, int g, int b, int tolerance = 14) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}
bool RowColour(const std::uint8_t* p) { return Near(p, 0x2E, 0x3A, 0x52); }
bool LockColour(const std::uint8_t* p) { return Near(p, 0xE8, 0xA3, 0x17, 20); }
bool MapTileColour(const std::uint8_t* p) { return Near(p, 0x34, 0x50, 0x6E); }
// A map's picture (its overview, tools/gen_map_icons.py): daylight ground and sky, not the dark screen.
bool Daylit(const std::uint8_t* p) { return p[0] + p[1] + p[2] > 3 * 90; }
bool ModeBlue(const std::uint8_t* p) { return Near(p, 0x3C, 0x78, 0xFF, 20); }

// The share of pixels of a rectangle (screen units, origin bottom-left) inside it by `inset`, that pass.
template <class Test>
double Share(const engine::Image& im, const engine::Rect& r, Test test, float inset = 4) {
    int n = 0, hit = 0;
    for (int y = static_cast<int>(r.y + inset); y < static_cast<int>(r.y + r.height - inset); y += 2)
        for (int x = static_cast<int>(r.x + inset); x < static_cast<int>(r.x + r.width - inset); x += 2) {
            if (x < 0 || y < 0 || x >= im.width || y >= im.height) continue;
            hit += test(im.At(x, im.height - 1 - y)) ? 1 : 0;
            ++n;
        }
    return n ? static_cast<double>(hit) / n : 0;
}

// Where a row stands in the layout, whether or not a row is drawn there: from the list's top,
// one row's height and gap at a time.
engine::Rect RowSlot(const engine::RectTransform* content, const engine::Rect& row, float step, int i) {
    engine::Rect r = row;
    r.y = content->screenRect().y + content->screenRect().height - r.height - step * static_cast<float>(i);
    return r;
}

// Seventeen rows of the row colour down the list, the lock on every locked one and on no other.
bool ShowsSeventeenRows(const engine::Image& im, const std::vector<engine::Rect>& slots,
                        const std::vector<engine::Rect>& locks, const std::vector<bool>& locked) {
    if (slots.size() != 17) return false;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // The row's left end, left of its name's letters... the name stands from 14 units in.
        engine::Rect left = slots[i];
        left.width = slots[i].width * 0.012f;
        engine::Rect between = slots[i];  // between the map and the players: no text there
        between.x = slots[i].x + slots[i].width * 0.70f;
        between.width = slots[i].width * 0.03f;
        if (Share(im, left, RowColour, 1) < 0.8 || Share(im, between, RowColour, 1) < 0.8) return false;
        if ((Share(im, locks[i], LockColour, 3) > 0.4) != locked[i]) return false;
    }
    return true;
}

bool ShowsGameTypeScreen(const engine::Image& im, const std::vector<engine::Rect>& tiles,
                         const std::vector<engine::Rect>& modes, const engine::Rect& highlight) {
    if (tiles.size() != 5 || modes.size() != 3) return false;
    for (const engine::Rect& t : tiles) {
        engine::Rect picture = t;  // the upper part of a tile: the map's picture
        picture.y = t.y + t.height * 0.45f;
        picture.height = t.height * 0.5f;
        engine::Rect strip = t;  // the name's strip below it, left of the name
        strip.y = t.y + t.height * 0.08f;
        strip.height = t.height * 0.15f;
        strip.width = t.width * 0.12f;
        if (Share(im, picture, Daylit) < 0.7 || Share(im, strip, MapTileColour, 1) < 0.8) return false;
    }
    for (const engine::Rect& m : modes) {
        engine::Rect side = m;  // the button's left end, clear of its caption
        side.width = m.width * 0.06f;
        if (Share(im, side, ModeBlue, 2) < 0.8) return false;
    }
    return Share(im, highlight, LockColour, 1) > 0.7;
}

class MenuPictures : public ::testing::TestWithParam<Size> {};

TEST_P(MenuPictures, TheBrowserShowsAFullPageOfRoomsAndTheGameTypeScreenItsModesAndMaps) {
    const Size size = GetParam();
    RUN_UNDER_XVFB_ON((testsupport::XvfbScreen{size.w, size.h}));

    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Open({"menu", size.w, size.h, false, false}, error);
    ASSERT_TRUE(window) << error;
    auto worlds = std::make_unique<sessiontest::SessionWorlds>(GameAssets());  // goes before the window's context
    std::vector<std::unique_ptr<netservice::ClientSession>> hosts;
    // Twenty rooms: every third private, of both fights, on three maps.
    for (int i = 0; i < 20; ++i) {
        auto s = std::make_unique<netservice::ClientSession>(worlds->clock);
        s->SetTransportFactory([&] { return worlds->hub.CreateClient(); });
        ASSERT_TRUE(s->Connect("2", "Host"));
        worlds->plainSessions.push_back(s.get());
        ASSERT_TRUE(worlds->RunUntil([&] { return s->State() == netservice::ClientState::ConnectedToMaster; }));
        netservice::RoomOptions o;
        o.maxPlayers = static_cast<std::uint8_t>(6 + i % 5);
        o.lobbyKeys = RoomProps::LobbyKeys();
        const bool locked = i % 3 == 0;
        netservice::Table props = {{RoomProps::Mode, netservice::Value(std::uint8_t(i % 2))},
                                   {RoomProps::Map, netservice::Value(std::uint8_t(i % 3 == 0 ? 12 : i % 3 == 1 ? 1 : 16))},
                                   {RoomProps::Password, netservice::Value(locked ? RoomProps::PrivateMark : "")}};
        ASSERT_TRUE(s->CreateRoom(i == 4 ? "4821" : "Room " + std::to_string(i + 1), o, props, locked ? "pw" : ""));
        hosts.push_back(std::move(s));
    }
    sessiontest::SessionPeer& p = worlds->Add("Viewer", true, [&] {
        engine::UiEventSystem::Of(*engine::World::Current()).SetScreenSize({float(size.w), float(size.h)});
    });
    engine::RenderSystem* render = worlds->In(p, [&] { return &p.world->AddSystem<engine::RenderSystem>(window.get()); });
    ASSERT_TRUE(render->ready()) << render->error();
    engine::UiImGuiRenderer canvas;
    ASSERT_TRUE(canvas.Init(p.world->options().assetRoot, error)) << error;
    engine::World* world = p.world.get();
    render->overlay = [&](int width, int height) {
        engine::UiEventSystem::Of(*world).SetScreenSize({float(width), float(height)});
        canvas.Render(*world, {float(width), float(height)}, 0);
    };
    ASSERT_TRUE(worlds->RunUntil([&] {
        return worlds->In(p, [] { return ScreenManager::instance && ScreenManager::instance->mainMenuScreen->isActive; });
    }));
    worlds->Run(0.5f);
    auto press = [&](const std::string& path) {
        worlds->In(p, [&] {
            engine::GameObject* o = engine::GameObject::Find(path);
            ASSERT_TRUE(o && o->activeInHierarchy()) << path;
            auto& events = engine::UiEventSystem::Of(*world);
            events.LayoutAll();
            engine::ScriptedPointer(events).Click(engine::ScriptedPointer::CenterOf(o->GetComponent<engine::RectTransform>()));
        });
        worlds->Step();
    };
    auto report = [&] {
        return worlds->In(p, [] {
            nlohmann::json r;
            AddMenuReport(r);
            return r;
        });
    };
    const char* keep = std::getenv("GAME_KEEP_SHOTS");
    auto shoot = [&](const std::string& name) {
        engine::Image image;
        render->CaptureNextFrame(&image);
        worlds->Step();
        render->CaptureNextFrame(nullptr);
        EXPECT_EQ(image.width, size.w) << name;
        if (keep && *keep && image.width > 0) {
            std::string err;
            engine::PngFile::Write((fs::path(keep) / ("menu_" + name + "_" + std::to_string(size.w) + ".png")).string(),
                                   image, err);
        }
        return image;
    };

    press("MenuCanvas/MainMenuScreen/RoomsButton");
    GameConnectionScreen* browser = worlds->In(p, [] { return GameConnectionScreen::instance.get(); });
    ASSERT_TRUE(browser);
    ASSERT_TRUE(worlds->RunUntil([&] { return !browser->busy() && browser->PageRooms().size() == 17; }));
    worlds->Run(0.3f);

    // What the browser shows: page 1 of 2, 17 rows, each private one locked.
    const nlohmann::json shown = report();
    EXPECT_EQ(shown["screen"], "GameConnectionScreen");
    EXPECT_EQ(shown["roomBrowser"]["page"], 1);
    EXPECT_EQ(shown["roomBrowser"]["pages"], 2);
    ASSERT_EQ(shown["roomBrowser"]["rows"].size(), 17u);
    std::vector<engine::Rect> slots, locks;
    std::vector<bool> locked;
    int lockedRows = 0;
    engine::RectTransform* content = browser->avaiableRoomsScrollContent.get();
    const engine::Rect firstRow = browser->avaiableRoomsRowItems[0]->GetComponent<engine::RectTransform>()->screenRect();
    const float step = firstRow.y - browser->avaiableRoomsRowItems[1]->GetComponent<engine::RectTransform>()->screenRect().y;
    EXPECT_NEAR(step, firstRow.height * 27 / 25, 0.5) << "rows of 25 units, 2 apart";
    // The lock's place in its row, from a row that shows one (a hidden one is not laid out).
    engine::Rect lockInRow{};
    for (const auto& item : browser->avaiableRoomsRowItems)
        if (item->passswordLockImg->activeInHierarchy()) {
            const engine::Rect l = item->passswordLockImg->GetComponent<engine::RectTransform>()->screenRect();
            const engine::Rect r = item->GetComponent<engine::RectTransform>()->screenRect();
            lockInRow = {l.x - r.x, l.y - r.y, l.width, l.height};
            break;
        }
    ASSERT_GT(lockInRow.width, 0);
    for (int i = 0; i < 17; ++i) {
        AvaibleRoomRowItem* row = browser->avaiableRoomsRowItems[static_cast<std::size_t>(i)].get();
        slots.push_back(RowSlot(content, firstRow, step, i));
        locks.push_back({slots.back().x + lockInRow.x, slots.back().y + lockInRow.y, lockInRow.width, lockInRow.height});
        locked.push_back(shown["roomBrowser"]["rows"][static_cast<std::size_t>(i)]["locked"].get<bool>());
        lockedRows += locked.back();
        EXPECT_NEAR(row->GetComponent<engine::RectTransform>()->screenRect().y, slots.back().y, 1.5) << i;
    }
    EXPECT_GT(lockedRows, 3);
    bool digits = false;
    for (const auto& r : shown["roomBrowser"]["rows"]) digits = digits || r["name"] == "Game4821";
    EXPECT_TRUE(digits);
    const engine::Image page1 = shoot("browser");
    EXPECT_TRUE(ShowsSeventeenRows(page1, slots, locks, locked));
    // A lock drawn where none is, or none where one is: refused.
    std::vector<bool> flipped = locked;
    flipped[0] = !flipped[0];
    EXPECT_FALSE(ShowsSeventeenRows(page1, slots, locks, flipped));

    // The second page has three rows: the same checks refuse it.
    press("MenuCanvas/GameConnectionScreen/NextPageButton");
    EXPECT_EQ(report()["roomBrowser"]["rows"].size(), 3u);
    const engine::Image page2 = shoot("browser_page2");
    EXPECT_FALSE(ShowsSeventeenRows(page2, slots, locks, locked));

    // The game type screen: team fight chosen, its five maps, the first highlighted.
    press("MenuCanvas/GameConnectionScreen/CreateGameButton");
    worlds->Run(0.2f);
    const nlohmann::json typed = report();
    EXPECT_EQ(typed["screen"], "GameTypeSelectScreen");
    EXPECT_EQ(typed["gameType"]["mode"], "TeamFight");
    ASSERT_EQ(typed["gameType"]["maps"].size(), 5u) << typed["gameType"].dump();
    EXPECT_EQ(typed["gameType"]["maps"][0]["selected"], true);
    GameTypeSelectScreen* gts = worlds->In(p, [] {
        return dynamic_cast<GameTypeSelectScreen*>(ScreenManager::instance->gameTypeSelectScreen.get());
    });
    std::vector<engine::Rect> tiles, modes;
    for (const auto& item : gts->mapItems) tiles.push_back(item->GetComponent<engine::RectTransform>()->screenRect());
    for (const char* b : {"DeathmatchButton", "TeamFightButton", "ZombieSurvivalButton"})
        modes.push_back(worlds->In(p, [&] {
            return engine::GameObject::Find(std::string("MenuCanvas/GameTypeSelectScreen/Modes/") + b)
                ->GetComponent<engine::RectTransform>()->screenRect();
        }));
    const engine::Rect highlight = worlds->In(p, [] {
        return engine::GameObject::Find("MenuCanvas/GameTypeSelectScreen/Modes/TeamFightButton/Select")
            ->GetComponent<engine::RectTransform>()->screenRect();
    });
    const engine::Image gameType = shoot("gametype");
    EXPECT_TRUE(ShowsGameTypeScreen(gameType, tiles, modes, highlight));
    EXPECT_FALSE(ShowsGameTypeScreen(page1, tiles, modes, highlight));
    EXPECT_FALSE(ShowsSeventeenRows(gameType, slots, locks, locked));
    // The deathmatch's highlight, at the same place under its own button, is not on.
    engine::Rect otherHighlight = highlight;
    otherHighlight.x += modes[0].x - modes[1].x;
    EXPECT_FALSE(ShowsGameTypeScreen(gameType, tiles, modes, otherHighlight));

    worlds->plainSessions.clear();
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuPictures, ::testing::Values(Size{1280, 720}, Size{2400, 1080}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
