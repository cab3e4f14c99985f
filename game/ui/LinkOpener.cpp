/*
 * Checks an address against a short list of schemes and forbidden characters, then hands it to the
 * custom launcher if one is set, or to the desktop's opener program. Open refuses before either
 * route is taken, so both receive only what IsOpenableUrl accepted.
 */
#include "game/ui/LinkOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/device/Application.h"

namespace game {

namespace {
// Only s is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool LinkOpener::IsOpenableUrl(std::string_view url) {
    if (url.size() > 2048) return false;
    std::size_t rest;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "market://")) rest = 9;
    else if (StartsWithNoCase(url, "itms-apps://")) rest = 12;
    else return false;
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '.' || url[rest] == ':') return false;  // no host
    // Read as unsigned, so UTF-8 bytes from 0x80 up are not taken for negative values and refused
    // as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>')
            return false;
    return true;
}

bool LinkOpener::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        engine::Log::Warning("link not opened: \"", url.substr(0, 80), "\" is neither https nor a store link");
        return false;
    }
    const std::string address(url);
    if (const auto& custom = launcher.get()) return custom(address);
    return LaunchSystemOpener(address);
}

bool LinkOpener::LaunchSystemOpener(const std::string& url) {
    const char* opener = nullptr;
    switch (engine::Application::platform()) {
    case engine::RuntimePlatform::LinuxPlayer: opener = "xdg-open"; break;
    case engine::RuntimePlatform::OSXPlayer: opener = "open"; break;
    default: break;
    }
    if (!opener) {
        engine::Log::Warning("link not opened: this platform has no link opener in this build");
        return false;
    }
    // Twice forked so the opener is nobody's child here and leaves no zombie behind.
    const pid_t child = fork();
    if (child < 0) {
        engine::Log::Warning("link not opened: cannot start ", opener);
        return false;
    }
    if (child == 0) {
        if (fork() == 0) {
            char* const argv[] = {const_cast<char*>(opener), const_cast<char*>(url.c_str()), nullptr};
            execvp(opener, argv);
            // Reached only if execvp fails. _exit skips the exit handlers and buffered output
            // inherited from the game.
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    // Collects the middle process, which exits right after its own fork, so the game does not wait
    // for the browser.
    waitpid(child, &status, 0);
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) engine::Log::Warning("link not opened: cannot start ", opener);
    return ok;
}

}  // namespace game
