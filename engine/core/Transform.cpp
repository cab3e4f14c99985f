/*
 * Keeps local position, rotation and scale as the source of truth and derives world values from
 * them through the parent chain on demand. Setters store a local value and call MarkDirty, which
 * flags the subtree; getters call UpdateWorld, which refreshes stale ancestors first and caches
 * the result. World-space setters convert into the parent's space and then use the local setters.
 * SetParent keeps parent_ and the parent's children_ list in step, and the sibling methods rely on
 * that.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REGISTER(Transform) {}

// The early return works because UpdateWorld cleans a transform only after its parent, so a clean
// child never sits under a dirty one.
void Transform::MarkDirty() {
    if (dirty_) return;  // children of a dirty transform are dirty already
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->UpdateWorld();
        // The offset is scaled, then rotated, then moved. Under an unrotated parent at (1,0,0)
        // with scale 2, local (3,0,0) becomes (7,0,0).
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        // Scales multiply axis by axis, so a rotated child under an unevenly scaled parent gets no
        // shear.
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}
Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(Quaternion q) {
    // Solves parent * local = q for local, the same order of multiplication as in UpdateWorld.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}
void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
    // Normalizing on each store keeps repeated Rotate calls from drifting away from unit length
    // through rounding.
    localRotation_ = q.normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Hanging a transform below itself would make the walks along parent_ endless, so such a
    // request is ignored.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // World values are read while the old parent is still in place; after the switch they would
    // come out relative to the new one.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    dirty_ = false;
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        // A world scale of 6 under a parent scale of 2 gives local 3. An axis on which the
        // parent's scale is zero gets 0 instead of a division by zero.
        SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    GameObject* go = gameObject();
    if (go && go->attached_ && !go->destroyed_) go->world().SyncLifecycle(go);
}

void Transform::RemoveChild(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

// Walks one name per turn and takes the first child that matches, without going back to try a
// later child of the same name. "a/b" looks for "a" here, then "b" below it. An empty path or a
// missing name gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots have no parent list, so their index is their place in the world's list of root
        // objects.
        auto roots = gameObject()->world().RootObjects();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == gameObject()) return static_cast<int>(i);
        return 0;
    }
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the erase, when the list is one shorter: with three children, index 5 becomes
    // 2, the last place. SetAsLastSibling counts on this.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
    // Works on a copy, because each SetParent call erases the child from children_ during the
    // loop.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    UpdateWorld();
    return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, p);
}

// Undoes TransformPoint in reverse order: position, rotation, scale. With an unrotated transform
// at (10,0,0) and scale 2, world (14,0,0) becomes (2,0,0).
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    UpdateWorld();
    Vector3 local = Quaternion::Inverse(worldRotation_) * (p - worldPosition_);
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(local.x, worldScale_.x), div(local.y, worldScale_.y), div(local.z, worldScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 v) const {
    UpdateWorld();
    return worldRotation_ * Vector3::Scale(worldScale_, v);
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    UpdateWorld();
    Vector3 local = Quaternion::Inverse(worldRotation_) * v;
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(local.x, worldScale_.x), div(local.y, worldScale_.y), div(local.z, worldScale_.z)};
}

Matrix4x4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return Matrix4x4::TRS(worldPosition_, worldRotation_, worldScale_);
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // was.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes; multiplying on the left turns
    // about the world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Swings the offset from the pivot: an object at x = 3 turned 180 degrees about the up axis
    // through x = 1 lands at x = -1.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Translate(Vector3 t, Space relativeTo) {
    // TransformDirection leaves scale out, so a step of 1 covers one world unit however large the
    // object is.
    if (relativeTo == Space::Self) SetPosition(position() + TransformDirection(t));
    else SetPosition(position() + t);
}

}  // namespace engine
