/*
 * Turns a fill amount into triangles. BuildFill clamps the amount and returns nothing for an empty
 * fill or rectangle; straight fills become one quad, and partial radial fills become a fan around
 * the centre. Texture coordinates are taken relative to the full rectangle, so a partial fill cuts
 * the picture off instead of squeezing it. The last two functions measure and probe the resulting
 * triangles.
 */
#include "engine/ui/ImageFill.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {
FillVertex At(const Rect& r, Vector2 p) {
    return {p, {r.width != 0 ? (p.x - r.x) / r.width : 0, r.height != 0 ? (p.y - r.y) / r.height : 0}};
}

void Quad(std::vector<FillTriangle>& out, const Rect& full, Rect q) {
    const FillVertex a = At(full, {q.xMin(), q.yMin()}), b = At(full, {q.xMax(), q.yMin()});
    const FillVertex c = At(full, {q.xMax(), q.yMax()}), d = At(full, {q.xMin(), q.yMax()});
    out.push_back({{a, b, c}});
    out.push_back({{a, c, d}});
}

// Where the ray from the centre at `angle` (degrees, y up) leaves the rectangle.
Vector2 Boundary(const Rect& r, float angle) {
    const Vector2 c = r.center();
    const float hw = r.width / 2, hh = r.height / 2;
    const float dx = std::cos(angle * Mathf::Deg2Rad), dy = std::sin(angle * Mathf::Deg2Rad);
    // The ray leaves through the side it reaches first, hence the smaller scale. A direction
    // almost parallel to a pair of sides skips that pair, which avoids dividing by nearly zero. In
    // a 200 by 100 rectangle, angle 0 gives a scale of 100, the middle of the right side.
    float s = 1e30f;
    if (std::fabs(dx) > 1e-7f) s = std::min(s, hw / std::fabs(dx));
    if (std::fabs(dy) > 1e-7f) s = std::min(s, hh / std::fabs(dy));
    return {c.x + dx * s, c.y + dy * s};
}

void Radial(std::vector<FillTriangle>& out, const Rect& r, int origin, float amount, bool clockwise) {
    static constexpr float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = starts[Mathf::Clamp(origin, 0, 3)];
    const float sweep = 360.0f * amount * (clockwise ? -1.0f : 1.0f);  // clockwise on screen is a falling angle
    // Corner angles are where the boundary bends; each one inside the sweep becomes a vertex.
    const float cornerAngle = std::atan2(r.height / 2, r.width / 2) * Mathf::Rad2Deg;
    const float corners[4] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
    std::vector<float> angles{start};
    // The sweep can reach from -450 to 540 degrees, while the corner angles lie within one turn,
    // so they are also tried shifted by whole turns.
    for (int turn = -2; turn <= 2; ++turn)
        for (float c : corners) {
            const float a = c + 360.0f * turn;
            // Dividing by the signed sweep gives a position from 0 to 1 in either direction; the
            // sweep is not zero because BuildFill returns early at amount 0. For a square filled
            // by half clockwise from the bottom, the sweep is -180 and the corners at -135 and
            // -225 land at 0.25 and 0.75, which makes three triangles. Corners at the very start
            // or end are dropped, as they would add only slivers.
            const float rel = (a - start) / sweep;
            if (rel > 1e-6f && rel < 1 - 1e-6f) angles.push_back(a);
        }
    angles.push_back(start + sweep);
    // Start and end keep their places; only the corners between them are put in sweep order, so
    // that neighbouring angles form the fan.
    std::sort(angles.begin() + 1, angles.end() - 1,
              [&](float x, float y) { return (x - start) / sweep < (y - start) / sweep; });
    const FillVertex centre = At(r, r.center());
    for (std::size_t i = 0; i + 1 < angles.size(); ++i)
        out.push_back({{centre, At(r, Boundary(r, angles[i])), At(r, Boundary(r, angles[i + 1]))}});
}
}  // namespace

std::vector<FillTriangle> BuildFill(const Rect& r, FillMethod method, int origin, float amount, bool clockwise) {
    std::vector<FillTriangle> out;
    amount = Mathf::Clamp01(amount);
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return out;
    switch (method) {
        case FillMethod::Horizontal: {
            const float w = r.width * amount;
            Quad(out, r, origin == 1 ? Rect(r.xMax() - w, r.y, w, r.height) : Rect(r.x, r.y, w, r.height));
            break;
        }
        case FillMethod::Vertical: {
            const float h = r.height * amount;
            Quad(out, r, origin == 1 ? Rect(r.x, r.yMax() - h, r.width, h) : Rect(r.x, r.y, r.width, h));
            break;
        }
        case FillMethod::Radial360:
            if (amount >= 1) Quad(out, r, r);
            else Radial(out, r, origin, amount, clockwise);
            break;
    }
    return out;
}

float TrianglesArea(const std::vector<FillTriangle>& tris) {
    float area = 0;
    for (const FillTriangle& t : tris) {
        const Vector2 a = t.v[0].position, b = t.v[1].position, c = t.v[2].position;
        // Half the absolute cross product, so the winding does not matter; overlapping triangles
        // would count twice.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

bool TrianglesContain(const std::vector<FillTriangle>& tris, Vector2 p) {
    for (const FillTriangle& t : tris) {
        const Vector2 a = t.v[0].position, b = t.v[1].position, c = t.v[2].position;
        const float d1 = (p.x - b.x) * (a.y - b.y) - (a.x - b.x) * (p.y - b.y);
        const float d2 = (p.x - c.x) * (b.y - c.y) - (b.x - c.x) * (p.y - c.y);
        const float d3 = (p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y);
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        // The point is inside when it is not on opposite sides of two edges. Zeros agree with
        // either sign, so points on an edge count as inside for both windings.
        if (!(neg && pos)) return true;
    }
    return false;
}

}  // namespace engine
