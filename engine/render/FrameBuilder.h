// Culls and batches one frame: which renderers each camera sees, grouped by mesh and
// texture so the GPU draws each group in one call, and what casts the light's shadow.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/FrameData.h"

namespace engine {

class MeshRenderer;

class FrameBuilder {
public:
    // Fills `out` from the current world's cameras, lights and renderers.
    void Build(FrameData& out);

private:
    struct SortItem {
        std::uint64_t key;
        float depth;
        MeshRenderer* renderer;
        Mesh* mesh;
    };
    void BuildView(Camera* camera, CameraView& view, FrameData& frame);
    void BuildShadow(FrameData& frame);
    // items_[0, count), sorted by key then depth: whole runs of one key moved nearest first.
    void NearestRunsFirst(std::size_t count);
    void Emit(std::vector<SortItem>& items, std::vector<InstanceData>& instances, std::vector<DrawBatch>& batches);
    int TextureIndex(const std::string& assetId, FrameData& frame);

    std::vector<SortItem> items_;
    std::vector<SortItem> ordered_;
    std::vector<std::pair<float, std::size_t>> runs_;  // nearest depth and start of each batch run
    std::vector<Camera*> cameras_;
    std::map<std::string, int, std::less<>> textureIds_;
};

}  // namespace engine
