// Bends a mesh file with its bones: each named vertex group ("g Name" in OBJ) follows the
// bone of that name under `rootBone`, rigidly, as it moved from the pose at creation. The
// MeshRenderer beside it draws the bent copy; the file's mesh stays shared and untouched.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;

class SkinnedMesh final : public Behaviour {
    ENGINE_COMPONENT(SkinnedMesh, Behaviour)

    Ref<Transform> rootBone;  // the bones are found by the groups' names under it (itself too)

    // When created: binds; the pose at this moment is the rest pose of the mesh file.
    void Awake() override;
    // When enabled: joins the meshes bent before each frame is built.
    void OnEnable() override;
    void OnDisable() override;

    // Bends the copy to the bones' current pose; the renderer calls it before each drawn frame.
    void Skin();
    // The bone a group follows, or null (a group without a bone stays where it is).
    Transform* BoneOf(int group) const;
    const Mesh* skinnedMesh() const { return skinned_.get(); }

private:
    bool Bind();

    Ref<MeshRenderer> renderer_;
    std::shared_ptr<Mesh> source_;
    std::shared_ptr<Mesh> skinned_;
    std::vector<Ref<Transform>> bones_;
    std::vector<Matrix4x4> restInverse_;  // per group: the inverse of the bone's rest pose in the renderer's space
    bool bound_ = false;
};

}  // namespace engine
