// Pictures that came at run time (a downloaded banner), kept as their PNG bytes for the life
// of the process under ids of their own ("downloaded/..."); an image names one like an asset
// and the canvas renderer decodes it from here instead of from assets/.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::DownloadedPictures {

inline constexpr std::string_view Prefix = "downloaded/";
inline constexpr std::uint32_t MaxSide = 4096;

// Width and height from a PNG's header; false when `png` is no PNG or a side is 0 or over MaxSide.
bool PngSize(std::string_view png, std::uint32_t& width, std::uint32_t& height);
// Keeps `png` (checked by PngSize) and returns its id: the same bytes give the same id.
// Empty when it is no acceptable PNG.
std::string Add(std::string png);
// The bytes of an id from Add; none for any other.
const std::string* Find(std::string_view id);
bool IsDownloadedId(std::string_view id);

}  // namespace engine::DownloadedPictures
