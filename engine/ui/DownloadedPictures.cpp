/*
 * Admits PNG bytes by their header alone, keeps them in one process-wide map and returns ids built
 * from the content, which Find looks up.
 */
#include "engine/ui/DownloadedPictures.h"

#include <functional>
#include <map>

namespace engine::DownloadedPictures {

namespace {
std::map<std::string, std::string, std::less<>>& Store() {
    static std::map<std::string, std::string, std::less<>> pictures;
    return pictures;
}
// The uint8_t casts stop bytes from 0x80 up sign-extending over the higher ones; 00 00 01 00 gives
// 256.
std::uint32_t BigEndian(std::string_view s, std::size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}
}  // namespace

bool PngSize(std::string_view png, std::uint32_t& width, std::uint32_t& height) {
    static constexpr std::string_view Signature{"\x89PNG\r\n\x1a\n", 8};
    // 33 bytes cover the signature (8) and the whole IHDR chunk (25), so the reads at 16 and 20
    // stay in bounds.
    if (png.size() < 33 || png.substr(0, 8) != Signature || png.substr(12, 4) != "IHDR") return false;
    width = BigEndian(png, 16);
    height = BigEndian(png, 20);
    return width > 0 && height > 0 && width <= MaxSide && height <= MaxSide;
}

std::string Add(std::string png) {
    std::uint32_t w = 0, h = 0;
    if (!PngSize(png, w, h)) return {};
    const std::string id = std::string(Prefix) + std::to_string(std::hash<std::string>{}(png)) + "-" +
                           std::to_string(png.size()) + ".png";
    // An id already present keeps its first entry; entries are never erased, so pointers from Find
    // stay valid.
    Store().emplace(id, std::move(png));
    return id;
}

const std::string* Find(std::string_view id) {
    auto it = Store().find(id);
    return it == Store().end() ? nullptr : &it->second;
}

bool IsDownloadedId(std::string_view id) { return id.substr(0, Prefix.size()) == Prefix; }

}  // namespace engine::DownloadedPictures
