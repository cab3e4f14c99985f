/*
 * Replaces a single coordinate of a transform's position, rotation angles or scale. Each public
 * setter only picks an axis number and a matching getter and setter of Transform, then hands them
 * to one shared template that does the read, the change and the write. Nothing is stored between
 * calls.
 */
#include "engine/core/ExtensionsMethods.h"

#include "engine/core/Transform.h"

namespace engine {

namespace {
// Get and Set are deduced from the member pointers, so one body serves every property. Both must
// name the same property in the same space, or the two untouched coordinates would be written back
// in the wrong terms.
template <class Get, class Set>
void SetAxis(Transform* t, int axis, float v, Get get, Set set) {
    if (!t) return;
    // Works on a copy, so the transform changes only through its own setter.
    Vector3 value = (t->*get)();
    value[axis] = v;
    (t->*set)(value);
}
}  // namespace

// With a position of (1, 2, 3), SetPositionX(t, 5) writes back (5, 2, 3).
void ExtensionsMethods::SetPositionX(Transform* t, float v) { SetAxis(t, 0, v, &Transform::position, &Transform::SetPosition); }
void ExtensionsMethods::SetPositionY(Transform* t, float v) { SetAxis(t, 1, v, &Transform::position, &Transform::SetPosition); }
void ExtensionsMethods::SetPositionZ(Transform* t, float v) { SetAxis(t, 2, v, &Transform::position, &Transform::SetPosition); }
void ExtensionsMethods::SetLocalPositionX(Transform* t, float v) { SetAxis(t, 0, v, &Transform::localPosition, &Transform::SetLocalPosition); }
void ExtensionsMethods::SetLocalPositionY(Transform* t, float v) { SetAxis(t, 1, v, &Transform::localPosition, &Transform::SetLocalPosition); }
void ExtensionsMethods::SetLocalPositionZ(Transform* t, float v) { SetAxis(t, 2, v, &Transform::localPosition, &Transform::SetLocalPosition); }
// Setting several angles this way does a full read and write per call, each starting from what the
// previous one left.
void ExtensionsMethods::SetEulerX(Transform* t, float v) { SetAxis(t, 0, v, &Transform::eulerAngles, &Transform::SetEulerAngles); }
void ExtensionsMethods::SetEulerY(Transform* t, float v) { SetAxis(t, 1, v, &Transform::eulerAngles, &Transform::SetEulerAngles); }
void ExtensionsMethods::SetEulerZ(Transform* t, float v) { SetAxis(t, 2, v, &Transform::eulerAngles, &Transform::SetEulerAngles); }
void ExtensionsMethods::SetLocalEulerX(Transform* t, float v) { SetAxis(t, 0, v, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles); }
void ExtensionsMethods::SetLocalEulerY(Transform* t, float v) { SetAxis(t, 1, v, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles); }
void ExtensionsMethods::SetLocalEulerZ(Transform* t, float v) { SetAxis(t, 2, v, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles); }
void ExtensionsMethods::SetLocalScaleX(Transform* t, float v) { SetAxis(t, 0, v, &Transform::localScale, &Transform::SetLocalScale); }
void ExtensionsMethods::SetLocalScaleY(Transform* t, float v) { SetAxis(t, 1, v, &Transform::localScale, &Transform::SetLocalScale); }
void ExtensionsMethods::SetLocalScaleZ(Transform* t, float v) { SetAxis(t, 2, v, &Transform::localScale, &Transform::SetLocalScale); }

}  // namespace engine
