/*
 * Turns the game's command line into checked options and works out the random seed, profile folder
 * and asset folder of a run. ParseAppOptions first walks the words and checks each value by itself
 * through the small helpers above it, then applies the rules between flags, which need all of them
 * read because flags may come in any order. An empty string or an unset optional reads as a flag
 * that was not given, both in those rules and in RandomSeed. The first failure ends the parse with
 * one message and leaves the options partly filled, so they count only after a true return.
 */
#include "apps/game/AppOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "game/data/EnumText.h"
#include "game/data/GameModes.h"
#include "game/net/RemoteConfig.h"
#include "netservice/client/NetworkSettings.h"

namespace app {

namespace fs = std::filesystem;

namespace {
// Runs longer than these are no runs anyone asks for; beyond them numbers stop being exact.
constexpr long kMaxFrames = 1'000'000'000;
// ParseAppOptions applies this after ParseLong; AppUsage writes the 19 out by hand, so a new limit
// has to be changed there too.
constexpr long kMaxBots = 19;  // a room of 20 with the player
// ParseDouble holds --seconds, --say-at and --kick-at to this. The message for --seconds spells
// the number out by hand, so both change together.
constexpr double kMaxSeconds = 10'000'000;

// Reads a whole decimal number from 0 to max: "12" passes, while "12a", "1.5" and an empty text do
// not. out may already hold the number when it is refused for its range or for what follows it,
// and is untouched when the first character is refused, so callers parse into a local and copy it
// only after success.
bool ParseLong(const std::string& s, long& out, long max = kMaxFrames) {
    // strtol by itself would skip a leading space and take a sign, so " 5" and "+5" would pass;
    // they are stopped before it runs.
    if (s.empty() || s.front() == '-' || s.front() == '+' || s.front() == ' ') return false;
    // strtol signals a number too big for a long through errno but does not clear it on success,
    // so a value left by an earlier call has to go first.
    errno = 0;
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    // end stops at the first character strtol could not use: for "12a" that is the "a", so the
    // text is refused as a whole.
    return errno == 0 && *end == '\0' && out >= 0 && out <= max;
}
// Unlike ParseLong this leaves signs to the range check: "-1" fails it and "+5" passes. Fractions
// and exponents are read as well, so "1e3" is 1000.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty() || s.front() == ' ') return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod takes the words "inf" and "nan" as numbers without setting errno, hence the isfinite
    // test.
    return errno == 0 && *end == '\0' && std::isfinite(out) && out >= 0 && out <= kMaxSeconds;
}
// Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2" for the
// height, which ParseLong refuses. A capital X does not separate. w and h are written only when
// both numbers pass, so a bad size leaves the caller's width and height as they were.
bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    long lw, lh;
    if (!ParseLong(s.substr(0, x), lw) || !ParseLong(s.substr(x + 1), lh)) return false;
    if (lw < 64 || lh < 64 || lw > 16384 || lh > 16384) return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}
// The limit counts bytes, not letters: 64 ASCII letters fit, but only 32 Cyrillic ones, which take
// two bytes each in UTF-8. Spaces pass; tabs and line breaks do not.
bool ValidName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    // unsigned char matters here: where char is signed, the bytes of UTF-8 letters beyond ASCII
    // would be negative, fall below 0x20 and be refused.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}
}  // namespace

