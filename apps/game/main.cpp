// The game client: reads its flags, builds the world and runs frames until told to stop.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/game/AppOptions.h"
#include "apps/game/FrameClock.h"
#include "apps/game/InputScript.h"
#include "apps/game/MouseCapture.h"
#include "apps/game/OfflineMatch.h"
#include "apps/game/SessionSetup.h"
#include "apps/game/WindowedRun.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Window.h"
#include "game/match/MatchReport.h"
#include "netservice/client/Network.h"
#include <fstream>

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void OnStopSignal(int) { stopRequested = 1; }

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
    std::unique_ptr<app::WindowedRun> windowed;
    if (!options.headless && !(windowed = app::WindowedRun::Open(options, error))) {
        std::fprintf(stderr, "game: %s; run with --headless to play without a window\n", error.c_str());
        return 2;
    }

    if (options.profileDir.empty()) options.profileDir = app::DefaultProfileDir();
    if (options.assetDir.empty()) options.assetDir = app::FindAssetDir(argv[0]);
    std::error_code ec;
    std::filesystem::create_directories(options.profileDir, ec);

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    engine::World world(engine::WorldOptions{options.assetDir, options.profileDir, !options.headless});
    world.SetLogFile((std::filesystem::path(options.profileDir) / "game.log").string());
    // Headless frames are simulated: the network's time follows them, not the wall clock.
    app::FrameClock frameClock(world);
    if (options.headless) {
        engine::WorldScope scope(world);
        world.AddSystem<netservice::Network>(&frameClock);
    }
    {
        if (windowed) windowed->Attach(world);
        else app::AttachHeadless(world);
        if (windowed) app::AttachMouseCapture(world);
        if (!options.scriptFile.empty() && !app::AttachInputScript(world, options.scriptFile, error)) {
            std::fprintf(stderr, "game: %s\n", error.c_str());
            return 2;
        }
        engine::WorldScope scope(world);
        engine::PlayerPrefs::Store();
        app::SetUpSession(world, options);
        std::string sceneError;
        if (!world.LoadSceneNow(world.startSceneName(), &sceneError)) {
            engine::Log::Error("start-up scene not loaded: ", sceneError);
            return 1;
        }
    }

    app::OfflineMatch offlineMatch;
    if (options.offline) {
        if (options.map.empty()) {
            std::fputs("game: --offline needs --map MAPID\n", stderr);
            return 2;
        }
        if (!offlineMatch.Begin(world, options.map, options.team, error)) {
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
        if (!out) engine::Log::Error("report not written to ", options.reportFile);
    };

    float frameTime = 1.0f / 60.0f;
    app::OnlinePacer pacer(options);
    long frame = 0;
    double gameTime = 0;
    while (!stopRequested) {
        if (options.frames && frame >= *options.frames) break;
        if (options.seconds && gameTime + 1e-9 >= *options.seconds) break;
        if (windowed) {
            frameTime = windowed->NextFrameTime();
            windowed->BeforeFrame(frame);
        }
        if (!pacer.BeforeFrame(frameTime, stopRequested)) break;
        offlineMatch.Poll();
        world.Step(frameTime);
        ++frame;
        gameTime += frameTime;
        if (windowed && !windowed->AfterFrame(world)) break;
    }
    writeReport();
    {
        engine::WorldScope scope(world);
        engine::PlayerPrefs::Save();
    }
    return windowed ? windowed->Finish() : 0;
}
