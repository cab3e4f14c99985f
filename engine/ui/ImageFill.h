// Geometry of a filled image: the part of its rectangle that a fill amount covers, as
// triangles with texture coordinates. Pure math, shared by drawing and tests.
#pragma once
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };

struct FillVertex {
    Vector2 position;
    Vector2 uv;  // (0, 0) at the rectangle's lower-left corner
};

struct FillTriangle {
    FillVertex v[3];
};

// Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
// 1 right, 2 top, 3 left. `clockwise` is as seen on the screen.
std::vector<FillTriangle> BuildFill(const Rect& rect, FillMethod method, int origin, float amount, bool clockwise);
float TrianglesArea(const std::vector<FillTriangle>& tris);
bool TrianglesContain(const std::vector<FillTriangle>& tris, Vector2 p);

}  // namespace engine
