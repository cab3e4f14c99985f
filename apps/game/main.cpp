// The game client: reads its flags, builds the world and runs frames until told to stop.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/web/WebRequests.h"
#include "apps/game/AppOptions.h"
#include "apps/game/FrameClock.h"
#include "apps/game/FrameSteps.h"
#include "apps/game/InputScript.h"
#include "apps/game/MatchReport.h"
#include "apps/game/OfflineMatch.h"
#include "apps/game/SessionSetup.h"
#include "apps/game/WindowedRun.h"
#include "engine/core/Log.h"
#include "engine/core/RandomSeeds.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Window.h"
#include "netservice/client/Network.h"
#include <fstream>

namespace {
// Set in the signal handler, read by the frame loop and, by reference, in
// OnlinePacer::BeforeFrame, so a stop also ends a wait between frames.
volatile std::sig_atomic_t stopRequested = 0;
void OnStopSignal(int) { stopRequested = 1; }

// X11 or Wayland will do. A variable that is set but empty counts as not set.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::AppOptions options;
    std::string error;
    if (!app::ParseAppOptions(args, options, error)) {
        std::fprintf(stderr, "game: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::AppUsage().c_str(), stdout);
        return 0;
    }
    engine::LogLevel level;
    if (!engine::Log::ParseLevel(options.logLevel, level)) {
        std::fprintf(stderr, "game: unknown log level \"%s\"\n", options.logLevel.c_str());
        return 2;
    }
    engine::Log::SetStderrLevel(level);
    if (!options.headless && !HasDisplay()) {
        std::fputs("game: no display found; run with --headless to play without a window\n", stderr);
        return 2;
    }
    if (options.profileDir.empty()) options.profileDir = app::DefaultProfileDir();
    if (options.assetDir.empty()) options.assetDir = app::FindAssetDir(argv[0]);
    std::error_code ec;
    std::filesystem::create_directories(options.profileDir, ec);

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    // Headless and fixed-step frames are simulated: frame N is the same moment on any machine.
    // Windowed play runs on real time. Either way the network reads the world's clock, so game
    // time and network time never drift apart.
    const bool fixedStep = options.headless || options.UsesFixedStep();
    engine::World world(engine::WorldOptions{options.assetDir, options.profileDir, !fixedStep});
    world.SetLogFile((std::filesystem::path(options.profileDir) / "game.log").string());
    // Fixed before any system is added or scene loaded, so random draws made during start-up
    // repeat as well.
    if (auto seed = options.RandomSeed()) engine::RandomSeeds::Fix(world, *seed);
    app::FrameClock frameClock(world);
    {
        engine::WorldScope scope(world);
        world.AddSystem<netservice::Network>(&frameClock);
    }

    std::unique_ptr<app::WindowedRun> windowed;
    if (!options.headless) {
        // An explicit option wins over the stored setting. Only the stored value is clamped here:
        // 5000 becomes 1000 and -5 becomes 0, which means no cap.
        int maxFps = app::DefaultMaxFps;
        if (options.maxFps) maxFps = *options.maxFps;
        else {
            engine::WorldScope scope(world);
            maxFps = std::clamp(engine::PlayerPrefs::GetInt(app::MaxFpsSettingKey, app::DefaultMaxFps), 0, 1000);
        }
        // The stored setting is asked only when the flag is absent, so it can turn GLES on but
        // never override the flag. Only the value 1 counts.
        if (!options.gles) {
            engine::WorldScope scope(world);
            options.gles = engine::PlayerPrefs::GetInt(app::GlesSettingKey, 0) == 1;
        }
        // A picture run goes as fast as it can: its frames have a set length anyway.
        if (!options.screenshotPath.empty()) maxFps = 0;
        if (!(windowed = app::WindowedRun::Open(options, maxFps, error))) {
            std::fprintf(stderr, "game: %s; run with --headless to play without a window\n", error.c_str());
            return 2;
        }
    }
    {
        // Input, renderer and sound go in before the start-up scene loads, so its objects find
        // them with or without a window.
        if (windowed) windowed->Attach(world);
        else app::AttachHeadless(world);
        if (!options.scriptFile.empty() && !app::AttachInputScript(world, options.scriptFile, error)) {
            std::fprintf(stderr, "game: %s\n", error.c_str());
            return 2;
        }
        engine::WorldScope scope(world);
        engine::PlayerPrefs::Store();
        // Needs the Network system added above, whose transport factory it sets, and the store
        // opened just before, as --name is written through it. The scene load comes after, so the
        // scene starts with these choices made.
        app::SetUpSession(world, options);
        std::string sceneError;
        if (!world.LoadSceneNow(world.startSceneName(), &sceneError)) {
            engine::Log::Error("start-up scene not loaded: ", sceneError);
            return 1;
        }
    }

    app::OfflineMatch offlineMatch;
    if (options.offline) {
        // Caught here so the message names the missing flag instead of complaining about an empty
        // map id.
        if (options.map.empty()) {
            std::fputs("game: --offline needs --map MAPID\n", stderr);
            return 2;
        }
        if (!offlineMatch.Begin(world, options.map, options.team, options.mode, error)) {
            std::fprintf(stderr, "game: %s\n", error.c_str());
            return 2;
        }
    }
    // Written however the run ends, also after a stop signal.
    auto writeReport = [&] {
        if (options.reportFile.empty()) return;
        engine::WorldScope scope(world);
        std::ofstream out(options.reportFile, std::ios::trunc);
        out << game::MatchReportJson() << "\n";
        // Tested after the write, so a file that did not open and a write that failed are both
        // logged. The exit code stays as it is.
        if (!out) engine::Log::Error("report not written to ", options.reportFile);
    };

    app::MenuChoiceCheck menuChoice(options);
    float frameTime = app::FixedFrameTime;
    app::OnlinePacer pacer(options);
    long frame = 0;
    double gameTime = 0;
    while (!stopRequested) {
        // Frames count from 0: with --frames 3 the loop runs frames 0, 1 and 2, and with 0 it runs
        // none.
        if (options.frames && frame >= *options.frames) break;
        // The allowance absorbs rounding in the summed steps: at 1.9999999995 of 2 seconds the run
        // ends instead of taking one more frame.
        if (options.seconds && gameTime + 1e-9 >= *options.seconds) break;
        // A windowed frame on real time may owe more game time than one step simulates well.
        std::vector<float> steps{frameTime};
        if (windowed) {
            if (fixedStep) windowed->WaitForCap();
            else steps = app::FrameSteps(windowed->NextFrameTime());
            // Comes before the steps, because a screenshot of the last frame has to be requested
            // before that frame is drawn.
            windowed->BeforeFrame(frame);
        }
        const bool webPending = engine::WebRequests::Of(world).pending() > 0;
        // A pending web request holds even an otherwise unpaced run to wall time for this frame.
        // False means a stop was raised, and the break still leads to the report and the saved
        // settings.
        if (!pacer.BeforeFrame(frameTime, stopRequested, webPending)) break;
        bool stopped = false;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Of three steps owed, the first two only simulate and the third is drawn.
            if (windowed) windowed->DrawNextStep(i + 1 == steps.size());
            if (!offlineMatch.Poll(error) || !menuChoice.Poll(world, error)) {
                // The break below leaves only the step loop, so the flag carries the failure out
                // to the frame loop.
                stopped = true;
                break;
            }
            world.Step(steps[i]);
            gameTime += steps[i];
        }
        if (stopped) {
            std::fprintf(stderr, "game: %s\n", error.c_str());
            writeReport();
            return 2;
        }
        // One pass is one frame however many steps it took: --frames counts passes, while
        // --seconds counts the summed step times.
        ++frame;
        if (windowed && !windowed->AfterFrame(world)) break;
    }
    writeReport();
    {
        engine::WorldScope scope(world);
        engine::PlayerPrefs::Save();
    }
    // A windowed run returns 1 here when a screenshot was asked for and not written.
    return windowed ? windowed->Finish() : 0;
}
