/*
 * Registers the box's two fields and describes the box unscaled, in the space of its object.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ENGINE_REGISTER(BoxCollider) {
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::Describe() const {
    ColliderShape s;
    s.type = ShapeType::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace engine
