// The real thing: roomserver on a free loopback port and three headless clients. Ann creates a
// room and types "hello" through the chat button; Bob and Cat read it; Ann, the master, kicks Cat
// through the pause panel's kick window; Cat is back in the menu with the reason, and his next
// attempt at that room is refused by the service.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../../support/ChildProcess.h"
#include "../../support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using testsupport::Child;

using testsupport::TempFolder;

nlohmann::json ReadReport(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

bool Has(const nlohmann::json& lines, const std::string& line) {
    if (!lines.is_array()) return false;
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

struct Clients {
    TempFolder tmp{"chat-kick-process"};
    std::string address;
    const char* assets = std::getenv("GAME_ASSETS");

    // A headless client of `name` (profile `dir`/`profile`) with its own report `report`.
    bool Client(Child& c, const std::string& name, const std::string& profile, const std::string& report,
                double seconds, const std::vector<std::string>& extra) {
        fs::create_directories(tmp.path / profile);
        std::vector<std::string> args = {GAME_PATH, "--headless", "--assets", assets, "--profile",
                                         (tmp.path / profile).string(), "--server", address, "--name", name,
                                         "--seconds", std::to_string(seconds), "--report",
                                         (tmp.path / report).string(), "--log", "info"};
        args.insert(args.end(), extra.begin(), extra.end());
        return c.Start(args);
    }
    nlohmann::json Report(const std::string& name) { return ReadReport(tmp.path / name); }
};

TEST(ChatAndKickProcess, ALineReachesEveryoneAndTheMastersKickKeepsThePlayerOut) {
    Clients r;
    ASSERT_TRUE(r.assets);
    Child server;
    ASSERT_TRUE(server.Start({ROOMSERVER_PATH, "--port", "0", "--log", "info"}));
    const std::string listening = server.WaitFor("listening on 127.0.0.1:", 10);
    ASSERT_FALSE(listening.empty()) << "the room server did not start";
    r.address = "127.0.0.1:" + listening.substr(listening.find("127.0.0.1:") + 10);

    Child ann, bob, cat1, cat2, cat3;
    ASSERT_TRUE(r.Client(ann, "Ann", "ann", "ann.json", 40,
                         {"--autoplay", "create", "--mode", "PvP", "--map", "Farm", "--room-title", "Ridge", "--say",
                          "hello", "--say-at", "12", "--kick", "Cat", "--kick-at", "22"}));
    ASSERT_FALSE(ann.WaitFor("JoinedRoom Ridge", 30).empty()) << "Ann never made her room";
    ASSERT_TRUE(r.Client(bob, "Bob", "bob", "bob.json", 30, {"--autoplay", "join", "--room", "Ridge"}));
    // Cat's first visit ends after the line and before the kick; his second is kicked.
    ASSERT_TRUE(r.Client(cat1, "Cat", "cat", "cat1.json", 14, {"--autoplay", "join", "--room", "Ridge"}));
    ASSERT_FALSE(ann.WaitFor("autoplay: typed \"hello\" into the chat", 30).empty());
    EXPECT_EQ(cat1.Wait(30), 0);
    ASSERT_TRUE(r.Client(cat2, "Cat", "cat", "cat2.json", 14, {"--autoplay", "join", "--room", "Ridge"}));
    ASSERT_FALSE(cat2.WaitFor("removed from the room by its master", 40).empty()) << "Cat was never kicked";
    EXPECT_EQ(cat2.Wait(30), 0);
    ASSERT_TRUE(r.Client(cat3, "Cat", "cat", "cat3.json", 8, {"--autoplay", "join", "--room", "Ridge"}));
    EXPECT_FALSE(cat3.WaitFor("JoinRoom refused: removed from this room by its master", 30).empty());
    EXPECT_EQ(cat3.Wait(30), 0);
    EXPECT_EQ(bob.Wait(40), 0);
    EXPECT_EQ(ann.Wait(40), 0);

    const nlohmann::json b = r.Report("bob.json"), c1 = r.Report("cat1.json"), c2 = r.Report("cat2.json"),
                         c3 = r.Report("cat3.json");
    EXPECT_TRUE(Has(b["chat"], "Ann : hello")) << b["chat"].dump();
    EXPECT_TRUE(Has(c1["chat"], "Ann : hello")) << c1["chat"].dump();
    EXPECT_EQ(c2["lastLeave"], (nlohmann::json{{"reason", "RemovedByMaster"}})) << c2["lastLeave"].dump();
    EXPECT_EQ(c2["scene"], "MainMenu");
    EXPECT_EQ(c3["scene"], "MainMenu");
    EXPECT_EQ(c3["room"], "");
    EXPECT_TRUE(server.WaitFor("master 1 removed actor", 5).size() > 0);
}

}  // namespace