// args holds the flags alone; the program's own name in front would be reported as an unknown
// flag. No field is reset here, so o should come in with its defaults. A flag given twice keeps
// its last value: "--seed 1 --seed 2" leaves 2.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the word after the flag and moves i past it, so the loop does not read the value
        // as a flag. Whatever stands there is taken, even a word that starts with dashes: after
        // "--map --offline" the map is "--offline" and offline stays false. It fails only when the
        // flag is the last word.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // --help just sets its field and parsing goes on, so a bad flag beside it still makes the
        // call fail.
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--gles") o.gles = true;
        else if (a == "--no-interface") o.noInterface = true;
        else if (a == "--frames") {
            // 0 is a valid count at this point; the rule against it for --screenshot waits until
            // all flags are read.
            long n;
            if (!value(v)) return false;
            // Assignment binds tighter than the comma: error gets the text, then the whole
            // expression yields false. The failures below use the same form.
            if (!ParseLong(v, n))
                return error = "--frames needs a whole number from 0 to " + std::to_string(kMaxFrames) + ", not \"" + v +
                               "\"",
                       false;
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v)) return false;
            if (!ParseDouble(v, s))
                return error = "--seconds needs a number from 0 to 10000000, not \"" + v + "\"", false;
            o.seconds = s;
        } else if (a == "--profile") {
            if (!value(o.profileDir)) return false;
        } else if (a == "--assets") {
            if (!value(o.assetDir)) return false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!ParseSize(v, o.width, o.height))
                return error = "--size needs WIDTHxHEIGHT between 64 and 16384, not \"" + v + "\"", false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath)) return false;
        } else if (a == "--log") {
            if (!value(o.logLevel)) return false;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--map") {
            if (!value(o.map)) return false;
        } else if (a == "--team") {
            if (!value(o.team)) return false;
            if (o.team != "A" && o.team != "B" && o.team != "choose")
                return error = "--team needs A, B or choose, not \"" + o.team + "\"", false;
        } else if (a == "--report") {
            if (!value(o.reportFile)) return false;
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return false;
            // With an error_code a missing or unreachable path gives false instead of an
            // exception. A folder is refused too; the script's own lines are not looked at here.
            std::error_code ec;
            if (!fs::is_regular_file(o.scriptFile, ec))
                return error = "--script needs a file, not \"" + o.scriptFile + "\"", false;
        } else if (a == "--server") {
            if (!value(o.server)) return false;
            // The parsed settings are dropped at the end of this branch: the call only checks the
            // form early, and the text is what the options keep.
            netservice::NetworkSettings checked;
            if (!netservice::NetworkSettings::Parse(o.server, checked))
                return error = "--server needs HOST:PORT (port 1..65535), not \"" + o.server + "\"", false;
        } else if (a == "--autoplay") {
            if (!value(o.autoplay)) return false;
            if (o.autoplay != "offline" && o.autoplay != "teamfight" && o.autoplay != "browser" && o.autoplay != "create" &&
                o.autoplay != "join" && o.autoplay != "shop" && o.autoplay != "freecoins")
                return error = "--autoplay needs offline, teamfight, browser, create, join, shop or freecoins, not \"" + o.autoplay +
                               "\"",
                       false;
        } else if (a == "--mode") {
            if (!value(o.mode)) return false;
            game::GameMode mode;
            if (!game::TryParseEnum(o.mode, mode))
                return error = "--mode needs PvP, TeamFight, Sandbox, ZombieSurvival or CaptureFlag, not \"" + o.mode + "\"",
                       false;
            // A name that parses can still be a mode that cannot be played. WhyNotPlayable then
            // gives the reason, which becomes the message; an empty text lets the mode through.
            if (std::string why = game::GameModes::WhyNotPlayable(mode); !why.empty()) return error = "--mode: " + why, false;
        } else if (a == "--room-title") {
            if (!value(o.roomTitle)) return false;
            if (!ValidName(o.roomTitle)) return error = "--room-title needs 1 to 64 bytes of printable text", false;
        } else if (a == "--room-size") {
            long n;
            if (!value(v)) return false;
            // When ParseLong refuses the text, || stops before n is read, which matters because an
            // empty value leaves n unset. "0" and "21" do parse, so the narrower range is tested
            // here.
            if (!ParseLong(v, n) || n < 1 || n > 20) return error = "--room-size needs a whole number from 1 to 20, not \"" + v + "\"", false;
            o.roomSize = static_cast<int>(n);
        } else if (a == "--room-password") {
            if (!value(o.roomPassword)) return false;
            if (!ValidName(o.roomPassword)) return error = "--room-password needs 1 to 64 bytes of printable text", false;
        } else if (a == "--config-url") {
            if (!value(o.configUrl)) return false;
            if (!game::RemoteConfigSettings::IsHttpsUrl(o.configUrl))
                return error = "--config-url needs an https address", false;
        } else if (a == "--config-ca") {
            if (!value(o.configCa)) return false;
        } else if (a == "--say") {
            if (!value(o.say)) return false;
            if (!ValidName(o.say)) return error = "--say needs 1 to 64 bytes of printable text", false;
        } else if (a == "--say-at") {
            if (!value(v)) return false;
            // ParseDouble writes straight into the option, so after a refusal sayAt may hold the
            // refused number; the false return marks the options as not to be used. --kick-at
            // works the same way.
            if (!ParseDouble(v, o.sayAt)) return error = "--say-at needs seconds, not \"" + v + "\"", false;
        } else if (a == "--kick-at") {
            if (!value(v)) return false;
            if (!ParseDouble(v, o.kickAt)) return error = "--kick-at needs seconds, not \"" + v + "\"", false;
        } else if (a == "--kick") {
            if (!value(o.kick)) return false;
            if (!ValidName(o.kick)) return error = "--kick needs a player's name", false;
        } else if (a == "--watch") {
            if (!value(o.watch)) return false;
            if (o.watch != "full" && o.watch != "close") return error = "--watch needs full or close, not \"" + o.watch + "\"", false;
        } else if (a == "--after-table") {
            if (!value(o.afterTable)) return false;
            if (o.afterTable != "menu" && o.afterTable != "shop")
                return error = "--after-table needs menu or shop, not \"" + o.afterTable + "\"", false;
        } else if (a == "--buy") {
            if (!value(o.buy)) return false;
            if (!ValidName(o.buy)) return error = "--buy needs 1 to 64 bytes of printable text", false;
        } else if (a == "--load-game") {
            if (!value(o.loadGame)) return false;
            if (!ValidName(o.loadGame)) return error = "--load-game needs 1 to 64 bytes of printable text", false;
        } else if (a == "--room") {
            if (!value(o.roomName)) return false;
            if (!ValidName(o.roomName)) return error = "--room needs 1 to 64 bytes of printable text", false;
        } else if (a == "--name") {
            if (!value(o.playerName)) return false;
            if (!ValidName(o.playerName)) return error = "--name needs 1 to 64 bytes of printable text", false;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--seed") {
            long n;
            if (!value(v)) return false;
            // The bound is passed in because the default of kMaxFrames would cut the range short.
            // 4294967295 is the largest 32-bit unsigned value, so the cast keeps a seed as typed.
            if (!ParseLong(v, n, 0xFFFFFFFFL)) return error = "--seed needs a whole number 0..4294967295, not \"" + v + "\"", false;
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--max-fps") {
            long n;
            if (!value(v)) return false;
            // 0 is stored as a choice of its own, no cap, and differs from an unset maxFps, which
            // leaves the cap to the setting or the default.
            if (!ParseLong(v, n) || n > 1000) return error = "--max-fps needs 0 (no cap) to 1000, not \"" + v + "\"", false;
            o.maxFps = static_cast<int>(n);
        } else if (a == "--bots") {
            long n;
            if (!value(v)) return false;
            if (!ParseLong(v, n) || n > kMaxBots)
                return error = "--bots needs a whole number from 0 to " + std::to_string(kMaxBots) + ", not \"" + v + "\"", false;
            o.bots = static_cast<int>(n);
        } else if (a == "--device-memory") {
            if (!value(v)) return false;
            long n = 0;
            if (!ParseLong(v, n) || n > 1048576)
                return error = "--device-memory needs megabytes from 0 to 1048576, not \"" + v + "\"", false;
            o.deviceMemoryMB = static_cast<int>(n);
        } else if (a == "--device-chip") {
            if (!value(o.deviceChip)) return false;
            if (!ValidName(o.deviceChip)) return error = "--device-chip needs 1 to 64 bytes of printable text", false;
        } else if (a == "--device-platform") {
            if (!value(o.devicePlatform)) return false;
            if (o.devicePlatform != "android" && o.devicePlatform != "ios" && o.devicePlatform != "desktop")
                return error = "--device-platform needs android, ios or desktop, not \"" + o.devicePlatform + "\"", false;
        } else if (a == "--lang") {
            if (!value(o.lang)) return false;
            if (o.lang != "en" && o.lang != "ru") return error = "--lang needs en or ru, not \"" + o.lang + "\"", false;
        } else {
            // Stray words without dashes end here as well, since a word that is not taken as a
            // value has to be a known flag.
            error = "unknown flag \"" + a + "\" (see --help)";
            return false;
        }
    }
    // The rules between flags start here, after the loop, so the order on the command line does
    // not matter. They run from top to bottom and the first broken one gives the message.
    if (!o.autoplay.empty() && o.offline) return error = "--autoplay plays from the main menu; leave out --offline", false;
    // True for the ways of play in which the command line may choose map and mode. With --autoplay
    // teamfight it is false, so a --map or --mode beside it is refused.
    const bool picksGame = o.offline || o.autoplay == "offline" || o.autoplay == "create";
    if (!o.mode.empty() && !picksGame)
        return error = "--mode picks the mode of an offline game or a created room; add --offline, --autoplay offline or "
                       "--autoplay create",
               false;
    if (!o.map.empty() && !picksGame)
        return error = "--map picks the map of an offline game or a created room; add --offline, --autoplay offline or "
                       "--autoplay create",
               false;
    // The name is looked up only now, so a --map with no game to use it reports the missing flag
    // first, whatever the name is.
    if (!o.map.empty()) {
        game::MapID map;
        if (!game::TryParseEnum(o.map, map)) return error = "--map needs a map id such as Farm, not \"" + o.map + "\"", false;
    }
    // --team without --mode skips this check and is allowed; an offline game then becomes a team
    // fight, as AppUsage tells the player.
    if (!o.mode.empty() && !o.team.empty()) {
        game::GameMode mode{};
        // The result can be ignored: the loop has already turned away a mode name that does not
        // parse.
        game::TryParseEnum(o.mode, mode);
        if (!game::GameModes::IsTeamMode(mode))
            return error = "--team gives the side in a team mode (TeamFight, CaptureFlag); --mode " + o.mode + " has no teams",
                   false;
    }
    // roomSize is tested for being set, not for its number.
    if ((!o.roomTitle.empty() || o.roomSize) && o.autoplay != "create")
        return error = "--room-title and --room-size are for --autoplay create", false;
    if (!o.roomPassword.empty() && o.autoplay != "create" && o.autoplay != "join")
        return error = "--room-password is for --autoplay create or join", false;
    if (!o.watch.empty() && o.autoplay != "freecoins") return error = "--watch is for --autoplay freecoins", false;
    if (!o.afterTable.empty() && o.autoplay != "offline") return error = "--after-table is for --autoplay offline", false;
    if (!o.buy.empty() && o.autoplay != "offline" && o.autoplay != "shop")
        return error = "--buy is for --autoplay offline or shop", false;
    if (!o.loadGame.empty() && (o.offline || !o.autoplay.empty()))
        return error = "--load-game starts from the menu by itself; leave out --offline and --autoplay", false;
    if (!o.roomName.empty() && o.autoplay != "join") return error = "--room names the room of --autoplay join", false;
    // Together with the rule before it this ties the two flags both ways: --room needs join, and
    // join cannot do without a room to press.
    if (o.autoplay == "join" && o.roomName.empty()) return error = "--autoplay join needs --room NAME", false;
    // bots is tested for being set, so even "--bots 0" needs an offline match.
    if (o.bots && !o.offline && o.autoplay != "offline")
        return error = "--bots fills an offline match; add --offline or --autoplay offline", false;
    if (o.gles && o.headless) return error = "--gles draws in a window; leave out --headless", false;
    if (!o.screenshotPath.empty() && o.headless) return error = "--screenshot needs a window, not --headless", false;
    // This asks whether --frames was given at all. "--frames 0" passes here and is caught by the
    // next rule, since frames to save count from 1.
    if (!o.screenshotPath.empty() && !o.frames) return error = "--screenshot needs --frames N (the frame to save)", false;
    if (o.frames && *o.frames == 0 && !o.screenshotPath.empty()) return error = "--screenshot needs --frames of 1 or more", false;
    return true;
}

