// Where the room service is: default, the profile's settings file, the environment, the flag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "netservice/client/NetworkSettings.h"
#include "support/TempFolder.h"

using netservice::NetworkSettings;

namespace {

// One row is one run of Resolve: file, env and flag are the three sources to feed it; host, port
// and problems are what must come back. A null file or env means that source is left out
// altogether for the row.
struct Case {
    const char* name;
    const char* file;  // null: no settings file
    const char* env;   // null: unset
    const char* flag;
    const char* host;
    int port;
    size_t problems;
};

TEST(NetworkSettingsTest, LaterSourcesWinAndBrokenOnesAreNamedAndSkipped) {
    const Case cases[] = {
        {"nothing set", nullptr, nullptr, "", "127.0.0.1", 5055, 0},
        {"file", R"({"server": "rooms.example.org:6000"})", nullptr, "", "rooms.example.org", 6000, 0},
        {"file without entry", R"({"volume": 3})", nullptr, "", "127.0.0.1", 5055, 0},
        {"host only", R"({"server": "10.0.0.7"})", nullptr, "", "10.0.0.7", 5055, 0},
        {"broken file", R"({"server": )", nullptr, "", "127.0.0.1", 5055, 1},
        {"not text", R"({"server": 5055})", nullptr, "", "127.0.0.1", 5055, 1},
        {"bad port", R"({"server": "host:99999"})", nullptr, "", "127.0.0.1", 5055, 1},
        {"env over file", R"({"server": "a:1000"})", "b:2000", "", "b", 2000, 0},
        {"flag over all", R"({"server": "a:1000"})", "b:2000", "c:3000", "c", 3000, 0},
        {"bad env", nullptr, "b:port", "", "127.0.0.1", 5055, 1},
        {"bad env falls to the file", R"({"server": "a:1000"})", "b:port", "", "a", 1000, 1},
        {"bad flag falls to the env", nullptr, "b:2000", "c:", "b", 2000, 1},
        {"every worker's port", nullptr, "b:2000,2001,2002", "", "b", 2000, 0},
        {"a bad one among them", nullptr, "b:2000,,2002", "", "127.0.0.1", 5055, 1},
    };
    for (const Case& c : cases) {
        // A new folder for each row, so a settings file written for one row is not found by the
        // next.
        testsupport::TempFolder profile;  // a throw-away folder
        if (c.file) profile.Write(NetworkSettings::SettingsFile, c.file);
        // The environment belongs to the whole process, so each row either sets the variable or
        // clears it; a value left from the row before would otherwise win over this row's file.
        if (c.env) setenv("GAME_ROOM_SERVER", c.env, 1);
        else unsetenv("GAME_ROOM_SERVER");
        std::vector<std::string> problems;
        const auto s = NetworkSettings::Resolve(profile.root(), c.flag, problems);
        EXPECT_EQ(s.host, c.host) << c.name;
        EXPECT_EQ(s.port, c.port) << c.name;
        EXPECT_EQ(problems.size(), c.problems) << c.name;
        // The first port goes to port and the others, in order, to morePorts: "b:2000,2001,2002"
        // gives 2000 and then {2001, 2002}.
        if (std::string(c.name) == "every worker's port") EXPECT_EQ(s.morePorts, (std::vector<uint16_t>{2001, 2002}));
        else EXPECT_TRUE(s.morePorts.empty()) << c.name;
    }
    unsetenv("GAME_ROOM_SERVER");
}

}  // namespace
