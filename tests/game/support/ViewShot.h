// A picture a camera took, read where that camera sees a point of the world: the picture tests'
// way to ask "is the car's red paint where the car is".
#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"

namespace gametest {

struct ViewShot {
    engine::Image image;
    engine::Camera* camera = nullptr;

    // The pixel (from the top left) where the camera sees `p`.
    std::pair<int, int> Pixel(engine::Vector3 p) const {
        const engine::Vector3 s = camera->WorldToScreenPoint(p);
        return {static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y)};
    }
    // Pixels passing `test` in a box of `half` pixels around where the camera sees `p`.
    int Around(engine::Vector3 p, int half, bool (*test)(const std::uint8_t*)) const {
        const auto [cx, cy] = Pixel(p);
        int n = 0;
        for (int y = std::max(0, cy - half); y < std::min(image.height, cy + half); ++y)
            for (int x = std::max(0, cx - half); x < std::min(image.width, cx + half); ++x) n += test(image.At(x, y)) ? 1 : 0;
        return n;
    }
    // The width and height of the box holding the pixels passing `test` around where `p` is seen.
    std::pair<int, int> Extent(engine::Vector3 p, int half, bool (*test)(const std::uint8_t*)) const {
        const auto [cx, cy] = Pixel(p);
        int x0 = cx + half, x1 = cx - half, y0 = cy + half, y1 = cy - half;
        for (int y = std::max(0, cy - half); y < std::min(image.height, cy + half); ++y)
            for (int x = std::max(0, cx - half); x < std::min(image.width, cx + half); ++x)
                if (test(image.At(x, y))) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        return {std::max(0, x1 - x0 + 1), std::max(0, y1 - y0 + 1)};
    }
};

}  // namespace gametest