// The defaults and limits in this text are typed out, not read from AppOptions or the constants:
// 1280x720, 60 frames a second, 0 to 19 bots, room sizes 1 to 20. A change to one of them, or a
// new flag in ParseAppOptions, has to be repeated here by hand.
std::string AppUsage() {
    // Neighbouring literals are joined into one string, so each row carries its own line break and
    // the leading spaces that keep the columns straight.
    return "usage: game [flags]\n"
           "  --headless        run with no window, no GPU and no sound\n"
           "  --frames N        stop after N frames\n"
           "  --seconds S       stop after S seconds of game time\n"
           "  --profile DIR     keep the player's data in DIR (default: $XDG_DATA_HOME/pocket-arena)\n"
           "  --assets DIR      read scenes and templates from DIR\n"
           "  --size WxH        window size in pixels (default 1280x720)\n"
           "  --gles            draw through an OpenGL ES 3.0 context, as phones do (or the\n"
           "                    preference Gles = 1)\n"
           "  --screenshot FILE with --frames N: save frame N as a PNG picture and stop\n"
           "  --no-interface    draw the 3-D view alone, without the interface (the maps' pictures)\n"
           "  --log LEVEL       debug, info, warning or error on stderr (default info)\n"
           "  --offline         play in a local room with no server (with --map)\n"
           "  --map MAPID       the map of the match, e.g. Farm (--offline, --autoplay offline|create)\n"
           "  --team A|B|choose the side in a team mode, or the team panel waiting for a choice; without\n"
           "                    --mode it makes an offline game a team fight; online, A or B is the side\n"
           "                    taken in team fights\n"
           "  --report FILE     write a JSON summary of the match when the run ends\n"
           "  --script FILE     play timed touches, mouse moves and keys from FILE\n"
           "  --server H:P      the room service's address (default: GAME_ROOM_SERVER, else the\n"
           "                    profile's settings.json, else 127.0.0.1:5055)\n"
           "  --autoplay WHAT   play a way through the menu once it is up, pressing its buttons as a\n"
           "                    finger would: offline (the offline game: --mode, --map), teamfight\n"
           "                    (the quick team fight), browser (open the room browser and stay),\n"
           "                    create (a room from the browser: --mode, --map, --room-size,\n"
           "                    --room-title, --room-password), join (the browser's room --room, with\n"
           "                    --room-password for a private one), shop (open the shop and stay;\n"
           "                    with --buy ID the item is shown and bought when it can be), freecoins\n"
           "                    (the shop's free-coins screen; with --watch full|close its video)\n"
           "  --mode MODE       PvP, TeamFight, CaptureFlag, ZombieSurvival or Sandbox\n"
           "                    for --offline and --autoplay offline|create; the map must suit it\n"
           "                    (default with --offline: PvP, TeamFight with --team, ZombieSurvival on a\n"
           "                    zombie map)\n"
           "  --room-title T    the room's title (--autoplay create)\n"
           "  --room-size N     the room's size, 1 to 20 (--autoplay create)\n"
           "  --room-password P the room's password (--autoplay create), or the one typed (--autoplay join)\n"
           "  --room NAME       the room to join (--autoplay join)\n"
           "  --buy ID          --autoplay offline opens the shop first, buys the weapon or\n"
           "                    character ID (or applies it when owned), then starts the game\n"
           "  --watch full|close --autoplay freecoins lets the video run to its end, or closes it\n"
           "                    2 s in\n"
           "  --after-table menu|shop  --autoplay offline: once the first final table can be pressed,\n"
           "                    its menu button; with shop, the main menu's shop button then\n"
           "  --load-game TITLE a saved sandbox game of the profile, loaded into a new room from the menu\n"
           "  --name NAME       store NAME as the player's name first (cut to 13 characters)\n"
           "  --config-url URL  the remote configuration's https address (default: GAME_CONFIG_URL,\n"
           "                    else configUrl of the profile's settings.json, else\n"
           "                    https://localhost:8443/config.json of tools/serve_config.py)\n"
           "  --config-ca FILE  PEM authorities its server's certificate must chain to (default:\n"
           "                    GAME_CONFIG_CA, else configCaFile of settings.json, else the system's)\n"
           "  --say TEXT        in the match, once our character is in and --say-at S seconds of game\n"
           "                    time have passed, press CHAT, type TEXT and send it\n"
           "  --kick NAME       in the match, once NAME is in it, press KICK and NAME's row (the\n"
           "                    room's master removes him; anyone else's press does nothing), not\n"
           "                    before --kick-at S seconds of game time nor before --say's line\n"
           "  --fixed-step      each frame is 1/60 s of game and network time (implied by --script\n"
           "                    and --screenshot)\n"
           "  --seed N          seed every random source from N (fixed-step runs: a fixed default)\n"
           "  --max-fps N       cap a window's frames a second, 0 for none (default: the MaxFps\n"
           "                    setting, else 60)\n"
           "  --bots N          N shooter bots (0 to 19) in the offline match (default: none with\n"
           "                    --offline, 5 from the menu's offline button)\n"
           "  --device-memory MB      pose as a device with MB of memory (device tiers only)\n"
           "  --device-chip NAME      pose as a device with this graphics chip name\n"
           "  --device-platform P     pose as android, ios or desktop (not the input mode)\n"
           "  --lang en|ru      the interface's language for this run (else the setting, else\n"
           "                    the system language)\n"
           "  --help            this text\n";
}

