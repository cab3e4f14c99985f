// The room service as three roomserver nodes on one real Redis, and headless game clients that
// press the main menu's quick team fight: one enters node 1 and creates the room, one enters
// node 3 and is sent to node 1's room, and a room browser on node 2 lists it with both players.
// Then node 1 is killed with -9: the room leaves node 2's lobby and its player is told.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/NodeCluster.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testsupport::After;
using testsupport::Child;
using testsupport::NodeCluster;

using testsupport::TempFolder;

bool StartGame(Child& c, const fs::path& dir, const std::string& name, const std::string& address) {
    const fs::path profile = dir / name;
    fs::create_directories(profile);
    return c.Start({GAME_PATH, "--headless", "--assets", std::getenv("GAME_ASSETS"), "--profile", profile.string(),
                    "--server", address, "--autoplay", "teamfight", "--name", name, "--seconds", "90", "--report",
                    (profile / "report.json").string(), "--log", "info"});
}

nlohmann::json Report(const fs::path& dir, const std::string& name) {
    std::ifstream in(dir / name / "report.json");
    return nlohmann::json::parse(in, nullptr, false);
}

// The lobby line of a browser that lists `room`, or "" when none came in time.
std::string ListedWith(Child& browser, const std::string& room, const std::string& players, double seconds) {
    const auto until = Clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
    while (Clock::now() < until) {
        std::string line = browser.WaitFor("lobby", 0.5);
        if (line.find(" " + room + "=" + players + "/") != std::string::npos) return line;
    }
    return {};
}

// A room browser of the game's network version (MultiplayerController::networkGameVersion).
bool StartBrowser(Child& browser, uint16_t port) {
    return browser.Start({NODECLIENT_PATH, "--port", std::to_string(port), "--name", "Charlie", "--app", "2"});
}

}  // namespace

TEST(NodesSession, AQuickTeamFightOnNode3JoinsTheRoomOnNode1AndNode2sBrowserListsBothPlayers) {
    if (!NodeCluster::RedisInstalled()) GTEST_SKIP() << NodeCluster::kMissing;
    ASSERT_TRUE(std::getenv("GAME_ASSETS"));
    TempFolder tmp{"nodes-session"};
    NodeCluster cluster(ROOMSERVER_PATH);
    ASSERT_NO_FATAL_FAILURE(cluster.StartAll());

    Child alpha, bravo;
    ASSERT_TRUE(StartGame(alpha, tmp.path, "Alpha", cluster.Address(1)));
    const std::string room = After(alpha.WaitFor("JoinedRoom ", 40), "JoinedRoom ");
    ASSERT_FALSE(room.empty()) << alpha.All();
    EXPECT_TRUE(alpha.Said("CreateRoomWithSelectedParams")) << "nobody's room to join: Alpha makes one";
    ASSERT_FALSE(alpha.WaitFor("team panel: joining ", 30).empty()) << alpha.All();
    // Node 3 has read node 1's card: a browser there lists the room.
    Child nearBravo;
    ASSERT_TRUE(StartBrowser(nearBravo, cluster.port[3]));
    ASSERT_NE(nearBravo.WaitFor("connected", 10), "");
    nearBravo.Say("lobby");
    ASSERT_NE(ListedWith(nearBravo, room, "1", 10), "") << nearBravo.All();

    ASSERT_TRUE(StartGame(bravo, tmp.path, "Bravo", cluster.Address(3)));
    EXPECT_NE(bravo.WaitFor("JoinRandomRoom: sent to 127.0.0.1 port " + std::to_string(cluster.port[1]), 40), "")
        << bravo.All();
    EXPECT_EQ(After(bravo.WaitFor("JoinedRoom ", 40), "JoinedRoom "), room) << bravo.All();
    EXPECT_FALSE(bravo.Said("CreateRoomWithSelectedParams"));
    ASSERT_FALSE(bravo.WaitFor("team panel: joining ", 30).empty()) << bravo.All();

    Child browser;
    ASSERT_TRUE(StartBrowser(browser, cluster.port[2]));
    ASSERT_NE(browser.WaitFor("connected", 10), "");
    browser.Say("lobby");
    EXPECT_NE(ListedWith(browser, room, "2", 10), "") << browser.All();

    // Both have their characters and see each other's (as on one node: SessionProcessTest); then
    // both runs end at once, and both reports have the room with both players in it.
    for (auto until = Clock::now() + std::chrono::seconds(3); Clock::now() < until;) {
        alpha.Drain(20);
        bravo.Drain(20);
    }
    kill(alpha.pid, SIGTERM);
    EXPECT_EQ(bravo.Stop(20), 0);
    EXPECT_EQ(alpha.Stop(20), 0);
    for (const auto& [name, other] : {std::pair{"Alpha", "Bravo"}, std::pair{"Bravo", "Alpha"}}) {
        const nlohmann::json r = Report(tmp.path, name);
        ASSERT_TRUE(r.is_object()) << name;
        EXPECT_EQ(r.value("room", ""), room) << name;
        EXPECT_EQ(r.value("playerCount", 0), 2) << name;
        EXPECT_EQ(r.value("scene", ""), "Farm") << name;
        ASSERT_EQ(r["otherPlayers"].size(), 1u) << name << ": " << r["otherPlayers"].dump() << " / " << r["ourPlayer"].dump()
                                                 << "\n" << alpha.All() << "\n" << bravo.All();
        EXPECT_EQ(r["otherPlayers"][0].value("name", ""), other) << name;
    }
}

