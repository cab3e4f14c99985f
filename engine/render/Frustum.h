// The six planes of a view volume, for keeping what no camera sees out of the draw lists.
#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"

namespace engine {

struct Frustum {
    struct Plane {
        Vector3 normal;  // points inside
        float distance = 0;
    };
    Plane planes[6];

    // From a view-projection matrix whose clip volume is -w..w on every axis.
    static Frustum FromMatrix(const Matrix4x4& viewProjection);
    // False only when the box lies wholly outside one plane.
    bool Intersects(const Bounds& b) const;
};

}  // namespace engine