std::optional<unsigned> AppOptions::RandomSeed() const {
    // The optional is tested, not the number in it, so "--seed 0" gives 0 and does not fall
    // through to the default.
    if (seed) return seed;
    // A script or a screenshot counts even without --fixed-step, so two plain runs of the same
    // script both start from 12345.
    if (UsesFixedStep()) return DefaultFixedSeed;
    return std::nullopt;
}

// Only builds the path; no folder is created or checked. XDG_DATA_HOME=/data gives
// /data/pocket-arena, and with just HOME=/home/player it is
// /home/player/.local/share/pocket-arena.
std::string DefaultProfileDir() {
    // A variable that is set but empty counts as unset; otherwise the path would be a bare
    // "pocket-arena" in the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "pocket-arena").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "pocket-arena").string();
    // With neither variable the folder is relative, so it depends on where the game is started.
    return "profile";
}

// Climbs from the executable's folder and takes the nearest match. For /work/build/bin/game it
// tries /work/build/bin, /work/build and then /work, so a build folder inside a source tree finds
// the tree's assets.
std::string FindAssetDir(const std::string& executablePath) {
    // GAME_ASSETS wins and is returned unchecked, so a wrong folder there is not replaced by one
    // found below.
    if (const char* env = std::getenv("GAME_ASSETS"); env && *env) return env;
    std::error_code ec;
    // Resolves links and relative parts so that the climb has real parents to follow. On an error
    // the path comes back empty, the loop does not run and the plain "assets" is returned.
    fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
    // The root's parent is the root again, so without the root_path test the climb would not end;
    // the root itself is not searched. A relative path ends on the empty test instead.
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (fs::exists(dir / "assets" / "project.json")) return (dir / "assets").string();
    return "assets";
}

}  // namespace app
