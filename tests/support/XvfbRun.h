// Runs for the tests that start the game client or draw for real: the game with a window under
// a virtual X server (or headless), and the current test run again under one. Test programs run
// in parallel, so each run starts the display search at a number of its own and tries again
// when two servers still raced for one display.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/PngFile.h"

namespace testsupport {

// xvfb-run is installed.
bool HaveXvfb();
// This process is the run that RelaunchUnderXvfb started.
bool InsideXvfb();

// The screen of a run under Xvfb.
struct XvfbScreen {
    int width = 1280, height = 720;
};

struct GameRun {
    int rc = -1;           // the game's exit code; -1 when it did not exit by itself
    std::string log;       // what it printed, and why its picture could not be read
    nlohmann::json report; // its --report; a discarded value when it wrote none
    engine::Image image;   // under Xvfb: its --screenshot
};

// The game at `gamePath` with `args`, `script` (if any) as its --script, a --report and warnings
// only. With a screen: in a window of that size under xvfb-run with Mesa's software renderer and
// a --screenshot, which is also copied to $GAME_KEEP_SHOTS/<name>.png if that is set; without
// one: --headless. Its profile is `profile`, or a fresh one of its own when that is empty.
GameRun RunGame(const std::string& gamePath, const std::string& name, const std::vector<std::string>& args,
                const std::string& script, const XvfbScreen* screen = nullptr, const std::string& profile = {});

// Outside Xvfb: runs the current test again inside xvfb-run (on a screen of `screen`'s size),
// reports its result, and returns true. Inside: returns false so the test body runs.
bool RelaunchUnderXvfb(const XvfbScreen& screen = XvfbScreen{});

}  // namespace testsupport

// At the top of a test that draws for real: skipped without xvfb-run; outside Xvfb the test
// runs again inside it and this one ends with that run's result.
#define RUN_UNDER_XVFB() RUN_UNDER_XVFB_ON(testsupport::XvfbScreen{})
// The same on a screen of a given size (for windows larger than 1280x720).
#define RUN_UNDER_XVFB_ON(screen)                                                           \
    do {                                                                                    \
        if (!testsupport::HaveXvfb() && !testsupport::InsideXvfb())                          \
            GTEST_SKIP() << "xvfb-run is not installed";                                    \
        if (testsupport::RelaunchUnderXvfb(screen)) return;                                 \
    } while (false)
