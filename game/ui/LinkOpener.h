// Opens a web address in the system's browser: on the desktop through xdg-open (macOS: open),
// started directly with the address as its only argument, never through a shell. Only https
// addresses and the two stores' own links (market://, itms-apps://) are opened: the one rule for
// every link of the game (menu links, the banner, promoted applications, the billboard, the
// rating prompt); anything else is refused and logged.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/WorldLocal.h"

namespace game {

class LinkOpener {
public:
    // Stands in for the system opener (tests, bots); gets the checked address.
    static inline engine::WorldLocal<std::function<bool(const std::string&)>> launcher{};

    // False when the address was refused or the opener could not be started.
    static bool Open(std::string_view url);
    // An https or store address with a host and no spaces, control characters or quotes, at most 2048 bytes.
    static bool IsOpenableUrl(std::string_view url);

private:
    static bool LaunchSystemOpener(const std::string& url);
};

}  // namespace game
