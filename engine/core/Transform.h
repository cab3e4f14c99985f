// Position, rotation and scale of a game object, and its place in the hierarchy.
// World values are cached and recomputed only after the transform or a parent moved.
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// The axes that Rotate and Translate work in: the world's, or the transform's own.
enum class Space { World, Self };

// World getters are const but may refresh the cache of this transform and its ancestors, so even
// reads must not run on several threads at once.
class Transform final : public Component {
    ENGINE_COMPONENT(Transform, Component)

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    // Angles are worked out from the quaternion on each call, so they may differ from those last
    // set while describing the same rotation.
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // Product of the local scales up the chain; there is no world setter for it, only
    // SetLocalScale.
    Vector3 lossyScale() const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Transform* parent() const { return parent_; }
    // With worldPositionStays the local values are recomputed to hold the world pose; without it
    // they are kept and the object moves along with its new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    // Also true for the transform itself, which is how SetParent refuses both itself and its
    // descendants in one test.
    bool IsChildOf(const Transform* other) const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A live reference: reparenting a child while looping over it changes the list, so copy it
    // first as DetachChildren does.
    const std::vector<Transform*>& children() const { return children_; }
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    // Does nothing on a root, whose order comes from the world's object list.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    // Applies rotation alone and so keeps length, while TransformVector applies scale too and
    // TransformPoint also adds position.
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up());
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void Translate(Vector3 translation, Space relativeTo = Space::Self);

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void UpdateWorld() const;
    void RemoveChild(Transform* child);

    // Code that changes these three must call MarkDirty, or this transform and its children go on
    // returning old world values.
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    // Plain pointers in sibling order. A transform with a parent appears here exactly once in that
    // parent's list.
    std::vector<Transform*> children_;

    // Starts true so that the first world read computes the cache. The world values below hold
    // only while this is false.
    mutable bool dirty_ = true;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_ = Vector3::one();
};

}  // namespace engine
