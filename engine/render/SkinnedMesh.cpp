/*
 * Deforms a private copy of a mesh on the CPU. Binding stores the source vertices and, for each
 * vertex group, its bone and the inverse of that bone's rest pose; skinning then moves every
 * vertex by its group's one matrix and marks the copy changed. Binding must succeed first, so
 * skinning tries it again each time until it does.
 */
#include "engine/render/SkinnedMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ENGINE_REGISTER(SkinnedMesh) { t.Field("rootBone", &SkinnedMesh::rootBone); }

namespace {
// Depth first, testing the start itself before its children; with duplicate names the first one
// met wins.
Transform* FindByName(Transform* t, const std::string& name) {
    if (!t) return nullptr;
    if (t->gameObject()->name == name) return t;
    for (Transform* c : t->children())
        if (Transform* f = FindByName(c, name)) return f;
    return nullptr;
}
}  // namespace

void SkinnedMesh::Awake() { Bind(); }

// Returns false and leaves the component unbound while the renderer, root bone or mesh is absent.
// The rest pose is the one at the call that succeeds.
bool SkinnedMesh::Bind() {
    if (bound_) return true;
    renderer_ = GetComponent<MeshRenderer>();
    if (!renderer_ || !rootBone) return false;
    Mesh* file = renderer_->sharedMesh();
    if (!file) return false;
    // Keep the file's mesh alive while the renderer draws our copy instead.
    source_ = std::make_shared<Mesh>(*file);
    skinned_ = std::make_shared<Mesh>();
    skinned_->name = file->name;
    skinned_->vertices = source_->vertices;
    skinned_->indices = source_->indices;
    skinned_->Changed();
    const Matrix4x4 toRenderer = transform()->worldToLocalMatrix();
    bones_.clear();
    restInverse_.clear();
    for (const std::string& g : source_->groups) {
        Transform* b = g.empty() ? nullptr : FindByName(rootBone.get(), g);
        if (!g.empty() && !b) Log::Warning("skinned mesh of \"", gameObject()->name, "\": no bone \"", g, "\"");
        bones_.emplace_back(b);
        // With the bone at x = 2 at rest and 5 now, a vertex at 3 becomes 1 relative to the bone,
        // then 6.
        restInverse_.push_back(b ? (toRenderer * b->localToWorldMatrix()).inverse() : Matrix4x4::identity());
    }
    renderer_->SetSharedMesh(skinned_);
    bound_ = true;
    return true;
}

Transform* SkinnedMesh::BoneOf(int group) const {
    return group >= 0 && group < static_cast<int>(bones_.size()) ? bones_[group].get() : nullptr;
}

void SkinnedMesh::OnEnable() { RenderRegistry::Join(RenderRegistry::Get().skinnedMeshes, this); }
void SkinnedMesh::OnDisable() { RenderRegistry::Leave(RenderRegistry::Get().skinnedMeshes, this); }

void SkinnedMesh::Skin() {
    if (!Bind() || source_->vertexGroups.size() != source_->vertices.size()) return;
    const Matrix4x4 toRenderer = transform()->worldToLocalMatrix();
    std::vector<Matrix4x4> m(bones_.size(), Matrix4x4::identity());
    for (std::size_t g = 0; g < bones_.size(); ++g)
        if (Transform* b = bones_[g].get()) m[g] = toRenderer * b->localToWorldMatrix() * restInverse_[g];
    // Reads from the source and writes to the copy, so bends do not pile up from frame to frame.
    for (std::size_t i = 0; i < source_->vertices.size(); ++i) {
        const MeshVertex& s = source_->vertices[i];
        MeshVertex& d = skinned_->vertices[i];
        const Matrix4x4& k = m[source_->vertexGroups[i]];
        d.position = k.MultiplyPoint3x4(s.position);
        d.normal = k.MultiplyVector(s.normal).normalized();
    }
    skinned_->Changed();
}

}  // namespace engine
