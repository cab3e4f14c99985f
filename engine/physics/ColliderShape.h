// The shape a collider asks for, in its own object's space before scale. The physics
// world compares it each step and rebuilds the Bullet shape only when it changed.
#pragma once
#include <memory>

#include "engine/core/Vector3.h"

namespace engine {

struct TriangleMesh;

enum class ShapeType { None, Box, Sphere, Capsule, Mesh, ConvexMesh };

struct ColliderShape {
    ShapeType type = ShapeType::None;
    Vector3 center;
    Vector3 size;        // box
    float radius = 0;    // sphere, capsule
    float height = 0;    // capsule, end to end
    int direction = 1;   // capsule axis: 0 X, 1 Y, 2 Z
    std::shared_ptr<const TriangleMesh> mesh;

    bool operator==(const ColliderShape&) const = default;

    // Capsule colliders and character controllers describe the same shape.
    static ColliderShape Capsule(Vector3 center, float radius, float height, int direction) {
        ColliderShape s;
        s.type = ShapeType::Capsule;
        s.center = center;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        return s;
    }
};

}  // namespace engine
