// Bending the body meshes of twenty characters, as a full room shows them each drawn frame:
// 17 bones and about 2,400 vertices a character, its bones turned a little every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMesh.h"

namespace {

using namespace engine;

// Vertices are stored bone by bone, with vertexGroups running parallel to vertices: entry i is the
// index in groups of the bone that vertex i follows. The group names match the names of the bone
// objects the benchmark creates.
std::shared_ptr<Mesh> Body(int bones, int verticesPerBone) {
    auto m = std::make_shared<Mesh>();
    for (int b = 0; b < bones; ++b) {
        m->groups.push_back("Bone" + std::to_string(b));
        for (int v = 0; v < verticesPerBone; ++v) {
            m->vertices.push_back({{float(v % 7) * 0.01f, float(b) * 0.1f, float(v % 5) * 0.01f}, {0, 0, 1}, {0.5f, 0.5f}});
            m->vertexGroups.push_back(static_cast<std::uint16_t>(b));
        }
    }
    // Writing the test as i + 2 < size keeps an empty mesh from wrapping below zero. With 17 x 140
    // = 2380 vertices it makes 793 triangles and leaves the last vertex out; triangle 138, 139,
    // 140 spans bones 0 and 1.
    for (std::uint32_t i = 0; i + 2 < m->vertices.size(); i += 3) m->indices.insert(m->indices.end(), {i, i + 1, i + 2});
    m->Changed();
    return m;
}

void BM_SkinTwentyCharacters(benchmark::State& state) {
    World world;
    WorldScope scope(world);
    constexpr int kBones = 17, kPerBone = 140;
    std::vector<SkinnedMesh*> skins;
    std::vector<Transform*> bones;
    for (int c = 0; c < 20; ++c) {
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetPosition({float(c) * 2, 0, 0});
        Transform* parent = model->transform();
        for (int b = 0; b < kBones; ++b) {
            // Each bone becomes the parent of the next, so the skeleton is one chain of 17.
            parent = GameObject::Create("Bone" + std::to_string(b), parent)->transform();
            parent->SetLocalPosition({0, 0.1f, 0});
            bones.push_back(parent);
        }
        GameObject* part = GameObject::Create("Body", model->transform());
        part->AddComponent<MeshRenderer>()->SetSharedMesh(Body(kBones, kPerBone));
        auto* skin = part->AddComponent<SkinnedMesh>();
        skin->rootBone = model->transform();
        skins.push_back(skin);
    }
    float angle = 0;
    for (auto _ : state) {
        angle += 1;
        // The turns add up along the chain: at angle 1 the last bone is turned 17 degrees against
        // the model.
        for (Transform* b : bones) b->SetLocalEulerAngles({angle, 0, 0});
        for (SkinnedMesh* s : skins) s->Skin();
        benchmark::DoNotOptimize(skins.front()->skinnedMesh()->vertices.data());
    }
    // One iteration counts 20 x 17 x 140 = 47,600 items, so the item rate reads as vertices per
    // second.
    state.SetItemsProcessed(state.iterations() * 20 * kBones * kPerBone);
}
BENCHMARK(BM_SkinTwentyCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace
