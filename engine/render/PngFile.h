// PNG pictures in and out (libpng): textures from assets, screenshots to files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel

    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

struct PngFile {
    // False with `error` for a missing, broken or oversized file.
    static bool Read(const std::string& path, Image& out, std::string& error);
    static bool Write(const std::string& path, const Image& image, std::string& error);
};

}  // namespace engine
