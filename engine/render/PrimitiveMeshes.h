// The built-in shapes, sized as players know them: a unit cube, a sphere of diameter 1,
// a capsule and a cylinder 2 high and 1 wide, a 10 x 10 plane facing up, a unit quad facing -Z.
#pragma once
#include <memory>

#include "engine/core/Reflection.h"

#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveType { None, Cube, Sphere, Capsule, Cylinder, Plane, Quad };

struct PrimitiveMeshes {
    static std::shared_ptr<Mesh> Create(PrimitiveType type);
    static std::shared_ptr<Mesh> Cube();
    static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> Capsule(int segments = 24, int ringsPerCap = 8);
    static std::shared_ptr<Mesh> Cylinder(int segments = 24);
    static std::shared_ptr<Mesh> Plane();
    static std::shared_ptr<Mesh> Quad();
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::PrimitiveType, {{"None", 0}, {"Cube", 1}, {"Sphere", 2}, {"Capsule", 3},
                                          {"Cylinder", 4}, {"Plane", 5}, {"Quad", 6}})
