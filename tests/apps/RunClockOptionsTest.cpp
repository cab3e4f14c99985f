// The flags that set a run's clock, seeds and frame cap.
#include <gtest/gtest.h>

#include "apps/game/AppOptions.h"
#include "support/TempFolder.h"

namespace {

// An empty seed means that the options fix none, which is different from a seed of 0.
struct ClockCase {
    std::vector<std::string> args;
    bool fixedStep;
    std::optional<unsigned> seed;
};

// Checks two answers derived from the flags together: whether frames have a fixed length, and
// which seed applies. An explicit --seed wins over the default that comes with fixed frames.
TEST(RunClockOptions, ScriptsAndPicturesRunOnFixedFramesWithAFixedSeed) {
    // --script takes only a file that is there.
    testsupport::TempFolder folder("run-clock");
    folder.Write("s.txt", "0.5 key W down\n");
    const std::string script = (folder.path / "s.txt").string();
    // The value 4294967295 is the largest 32-bit unsigned number, so it would not survive being
    // read as an int.
    const ClockCase cases[] = {
        {{}, false, std::nullopt},                                        // play: real time, random
        {{"--script", script}, true, app::DefaultFixedSeed},
        {{"--frames", "10", "--screenshot", "f.png"}, true, app::DefaultFixedSeed},
        {{"--fixed-step"}, true, app::DefaultFixedSeed},
        {{"--script", script, "--seed", "4294967295"}, true, 4294967295u},
        {{"--seed", "0"}, false, 0u},                                     // a seed alone fixes only the seeds
    };
    for (const ClockCase& c : cases) {
        app::AppOptions o;
        std::string error;
        // Stops the test on a failed parse, since the derived values below would then say nothing.
        ASSERT_TRUE(app::ParseAppOptions(c.args, o, error)) << error;
        EXPECT_EQ(o.UsesFixedStep(), c.fixedStep) << testing::PrintToString(c.args);
        EXPECT_EQ(o.RandomSeed(), c.seed) << testing::PrintToString(c.args);
    }
}

TEST(RunClockOptions, BadValuesAreRefusedWithTheFlagNamed) {
    // The seed 4294967296 is one past the 32-bit range, and a lone --seed lacks its value. Twenty
    // bots are refused here while 19 pass below, which pins the upper limit.
    const std::vector<std::vector<std::string>> bad = {
        {"--seed", "-1"}, {"--seed", "4294967296"}, {"--seed", "x"}, {"--seed"},
        {"--max-fps", "-5"}, {"--max-fps", "1001"}, {"--max-fps", "60fps"}, {"--team", "C"},
        {"--bots", "-1"}, {"--bots", "20"}, {"--bots", "five"}, {"--bots", "5"},  // the last: no offline match
    };
    for (const auto& args : bad) {
        app::AppOptions o;
        std::string error;
        EXPECT_FALSE(app::ParseAppOptions(args, o, error)) << testing::PrintToString(args);
        // The first argument is the flag itself, so the message has to name it.
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
    app::AppOptions o;
    std::string error;
    ASSERT_TRUE(app::ParseAppOptions({"--max-fps", "0", "--team", "choose"}, o, error)) << error;
    EXPECT_EQ(o.maxFps, 0);
    EXPECT_EQ(o.team, "choose");
    // A bot count needs an offline match, and both of these flags can ask for one.
    for (const char* where : {"--offline", "--autoplay"}) {
        app::AppOptions b;
        std::vector<std::string> args = {where, "--bots", "19"};
        // The mode has to follow its flag directly, giving --autoplay offline --bots 19.
        if (std::string(where) == "--autoplay") args.insert(args.begin() + 1, "offline");
        ASSERT_TRUE(app::ParseAppOptions(args, b, error)) << error;
        EXPECT_EQ(b.bots, 19);
    }
}

}  // namespace
