// Setters of one coordinate of a transform, keeping the other two.
#pragma once

namespace engine {

// Groups stateless static helpers that each read a whole vector from a Transform and write it back
// with one coordinate changed. A null transform is ignored. The forward declaration is enough here
// because only pointers are passed.
class Transform;

struct ExtensionsMethods {
    static void SetPositionX(Transform* t, float v);
    static void SetPositionY(Transform* t, float v);
    static void SetPositionZ(Transform* t, float v);
    // Goes through the localPosition pair of the transform, not the position pair used above.
    static void SetLocalPositionX(Transform* t, float v);
    static void SetLocalPositionY(Transform* t, float v);
    static void SetLocalPositionZ(Transform* t, float v);
    static void SetEulerX(Transform* t, float v);
    static void SetEulerY(Transform* t, float v);
    static void SetEulerZ(Transform* t, float v);
    static void SetLocalEulerX(Transform* t, float v);
    static void SetLocalEulerY(Transform* t, float v);
    static void SetLocalEulerZ(Transform* t, float v);
    static void SetLocalScaleX(Transform* t, float v);
    static void SetLocalScaleY(Transform* t, float v);
    static void SetLocalScaleZ(Transform* t, float v);
};

}  // namespace engine
