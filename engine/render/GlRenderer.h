// Draws a built frame with OpenGL: the light's shadow map, then each camera's surfaces in
// instanced batches, its sky, then its particles and trails.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/FrameData.h"
#include "engine/render/GlApi.h"
#include "engine/render/PngFile.h"

namespace engine {

class Mesh;

class GlRenderer {
public:
    explicit GlRenderer(GlApi& gl) : gl_(gl) {}
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and makes the shadow map; false with `error` if the driver refuses.
    bool Init(std::string& error);
    void Render(const FrameData& frame, int screenWidth, int screenHeight);
    // The pixels of the frame just drawn, rows top to bottom.
    bool ReadPixels(int width, int height, Image& out);

private:
    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> uniforms;
        GLint U(const char* name);
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        std::uint32_t version = 0;
        std::uint64_t lastUsed = 0;
    };
    struct SpriteVertex {
        float position[3];
        float uv[2];
        float color[4];
    };

    bool Compile(Program& p, const char* vertex, const char* fragment, std::string& error);
    GpuMesh& MeshFor(Mesh* mesh);
    GLuint TextureFor(int index, const FrameData& frame);
    GLuint MakeTexture(int width, int height, const std::uint8_t* rgba, bool mipmaps);
    void BindInstances(const std::vector<InstanceData>& instances, std::uint32_t first);
    void DrawBatches(const std::vector<InstanceData>& instances, const std::vector<DrawBatch>& batches,
                     const FrameData& frame, Program& program, bool textures, bool transparentPass);
    void RenderShadow(const FrameData& frame);
    void RenderView(const CameraView& view, const FrameData& frame, int screenHeight);
    void RenderSky(const CameraView& view, const FrameData& frame);
    void RenderSprites(const CameraView& view, const FrameData& frame);
    void FlushSprites(GLuint texture);
    void EvictUnused();

    GlApi& gl_;
    Program surface_, shadow_, sprite_, sky_;
    GLuint instanceBuffer_ = 0;
    GLuint spriteVao_ = 0, spriteBuffer_ = 0;
    GLuint skyVao_ = 0;  // holds no attributes: the sky's corners come from the vertex number
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    GLuint whiteTexture_ = 0, particleTexture_ = 0;
    std::vector<SpriteVertex> sprites_;
    std::vector<std::pair<Vector3, float>> trailPoints_;  // one trail's points and ages, kept between frames
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::string, GLuint> textures_;  // by asset id; 0 marks a file that failed
    std::vector<GLuint> frameTextures_;                 // FrameData texture index -> GL name
    std::uint64_t frameNumber_ = 0;
    bool initialised_ = false;
};

}  // namespace engine
