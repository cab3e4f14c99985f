/*
 * Feeds arbitrary bytes to the remote configuration parser and aborts unless it either refuses
 * with a reason or returns a document within its own limits. Abort is what makes a broken rule
 * count as a crash for the fuzzer.
 */
#include "fuzz/game/RemoteConfigTarget.h"

#include <cstdlib>
#include <string>

#include "game/net/RemoteConfig.h"

namespace gamefuzz {

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

void RemoteConfigDocument(const std::uint8_t* data, std::size_t size) {
    // The explicit size keeps zero bytes inside the text instead of ending it there.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto doc = game::RemoteConfig::Parse(text, error);
    if (!doc) {
        Check(!error.empty());
        return;
    }
    Check(doc->Apps.size() <= game::RemoteConfig::MaxApps);
    for (const auto& a : doc->Apps) Check(a.Id.size() <= game::RemoteConfig::MaxIdBytes);
    if (doc->NewGameBanner) {
        const auto& b = *doc->NewGameBanner;
        Check(b.Id.size() <= game::RemoteConfig::MaxIdBytes);
        for (const std::string* s : {&b.Image, &b.AndroidUrl, &b.iOSUrl, &b.gameTitle})
            Check(s->size() <= game::RemoteConfig::MaxTextBytes);
        // The key a banner would write stays short and printable.
        const std::string key = game::RemoteConfig::TriedKey(b.Id);
        Check(key.size() <= 8 + game::RemoteConfig::MaxIdBytes);
        // The range is 0x21 to 0x7E, so spaces, control characters and bytes from 0x80 up all
        // fail.
        for (unsigned char c : key) Check(c > 0x20 && c < 0x7F);
    }
}

}  // namespace gamefuzz
