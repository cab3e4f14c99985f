/*
 * Builds the vertices and triangles of the built-in shapes in code. Flat shapes are made of Face
 * calls; round ones lay out rows of vertices from top to bottom and let Band join them, with the
 * cylinder adding its caps by hand. Each builder finishes through Done and returns a newly made
 * mesh, so changing one result does not affect another.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {
// Returns the new vertex's index, which the callers need for their triangles.
std::uint32_t Add(Mesh& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// Four corners of one flat face, two triangles.
void Face(Mesh& m, Vector3 n, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // Corners go round the face and take uv (0,0), (1,0), (1,1), (0,1) in that order. Vertices are
    // not shared between faces, so each keeps its own flat normal: a cube has 24 vertices, not 8.
    auto i0 = Add(m, a, n, {0, 0}), i1 = Add(m, b, n, {1, 0}), i2 = Add(m, c, n, {1, 1}), i3 = Add(m, d, n, {0, 1});
    m.AddTriangle(i0, i1, i2, n);
    m.AddTriangle(i0, i2, i3, n);
}

// A grid of rows x (segments + 1) vertices joined into a closed band; normals point outward.
void Band(Mesh& m, std::uint32_t first, int rows, int segments) {
    // The extra column repeats the first position with u = 1, so the texture does not run
    // backwards across the seam and s + 1 needs no wrapping.
    const std::uint32_t cols = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // a and b are neighbours in one row, c and d lie below them in the next. With 24
            // segments and first = 0, r = 1 and s = 2 give a = 27, b = 28, c = 52, d = 53.
            std::uint32_t a = first + static_cast<std::uint32_t>(r) * cols + static_cast<std::uint32_t>(s);
            std::uint32_t b = a + 1, c = a + cols, d = c + 1;
            // The sum is not normalized; it only gives the outward direction of this cell.
            Vector3 n = (m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal + m.vertices[d].normal);
            // Where two corners share one position, the cell is a triangle, and splitting it in
            // two would add one with no area. On the sphere's top row sin(theta) is 0, so a and b
            // coincide.
            if (m.vertices[a].position == m.vertices[b].position) m.AddTriangle(a, d, c, n);  // pole
            else if (m.vertices[c].position == m.vertices[d].position) m.AddTriangle(a, b, c, n);
            else {
                m.AddTriangle(a, b, d, n);
                m.AddTriangle(a, d, c, n);
            }
        }
}

// Called last by the builders, so Changed() runs once the geometry is complete.
std::shared_ptr<Mesh> Done(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    m->Changed();
    return m;
}
}  // namespace

std::shared_ptr<Mesh> PrimitiveMeshes::Create(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube: return Cube();
        case PrimitiveType::Sphere: return Sphere();
        case PrimitiveType::Capsule: return Capsule();
        case PrimitiveType::Cylinder: return Cylinder();
        case PrimitiveType::Plane: return Plane();
        case PrimitiveType::Quad: return Quad();
        case PrimitiveType::None: break;
    }
    // None, or a value outside the enum, gives null, so callers must be ready for it.
    return nullptr;
}

std::shared_ptr<Mesh> PrimitiveMeshes::Cube() {
    auto m = std::make_shared<Mesh>();
    const float h = 0.5f;
    Face(*m, {0, 0, 1}, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h});
    Face(*m, {0, 0, -1}, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h});
    Face(*m, {1, 0, 0}, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h});
    Face(*m, {-1, 0, 0}, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h});
    Face(*m, {0, 1, 0}, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h});
    Face(*m, {0, -1, 0}, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h});
    return Done(m, "Cube");
}

// Both counts are divisors and must be above zero. The defaults give 17 rows of 25 vertices, 425
// in all.
std::shared_ptr<Mesh> PrimitiveMeshes::Sphere(int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    for (int r = 0; r <= rings; ++r) {
        float theta = Mathf::PI * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * Mathf::PI * float(s) / float(segments);
            // theta runs from the top pole (0) to the bottom (pi) and phi goes round the Y axis. n
            // has length 1, so it serves as the normal and, halved, as the position.
            Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            Add(*m, n * 0.5f, n, {float(s) / float(segments), 1.0f - float(r) / float(rings)});
        }
    }
    Band(*m, 0, rings + 1, segments);
    return Done(m, "Sphere");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Capsule(int segments, int ringsPerCap) {
    auto m = std::make_shared<Mesh>();
    const float radius = 0.5f, half = 0.5f;  // 2 high: two caps of 0.5 on a 1 long middle
    int rows = 0;
    for (int cap = 0; cap < 2; ++cap)
        for (int r = 0; r <= ringsPerCap; ++r, ++rows) {
            // The first cap covers theta 0 to pi/2 and the second pi/2 to pi, so the equator row
            // is made twice, at y = 0.5 and y = -0.5. Band joins those two rows into the straight
            // middle, and no separate side is needed.
            float theta = Mathf::PI * 0.5f * (float(r) / float(ringsPerCap) + float(cap));
            float yOffset = cap == 0 ? half : -half;
            for (int s = 0; s <= segments; ++s) {
                float phi = 2 * Mathf::PI * float(s) / float(segments);
                Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
                Vector3 p = n * radius + Vector3{0, yOffset, 0};
                // v follows height, not the ring number, so the texture is not squeezed on the
                // middle: y = 1 gives 1, 0.5 gives 0.75 and -0.5 gives 0.25.
                Add(*m, p, n, {float(s) / float(segments), (p.y + 1.0f) * 0.5f});
            }
        }
    Band(*m, 0, rows, segments);
    return Done(m, "Capsule");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Cylinder(int segments) {
    auto m = std::make_shared<Mesh>();
    const float radius = 0.5f, half = 1.0f;
    for (int row = 0; row < 2; ++row)
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * Mathf::PI * float(s) / float(segments);
            Vector3 n{std::cos(phi), 0, std::sin(phi)};
            Add(*m, n * radius + Vector3{0, row == 0 ? half : -half, 0}, n, {float(s) / float(segments), row == 0 ? 1.0f : 0.0f});
        }
    Band(*m, 0, 2, segments);
    // The caps get their own vertices because their normals point along Y; sharing the side's rim
    // would shade the edge as if it were round.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? half : -half;
        Vector3 n{0, cap == 0 ? 1.0f : -1.0f, 0};
        auto centre = Add(*m, {0, y, 0}, n, {0.5f, 0.5f});
        for (int s = 0; s < segments; ++s) {
            float p0 = 2 * Mathf::PI * float(s) / float(segments), p1 = 2 * Mathf::PI * float(s + 1) / float(segments);
            auto a = Add(*m, {std::cos(p0) * radius, y, std::sin(p0) * radius}, n, {0.5f + std::cos(p0) * 0.5f, 0.5f + std::sin(p0) * 0.5f});
            auto b = Add(*m, {std::cos(p1) * radius, y, std::sin(p1) * radius}, n, {0.5f + std::cos(p1) * 0.5f, 0.5f + std::sin(p1) * 0.5f});
            // Both caps go round the rim in the same order although they face opposite ways, so n
            // is what tells them apart.
            m->AddTriangle(centre, a, b, n);
        }
    }
    return Done(m, "Cylinder");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Plane() {
    auto m = std::make_shared<Mesh>();
    const float h = 5;
    // One face covers the whole 10 x 10 area, so the texture spans it once and there are no
    // vertices between the corners.
    Face(*m, {0, 1, 0}, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h});
    return Done(m, "Plane");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Quad() {
    auto m = std::make_shared<Mesh>();
    const float h = 0.5f;
    // Same corner order as the cube's -Z face, but at z = 0, so the quad passes through its own
    // origin.
    Face(*m, {0, 0, -1}, {-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0});
    return Done(m, "Quad");
}

}  // namespace engine
