// Command-line flags of the game client.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    std::optional<long> frames;     // stop after this many frames
    std::optional<double> seconds;  // stop after this much game time
    std::string profileDir;         // the player's data; default under XDG_DATA_HOME
    std::string assetDir;           // default: the assets folder next to the build
    std::string logLevel = "info";
    bool help = false;
    int width = 1280;            // window size, --size WxH
    int height = 720;
    std::string screenshotPath;  // --screenshot: frame N of --frames N as PNG
    // A match in a local room with no server, straight from the command line.
    bool offline = false;
    std::string map;         // MapID name of the map scene
    std::string team;        // "A" or "B": a team fight on that side
    std::string reportFile;  // JSON summary written when the run ends
    std::string scriptFile;  // --script: timed touches, mouse and keys (apps/game/InputScript.h)
    std::string server;      // --server HOST:PORT of the room service (else the settings)
    std::string autoplay;    // --autoplay offline|teamfight: that main-menu button, once the menu is up
    std::string playerName;  // --name: stored as the player's name before the menu starts
};

// False with a one-line `error` for a flag that is unknown or lacks a valid value.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
std::string AppUsage();
std::string DefaultProfileDir();
std::string FindAssetDir(const std::string& executablePath);

}  // namespace app
