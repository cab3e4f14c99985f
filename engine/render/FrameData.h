// What one frame draws, decided without the GPU: per camera the visible renderers sorted
// into batches of the same mesh and texture, and the shadow casters of the light.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"

namespace engine {

// Texels along each side of the light's shadow map: small, since phones and the software
// renderer pay for every one; the filter and the fit to the view keep its edges smooth.
inline constexpr int ShadowMapSize = 1024;

class Camera;
class Mesh;
class ParticleSystem;
class TrailRenderer;

// Per drawn copy of a mesh, laid out as the shaders read it.
struct InstanceData {
    float model[16];
    float color[4];
    float uvScaleOffset[4];
    float flags[4];  // lit, receives shadows, world-unit texture, colour variation
    float normalMatrix[12];  // inverse transpose of the model's 3x3, as three padded columns
};

struct DrawBatch {
    Mesh* mesh = nullptr;
    int texture = -1;  // index into FrameData::textures; -1 for none
    bool transparent = false;
    std::uint32_t first = 0;  // range in the view's instances
    std::uint32_t count = 0;
};

struct CameraView {
    Camera* camera = nullptr;
    Rect pixelRect;
    Matrix4x4 view, projection, viewProjection;
    Vector3 position, forward, up, right;
    int clearFlags = 0;
    Color clearColor;
    std::vector<InstanceData> instances;
    std::vector<DrawBatch> batches;  // opaque first, then transparent back to front
    std::vector<ParticleSystem*> particles;
    std::vector<TrailRenderer*> trails;
};

struct ShadowView {
    bool enabled = false;
    bool soft = false;
    float strength = 1;
    Matrix4x4 lightViewProjection;
    std::vector<InstanceData> instances;
    std::vector<DrawBatch> batches;
};

struct FrameData {
    std::vector<CameraView> views;  // by camera depth
    std::size_t viewCount = 0;      // views beyond this are kept only for their storage
    ShadowView shadow;
    bool hasLight = false;
    Vector3 lightDirection{0, -1, 0};  // the way the light travels
    Color lightColor = Color::white();
    Color ambient;        // from above
    Color groundAmbient;  // from below
    Color sky;            // overhead
    Color horizon;        // at the horizon, and the fog
    float fogDensity = 0; // 0 when fog is off
    std::vector<std::string> textures;  // asset ids named by batches

    // Counters of the last build, for benchmarks and debug overlays.
    int renderersConsidered = 0;
    int renderersVisible = 0;
    int batchCount = 0;
};

}  // namespace engine