TEST(NodesSession, ANodeKilledLeavesTheOtherNodesLobbiesAndItsPlayerIsToldWhy) {
    if (!NodeCluster::RedisInstalled()) GTEST_SKIP() << NodeCluster::kMissing;
    ASSERT_TRUE(std::getenv("GAME_ASSETS"));
    TempFolder tmp{"nodes-session"};
    NodeCluster cluster(ROOMSERVER_PATH);
    ASSERT_NO_FATAL_FAILURE(cluster.StartAll());
    Child alpha, browser;
    ASSERT_TRUE(StartGame(alpha, tmp.path, "Alpha", cluster.Address(1)));
    const std::string room = After(alpha.WaitFor("JoinedRoom ", 40), "JoinedRoom ");
    ASSERT_FALSE(room.empty()) << alpha.All();
    ASSERT_TRUE(StartBrowser(browser, cluster.port[2]));
    ASSERT_NE(browser.WaitFor("connected", 10), "");
    browser.Say("lobby");
    ASSERT_NE(ListedWith(browser, room, "1", 10), "") << browser.All();

    // The room leaves node 2's lobby after the registration's time to live (5 s) and a lobby
    // update; Alpha's session ends with its reason.
    const auto killed = Clock::now();
    cluster.node[1]->Kill(SIGKILL);
    std::string gone;
    while (gone.empty() && Clock::now() < killed + std::chrono::seconds(12)) {
        std::string line = browser.WaitFor("lobby", 0.5);
        if (!line.empty() && line.find(" " + room + "=") == std::string::npos) gone = line;
    }
    const double goneAfter = std::chrono::duration<double>(Clock::now() - killed).count();
    EXPECT_NE(gone, "") << browser.All();
    const std::string told = alpha.WaitFor("disconnected: timeout", 17);
    const double toldAfter = std::chrono::duration<double>(Clock::now() - killed).count();
    EXPECT_NE(told.find("(the server stopped answering)"), std::string::npos) << alpha.All();
    std::printf("[ the room left node 2's lobby %.1f s after node 1 was killed; Alpha was told after %.1f s: %s ]\n",
                goneAfter, toldAfter, told.c_str());
    EXPECT_EQ(alpha.Stop(20), 0);
    const nlohmann::json a = Report(tmp.path, "Alpha");
    ASSERT_TRUE(a.is_object());
    EXPECT_EQ(a.value("room", "?"), "") << "back at the menu, in no room";
}
