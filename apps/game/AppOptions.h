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
    std::string team;        // "A" or "B": a team fight on that side; "choose": the team panel waits
    std::string reportFile;  // JSON summary written when the run ends
    std::string scriptFile;  // --script: timed touches, mouse and keys (apps/game/InputScript.h)
    std::string server;      // --server HOST:PORT of the room service (else the settings)
    std::string autoplay;    // --autoplay offline|teamfight|browser|create|join: a way through the menu
    std::string mode;        // --mode: a GameMode name, for --offline and --autoplay offline|create
    std::string roomTitle;     // --room-title: the title typed for --autoplay create
    std::optional<int> roomSize;  // --room-size: the room size set for --autoplay create
    std::string roomPassword;  // --room-password: typed for --autoplay create or join
    std::string roomName;      // --room: the room --autoplay join presses in the browser
    std::string buy;           // --buy: the shop item --autoplay offline buys (or applies) first
    std::string watch;         // --watch full|close: the free-coins video of --autoplay freecoins
    std::string afterTable;    // --after-table menu|shop: --autoplay offline leaves the first final table
    std::string loadGame;      // --load-game: a saved sandbox game's title, loaded into a new room from the menu
    std::string playerName;  // --name: stored as the player's name before the menu starts
    std::string configUrl;   // --config-url: the remote configuration's https address (else the settings)
    std::string configCa;    // --config-ca: PEM file of the authorities its certificate must chain to
    std::string say;         // --say: typed into the match's chat once our character is in, after --say-at s
    double sayAt = 0;
    std::string kick;        // --kick: the master presses this player's row in the kick window
    double kickAt = 0;       // --kick-at: not before these seconds of game time
    bool gles = false;       // --gles: the OpenGL ES 3.0 context phones get
    bool noInterface = false;  // --no-interface: the 3-D view alone (pictures of the maps)
    // --fixed-step: every frame is 1/60 s of game and network time, whatever the machine's speed.
    // Implied by --script and --screenshot, so frame N is the same moment on any machine.
    bool fixedStep = false;
    std::optional<unsigned> seed;   // --seed N: random sources seeded from N (fixed-step runs: a default)
    std::optional<int> maxFps;      // --max-fps N: windowed frame cap, 0 for none (else the setting, else 60)
    std::optional<int> bots;        // --bots N: shooter bots in the offline match (0..19)
    // Posing as a device: only what the device tiers read changes, not the input mode.
    std::optional<int> deviceMemoryMB;  // --device-memory MB
    std::string deviceChip;             // --device-chip NAME, as a graphics driver names it
    std::string devicePlatform;         // --device-platform android|ios|desktop
    std::string lang;                   // --lang en|ru: the interface's language for this run

    // Fixed frame time: asked for, or a scripted or pictured run.
    bool UsesFixedStep() const { return fixedStep || !scriptFile.empty() || !screenshotPath.empty(); }
    // The seed of every random source: given, the fixed default of a fixed-step run, else none.
    std::optional<unsigned> RandomSeed() const;
};

// The seed of scripted and pictured runs when no --seed is given.
constexpr unsigned DefaultFixedSeed = 12345;
// One frame of a fixed-step run.
constexpr float FixedFrameTime = 1.0f / 60.0f;
// The frame cap of windowed play when neither --max-fps nor the setting says otherwise.
constexpr int DefaultMaxFps = 60;
// The player's setting of the frame cap (frames a second, 0 for none).
constexpr const char* MaxFpsSettingKey = "MaxFps";
// The preferences key that, at 1, draws through the OpenGL ES 3.0 context as --gles does.
constexpr const char* GlesSettingKey = "Gles";

// False with a one-line `error` for a flag that is unknown or lacks a valid value.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
std::string AppUsage();
std::string DefaultProfileDir();
std::string FindAssetDir(const std::string& executablePath);

}  // namespace app
