// The drawable things of one world, kept as lists that components join when enabled and
// leave when disabled, so a frame never walks every object.
#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/WorldLocal.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class SkinnedMesh;
class TrailRenderer;

struct RenderRegistry {
    std::vector<Camera*> cameras;  // in the order they were enabled
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<SkinnedMesh*> skinnedMeshes;  // bent before each drawn frame
    std::vector<ParticleSystem*> particleSystems;
    std::vector<TrailRenderer*> trails;

    static RenderRegistry& Get();

    template <class T>
    static void Join(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void Leave(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
};

}  // namespace engine
