/*
 * Reads and writes PNG files as 8-bit RGBA through libpng's simplified API. Both directions fill a
 * png_image, report failure through the return value and `error`, and leave `error` alone on
 * success.
 */
#include "engine/render/PngFile.h"

#include <png.h>

#include <cstring>

namespace engine {

namespace {
constexpr int MaxSide = 8192;  // larger pictures are refused rather than eating memory
}

bool PngFile::Read(const std::string& path, Image& out, std::string& error) {
    png_image img;
    // libpng requires the struct to be zeroed and its version set before the first call.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        error = path + ": " + img.message;
        return false;
    }
    // Checked from the header, before the pixel buffer is allocated. The largest allowed picture
    // takes 8192 * 8192 * 4 bytes, or 256 MiB.
    if (img.width == 0 || img.height == 0 || img.width > MaxSide || img.height > MaxSide) {
        png_image_free(&img);
        error = path + ": picture size " + std::to_string(img.width) + "x" + std::to_string(img.height) + " not allowed";
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer size from the format.
    img.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        // The message lives inside img, so it is copied before img is released.
        error = path + ": " + img.message;
        png_image_free(&img);
        return false;
    }
    // `out` is filled only after decoding has succeeded, so a failed read leaves the caller's
    // image as it was.
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgba = std::move(pixels);
    return true;
}

bool PngFile::Write(const std::string& path, const Image& image, std::string& error) {
    // libpng trusts the given size, so a short buffer would be read past its end. A 2x2 image must
    // hold exactly 16 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        error = "no picture to write";
        return false;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(image.width);
    img.height = static_cast<png_uint_32>(image.height);
    img.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&img, path.c_str(), 0, image.rgba.data(), 0, nullptr)) {
        error = path + ": " + img.message;
        return false;
    }
    return true;
}

}  // namespace engine
