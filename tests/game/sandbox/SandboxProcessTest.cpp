// The sandbox over a real roomserver on a free loopback port with two headless clients: Ann makes
// a sandbox room on the empty map and places six items of three categories with the desktop keys
// (tools/sandbox/place-six.txt), throws one and saves once it rests; Bob joins and must list the
// same six at the same places within 0.5 m; Ann leaves, loads her save from the saved-games
// screen into a new room, and lists the six again.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../../support/ChildProcess.h"
#include "../../support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Child;
using testsupport::TempFolder;

struct Item {
    std::string templateName, category;
    double x, y, z;
};

std::vector<Item> ItemsOf(const nlohmann::json& report) {
    std::vector<Item> out;
    for (const auto& i : report["sandbox"]["items"])
        out.push_back({i["template"], i["category"], i["position"][0], i["position"][1], i["position"][2]});
    std::sort(out.begin(), out.end(), [](const Item& a, const Item& b) { return std::tie(a.templateName, a.x) < std::tie(b.templateName, b.x); });
    return out;
}

std::string Describe(const std::vector<Item>& items) {
    std::string s;
    for (const Item& i : items) s += i.templateName + "(" + std::to_string(i.x) + "," + std::to_string(i.y) + "," + std::to_string(i.z) + ") ";
    return s;
}

// The same templates at places within `metres` of each other, item by item.
void ExpectSame(const std::vector<Item>& a, const std::vector<Item>& b, double metres, const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what << ": " << Describe(a) << "| " << Describe(b);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].templateName, b[i].templateName) << what;
        EXPECT_EQ(a[i].category, b[i].category) << what;
        EXPECT_LT(std::hypot(a[i].x - b[i].x, a[i].y - b[i].y, a[i].z - b[i].z), metres) << what << " " << a[i].templateName;
    }
}

struct Clients {
    TempFolder tmp{"sandbox-process"};
    std::string address;
    const char* assets = std::getenv("GAME_ASSETS");

    bool Client(Child& c, const std::string& name, const std::string& profile, const std::string& report, double seconds,
                const std::vector<std::string>& extra) {
        fs::create_directories(tmp.path / profile);
        std::vector<std::string> args = {GAME_PATH, "--headless", "--assets", assets, "--profile", (tmp.path / profile).string(),
                                         "--server", address, "--name", name, "--seconds", std::to_string(seconds),
                                         "--report", (tmp.path / report).string(), "--log", "info"};
        args.insert(args.end(), extra.begin(), extra.end());
        return c.Start(args);
    }
    nlohmann::json Report(const std::string& name) {
        std::ifstream in(tmp.path / name);
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST(SandboxProcess, SixItemsPlacedByAnnStandAtOnePlaceForBobAndComeBackFromHerSave) {
    Clients r;
    ASSERT_TRUE(r.assets);
    Child server;
    ASSERT_TRUE(server.Start({ROOMSERVER_PATH, "--port", "0", "--log", "info"}));
    const std::string listening = server.WaitFor("listening on 127.0.0.1:", 10);
    ASSERT_FALSE(listening.empty()) << "the room server did not start";
    r.address = "127.0.0.1:" + listening.substr(listening.find("127.0.0.1:") + 10);

    Child ann, bob;
    ASSERT_TRUE(r.Client(ann, "Ann", "ann", "ann.json", 30,
                         {"--autoplay", "create", "--mode", "Sandbox", "--map", "Empty", "--room-title", "Yard", "--script",
                          std::string(SOURCE_DIR) + "/tools/sandbox/place-six.txt"}));
    ASSERT_FALSE(ann.WaitFor("JoinedRoom Yard", 30).empty()) << "Ann never made her room";
    // Bob stays until the thrown burger rests (it slides for about 5.5 s after the throw at 17.6 s).
    ASSERT_TRUE(r.Client(bob, "Bob", "bob", "bob.json", 25, {"--autoplay", "join", "--room", "Yard"}));
    EXPECT_EQ(bob.Wait(60), 0);
    EXPECT_EQ(ann.Wait(60), 0);
    const nlohmann::json a = r.Report("ann.json"), b = r.Report("bob.json");
    ASSERT_FALSE(a.is_discarded());
    ASSERT_FALSE(b.is_discarded());
    const std::vector<Item> placed = ItemsOf(a), seen = ItemsOf(b);
    ASSERT_EQ(placed.size(), 6u) << Describe(placed);
    std::set<std::string> categories;
    for (const Item& i : placed) categories.insert(i.category);
    EXPECT_EQ(categories.size(), 3u) << Describe(placed);
    ExpectSame(placed, seen, 0.5, "Bob's peer");
    ASSERT_FALSE(a["sandbox"]["savedGames"].empty()) << "Ann saved nothing";
    const std::string title = a["sandbox"]["savedGames"].back();
    EXPECT_EQ(title.rfind("quick game_", 0), 0u) << title;

    // Ann again, from her menu: the saved-games screen's row of that title.
    Child again;
    ASSERT_TRUE(r.Client(again, "Ann", "ann", "again.json", 14, {"--load-game", title}));
    EXPECT_FALSE(again.WaitFor("autoplay: pressing Row", 40).empty()) << "the saved game's row was never pressed";
    EXPECT_EQ(again.Wait(60), 0);
    const nlohmann::json c = r.Report("again.json");
    ASSERT_FALSE(c.is_discarded());
    EXPECT_EQ(c["scene"], "Empty");
    EXPECT_EQ(c["room"], title);
    ExpectSame(placed, ItemsOf(c), 0.5, "the loaded save");
}

}  // namespace
