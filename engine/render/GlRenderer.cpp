/*
 * Draws a prepared FrameData with OpenGL: first the light's depth map, then each view in turn as
 * opaque batches, sky, transparent batches and sprites. Meshes and textures are uploaded the first
 * time a draw needs them and kept by id; meshes unused for long are freed again. Instance data
 * goes through one shared buffer that is refilled for each pass. All passes share the GL state,
 * and some rely on what the one before restored, so their order matters. Init must succeed before
 * Render, with the function table loaded and the context current.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shaders.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {
// About ten seconds at 60 frames a second. The age must exceed this, so a mesh exactly 600 frames
// old stays.
constexpr std::uint64_t EvictAfterFrames = 600;

// GLSL wants the #version line before anything else, so this text has to lead the source. The ES
// variant also sets precisions, because ES fragment shaders have no default one for float.
std::string Header(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}
}  // namespace

// Gives -1 for a name that Compile did not look up, and GL silently ignores uniform calls at -1. A
// new uniform must therefore be added to the list in Compile, or its value never arrives and no
// error shows.
GLint GlRenderer::Program::U(const char* name) {
    auto it = uniforms.find(name);
    return it == uniforms.end() ? -1 : it->second;
}

// Needs the context still current, since each deletion is a GL call. If Init stopped at the shadow
// framebuffer, the later names are still 0, which GL's delete calls ignore.
GlRenderer::~GlRenderer() {
    if (!initialised_) return;
    for (auto& [id, m] : meshes_) {
        gl_.DeleteVertexArrays(1, &m.vao);
        gl_.DeleteBuffers(1, &m.vbo);
        gl_.DeleteBuffers(1, &m.ibo);
    }
    // A zero entry marks a picture that failed to load, so it has nothing to delete.
    for (auto& [id, t] : textures_)
        if (t) gl_.DeleteTextures(1, &t);
    GLuint own[] = {whiteTexture_, particleTexture_, shadowTexture_};
    gl_.DeleteTextures(3, own);
    gl_.DeleteFramebuffers(1, &shadowFbo_);
    gl_.DeleteBuffers(1, &instanceBuffer_);
    gl_.DeleteBuffers(1, &spriteBuffer_);
    gl_.DeleteVertexArrays(1, &spriteVao_);
    gl_.DeleteVertexArrays(1, &skyVao_);
    for (Program* p : {&surface_, &shadow_, &sprite_, &sky_}) gl_.DeleteProgram(p->id);
}

// Compiles both stages, links them and records the uniform locations. On failure it returns false
// with the driver's log in error, led by the stage that failed.
bool GlRenderer::Compile(Program& p, const char* vertex, const char* fragment, std::string& error) {
    const std::string header = Header(gl_.es);
    GLuint stages[2] = {gl_.CreateShader(GL_VERTEX_SHADER), gl_.CreateShader(GL_FRAGMENT_SHADER)};
    const char* bodies[2] = {vertex, fragment};
    for (int i = 0; i < 2; ++i) {
        // Two strings joined by GL, header first, so one shader body serves both desktop and ES.
        // The null length array means each string ends at its terminator.
        const char* parts[2] = {header.c_str(), bodies[i]};
        gl_.ShaderSource(stages[i], 2, parts, nullptr);
        gl_.CompileShader(stages[i]);
        GLint ok = 0;
        gl_.GetShaderiv(stages[i], GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            gl_.GetShaderInfoLog(stages[i], sizeof log, nullptr, log);
            error = std::string(i == 0 ? "vertex" : "fragment") + " shader: " + log;
            gl_.DeleteShader(stages[0]);
            gl_.DeleteShader(stages[1]);
            return false;
        }
    }
    p.id = gl_.CreateProgram();
    gl_.AttachShader(p.id, stages[0]);
    gl_.AttachShader(p.id, stages[1]);
    gl_.LinkProgram(p.id);
    // While attached, the shaders are only marked for deletion; GL frees them together with the
    // program.
    gl_.DeleteShader(stages[0]);
    gl_.DeleteShader(stages[1]);
    GLint ok = 0;
    gl_.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl_.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        return false;
    }
    // One list serves all four programs. A uniform that a program lacks, or that its linker
    // dropped, gets -1, so setting it there does nothing.
    for (const char* name :
         {"uViewProjection", "uLightViewProjection", "uTexture", "uShadowMap", "uLightDirection", "uLightColor", "uAmbient",
          "uGroundAmbient", "uFogColor", "uFogDensity", "uCameraPosition", "uShadowOn", "uShadowStrength", "uShadowSoft",
          "uShadowTexel", "uInverseViewProjection", "uSkyColor", "uHorizonColor"})
        p.uniforms[name] = gl_.GetUniformLocation(p.id, name);
    return true;
}

// Uploads tightly packed RGBA bytes, bottom row first, and leaves the new texture bound on the
// active unit. Callers must choose that unit first if another binding has to survive. The caller
// owns the returned name.
GLuint GlRenderer::MakeTexture(int w, int h, const std::uint8_t* rgba, bool mipmaps) {
    GLuint t = 0;
    gl_.GenTextures(1, &t);
    gl_.BindTexture(GL_TEXTURE_2D, t);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Repeat lets texture coordinates beyond 1 tile the picture.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A mipmap filter is chosen only when the levels are generated below; a texture that lacks
    // levels its filter needs counts as incomplete and does not sample properly.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    if (mipmaps) gl_.GenerateMipmap(GL_TEXTURE_2D);
    return t;
}

// Builds everything that does not depend on a scene: programs, built-in textures, shadow target
// and shared buffers. Returns false with a message if a shader or the shadow framebuffer fails.
bool GlRenderer::Init(std::string& error) {
    if (!Compile(surface_, shaders::surfaceVertex, shaders::surfaceFragment, error) ||
        !Compile(shadow_, shaders::shadowVertex, shaders::shadowFragment, error) ||
        !Compile(sprite_, shaders::spriteVertex, shaders::spriteFragment, error) ||
        !Compile(sky_, shaders::skyVertex, shaders::skyFragment, error))
        return false;
    // Set as soon as the programs exist, so the destructor also cleans up when a later step fails.
    initialised_ = true;

    // One opaque white texel, bound when a batch has no texture or its picture failed to load, so
    // the shader can sample in every case.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = MakeTexture(1, 1, white, false);
    // A soft round dot, so particles look like puffs without any asset.
    const int n = 64;
    std::vector<std::uint8_t> dot(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Maps texel centres to -1..1 around the middle: x = 0 gives about -0.98 and x = 32
            // about 0.02.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            // Falls from 1 at the centre to 0 at the circle's edge; the clamp keeps the corners,
            // at a distance of up to 1.39, fully clear.
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            std::uint8_t* p = &dot[(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // The power below 1 fattens the middle: halfway out, 0.5 becomes about 0.616 and is
            // stored as 157 instead of 128.
            p[3] = static_cast<std::uint8_t>(std::lround(std::pow(a, 0.7f) * 255));
        }
    particleTexture_ = MakeTexture(n, n, dot.data(), true);

    gl_.GenTextures(1, &shadowTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Storage only, with no pixels passed; RenderShadow fills it.
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapSize, ShadowMapSize, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a shadow sampler return the result of comparing a reference depth with the stored one,
    // 1 when it is less or equal. Together with the linear filter, hardware can blend neighbouring
    // results into a softer edge.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl_.GenFramebuffers(1, &shadowFbo_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has depth but no colour attachment, so colour drawing and reading are
    // switched off; some desktop drivers would otherwise report it incomplete.
    const GLenum none = GL_NONE;
    gl_.DrawBuffers(1, &none);
    gl_.ReadBuffer(GL_NONE);
    // Asked before unbinding, since the check looks at the framebuffer bound at that moment.
    GLenum status = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }

    gl_.GenBuffers(1, &instanceBuffer_);
    // Holds no attributes. Core profiles refuse to draw without a vertex array bound, even when
    // the shader reads no vertex data.
    gl_.GenVertexArrays(1, &skyVao_);
    gl_.GenVertexArrays(1, &spriteVao_);
    gl_.GenBuffers(1, &spriteBuffer_);
    gl_.BindVertexArray(spriteVao_);
    // Each attribute pointer remembers the buffer bound here, so the layout is set once and
    // FlushSprites only has to replace the buffer's contents.
    gl_.BindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    gl_.EnableVertexAttribArray(0);
    gl_.EnableVertexAttribArray(1);
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    gl_.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    gl_.BindVertexArray(0);
    return true;
}

// Returns the GPU copy of a mesh, uploading it when new or when its version has changed. Edits to
// vertices or indices that leave the version alone are not picked up. The use is stamped first, so
// EvictUnused cannot free a mesh drawn in this frame.
GlRenderer::GpuMesh& GlRenderer::MeshFor(Mesh* mesh) {
    GpuMesh& g = meshes_[mesh->id()];
    g.lastUsed = frameNumber_;
    if (g.vao && g.version == mesh->version()) return g;
    // A changed mesh keeps its GL names and only gets new contents.
    if (!g.vao) {
        gl_.GenVertexArrays(1, &g.vao);
        gl_.GenBuffers(1, &g.vbo);
        gl_.GenBuffers(1, &g.ibo);
    }
    gl_.BindVertexArray(g.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
                   mesh->vertices.data(), GL_STATIC_DRAW);
    gl_.EnableVertexAttribArray(0);
    gl_.EnableVertexAttribArray(1);
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    gl_.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // The index buffer binding belongs to the vertex array, so it must be made while that array is
    // bound; drawing then needs no separate bind.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                   mesh->indices.data(), GL_STATIC_DRAW);
    // Attributes 3 to 12 hold the instance data and advance once per copy instead of once per
    // vertex. Their pointers are left unset here, because BindInstances sets them for each batch
    // before drawing.
    for (GLuint a = 3; a <= 12; ++a) {
        gl_.EnableVertexAttribArray(a);
        gl_.VertexAttribDivisor(a, 1);
    }
    gl_.BindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh->indices.size());
    g.version = mesh->version();
    return g;
}

// Resolves a batch's texture index in two steps: a table by index for this frame, then a map by
// asset id that outlives it. The file is read at the first use of an id, so that frame pays for
// decoding and upload.
GLuint GlRenderer::TextureFor(int index, const FrameData& frame) {
    if (index < 0 || index >= static_cast<int>(frame.textures.size())) return whiteTexture_;
    if (index < static_cast<int>(frameTextures_.size()) && frameTextures_[index]) return frameTextures_[index];
    const std::string& id = frame.textures[static_cast<std::size_t>(index)];
    auto it = textures_.find(id);
    if (it == textures_.end()) {
        Image img;
        std::string error;
        GLuint t = 0;
        if (PngFile::Read(World::Current()->AssetPath(id), img, error)) {
            // Texture coordinate (0, 0) is the picture's bottom-left; GL takes rows bottom-up.
            const std::size_t row = static_cast<std::size_t>(img.width) * 4;
            // Swaps rows from both ends inwards: with 5 rows, 0 trades with 4 and 1 with 3, and
            // row 2 stays.
            for (int y = 0; y < img.height / 2; ++y)
                std::swap_ranges(&img.rgba[y * row], &img.rgba[y * row] + row, &img.rgba[(img.height - 1 - y) * row]);
            t = MakeTexture(img.width, img.height, img.rgba.data(), true);
        }
        else Log::Error("texture \"", id, "\" not loaded: ", error);
        // A failed load is stored as 0 too, so the file is tried and the error logged once, not
        // every frame.
        it = textures_.emplace(id, t).first;
    }
    if (frameTextures_.size() <= static_cast<std::size_t>(index)) frameTextures_.resize(static_cast<std::size_t>(index) + 1, 0);
    // White goes into the frame's table but not into textures_, which keeps the 0. Otherwise the
    // destructor would delete the white texture once more for each failed id.
    frameTextures_[static_cast<std::size_t>(index)] = it->second ? it->second : whiteTexture_;
    return frameTextures_[static_cast<std::size_t>(index)];
}

// Points the instance attributes of the bound vertex array at one batch's range. The offset is
// built into the pointers because GL 3.3 and ES 3.0 have no base-instance draw. The instance
// buffer must be bound to GL_ARRAY_BUFFER, as each pointer captures it.
void GlRenderer::BindInstances(const std::vector<InstanceData>&, std::uint32_t first) {
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // An InstanceData is 40 floats, or 160 bytes, so first = 3 starts at byte 480 and its colour,
    // 64 bytes in, at 544.
    const std::size_t base = first * sizeof(InstanceData);
    // An attribute holds at most four floats, so the matrix takes four of them, one per column, 16
    // bytes apart.
    for (GLuint c = 0; c < 4; ++c)
        gl_.VertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<void*>(base + offsetof(InstanceData, model) + c * 16));
    gl_.VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
    gl_.VertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, uvScaleOffset)));
    gl_.VertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, flags)));
    for (GLuint c = 0; c < 3; ++c)
        gl_.VertexAttribPointer(10 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<void*>(base + offsetof(InstanceData, normalMatrix) + c * 16));
}

// Draws the batches whose transparency matches the pass, each with one instanced call. The program
// must be in use with its uniforms set, and blending and depth writes chosen by the caller.
void GlRenderer::DrawBatches(const std::vector<InstanceData>& instances, const std::vector<DrawBatch>& batches,
                             const FrameData& frame, Program& program, bool textures, bool transparentPass) {
    if (instances.empty()) return;
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // The whole array is uploaded, not just this pass's share, so b.first stays valid as an index.
    // The new storage also lets the driver keep the old contents for draws still under way.
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)), instances.data(),
                   GL_STREAM_DRAW);
    for (const DrawBatch& b : batches) {
        if (b.transparent != transparentPass) continue;
        GpuMesh& m = MeshFor(b.mesh);
        gl_.BindVertexArray(m.vao);
        // Bound again for each batch, because MeshFor leaves the mesh's vertex buffer bound
        // whenever it uploads.
        gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        BindInstances(instances, b.first);
        if (textures) {
            // Chosen before TextureFor, which may create a texture and bind it; on unit 1 that
            // would push out the shadow map.
            gl_.ActiveTexture(GL_TEXTURE0);
            gl_.BindTexture(GL_TEXTURE_2D, TextureFor(b.texture, frame));
        }
        gl_.DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    }
    gl_.BindVertexArray(0);
    (void)program;
}

// Draws the opaque casters into the depth map as seen from the light. Each path ends with the
// default framebuffer bound, which Render counts on.
void GlRenderer::RenderShadow(const FrameData& frame) {
    const ShadowView& s = frame.shadow;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    gl_.Viewport(0, 0, ShadowMapSize, ShadowMapSize);
    // Clearing obeys the scissor box and the depth mask, so a state left by the last frame's views
    // could otherwise keep part of the old map.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.DepthMask(GL_TRUE);
    gl_.Enable(GL_DEPTH_TEST);  // depth is only written while the test is on
    gl_.DepthFunc(GL_LEQUAL);
    if (!s.enabled) {  // the surfaces do not read the map then; nothing to clear or draw
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
    if (!s.instances.empty()) {
        gl_.UseProgram(shadow_.id);
        gl_.UniformMatrix4fv(shadow_.U("uViewProjection"), 1, GL_FALSE, s.lightViewProjection.m);
        gl_.Enable(GL_POLYGON_OFFSET_FILL);
        // Pushes stored depths slightly away from the light, more on steep slopes, so surfaces do
        // not shadow themselves in stripes.
        gl_.PolygonOffset(1.5f, 3.0f);
        gl_.Disable(GL_CULL_FACE);  // planes and open meshes cast from both sides
        DrawBatches(s.instances, s.batches, frame, shadow_, false, false);
        gl_.Disable(GL_POLYGON_OFFSET_FILL);
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the gathered triangles with one texture and empties the list, keeping its memory for the
// next batch. The sprite program and blending must already be set.
void GlRenderer::FlushSprites(GLuint texture) {
    if (sprites_.empty()) return;
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, texture);
    gl_.BindVertexArray(spriteVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites_.size() * sizeof(SpriteVertex)), sprites_.data(),
                   GL_STREAM_DRAW);
    gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sprites_.size()));
    gl_.BindVertexArray(0);
    sprites_.clear();
}

// Draws particles, then trails, as blended triangles built on the CPU. They are tested against
// depth but do not write it, so they vanish behind surfaces without hiding each other. Face
// culling is left off; RenderView turns it on again for the next view.
void GlRenderer::RenderSprites(const CameraView& view, const FrameData& frame) {
    if (view.particles.empty() && view.trails.empty()) return;
    gl_.UseProgram(sprite_.id);
    gl_.UniformMatrix4fv(sprite_.U("uViewProjection"), 1, GL_FALSE, view.viewProjection.m);
    gl_.Uniform1i(sprite_.U("uTexture"), 0);
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl_.DepthMask(GL_FALSE);
    gl_.Disable(GL_CULL_FACE);
    auto quadVertex = [&](Vector3 p, float u, float v, Color c) {
        sprites_.push_back({{p.x, p.y, p.z}, {u, v}, {c.r, c.g, c.b, c.a}});
    };
    for (const ParticleSystem* ps : view.particles) {
        for (const Particle& p : ps->particles()) {
            Vector3 c = ps->WorldPosition(p);
            float h = ps->SizeOf(p) * 0.5f;
            Color col = ps->ColorOf(p);
            // Half-size steps along the camera's own axes make the quad face the view: size 2
            // gives h = 1 and a quad two units wide.
            Vector3 r = view.right * h, u = view.up * h;
            Vector3 a = c - r - u, b = c + r - u, d = c + r + u, e = c - r + u;
            // Two triangles share the diagonal a to d, so each particle adds six vertices.
            quadVertex(a, 0, 0, col); quadVertex(b, 1, 0, col); quadVertex(d, 1, 1, col);
            quadVertex(a, 0, 0, col); quadVertex(d, 1, 1, col); quadVertex(e, 0, 1, col);
        }
        // The particle's texture is found by id among those named by the frame; with none set or
        // no match, the soft dot is used.
        int tex = -1;
        if (!ps->material.mainTexture.empty())
            for (std::size_t i = 0; i < frame.textures.size(); ++i)
                if (frame.textures[i] == ps->material.mainTexture.id) tex = static_cast<int>(i);
        FlushSprites(tex >= 0 ? TextureFor(tex, frame) : particleTexture_);
    }
    for (const TrailRenderer* t : view.trails) {
        // The points, oldest first, then the object itself as the head.
        auto& pts = trailPoints_;
        pts.clear();
        for (const auto& p : t->points()) pts.push_back({p.position, t->AgeFraction(p)});
        Vector3 head = t->transform()->position();
        // The head has age 0, so the trail meets the object at its start width and colour. It is
        // left out when it all but coincides with the newest point, or when the trail no longer
        // emits.
        if (t->emitting && (pts.empty() || Vector3::Distance(pts.back().first, head) > 1e-4f)) pts.push_back({head, 0});
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            Vector3 p0 = pts[i].first, p1 = pts[i + 1].first;
            Vector3 dir = p1 - p0;
            // Points closer than 0.00001 give no usable direction for the cross products below.
            if (dir.sqrMagnitude() < 1e-10f) continue;
            // Square to both the segment and the line to the camera, so the ribbon turns its flat
            // side to the viewer.
            Vector3 side0 = Vector3::Cross(dir, view.position - p0).normalized();
            Vector3 side1 = Vector3::Cross(dir, view.position - p1).normalized();
            float a0 = pts[i].second, a1 = pts[i + 1].second;
            // Half the width at this age, laid off to each side: from 0.4 to 0, age 0.5 gives a
            // width of 0.2 and so 0.1.
            float w0 = (t->startWidth + (t->endWidth - t->startWidth) * a0) * 0.5f;
            float w1 = (t->startWidth + (t->endWidth - t->startWidth) * a1) * 0.5f;
            Color c0 = Color::Lerp(t->startColor, t->endColor, a0) * t->material.color;
            Color c1 = Color::Lerp(t->startColor, t->endColor, a1) * t->material.color;
            Vector3 q0 = p0 - side0 * w0, q1 = p0 + side0 * w0, q2 = p1 + side1 * w1, q3 = p1 - side1 * w1;
            quadVertex(q0, a0, 0, c0); quadVertex(q1, a0, 1, c0); quadVertex(q2, a1, 1, c1);
            quadVertex(q0, a0, 0, c0); quadVertex(q2, a1, 1, c1); quadVertex(q3, a1, 0, c1);
        }
        FlushSprites(whiteTexture_);
    }
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
}

// Fills the background after the opaque surfaces, so hidden sky is not shaded, and before the
// transparent ones, so they blend over it.
void GlRenderer::RenderSky(const CameraView& v, const FrameData& frame) {
    gl_.UseProgram(sky_.id);
    // Lets the shader turn a screen position back into a world position, and from there into a
    // direction from the camera.
    Matrix4x4 inverse = v.viewProjection.inverse();
    gl_.UniformMatrix4fv(sky_.U("uInverseViewProjection"), 1, GL_FALSE, inverse.m);
    gl_.Uniform3f(sky_.U("uCameraPosition"), v.position.x, v.position.y, v.position.z);
    Vector3 ld = frame.lightDirection.normalized();
    gl_.Uniform3f(sky_.U("uLightDirection"), ld.x, ld.y, ld.z);
    Color lc = frame.hasLight ? frame.lightColor : Color::black();
    gl_.Uniform3f(sky_.U("uLightColor"), lc.r, lc.g, lc.b);
    gl_.Uniform3f(sky_.U("uSkyColor"), frame.sky.r, frame.sky.g, frame.sky.b);
    gl_.Uniform3f(sky_.U("uHorizonColor"), frame.horizon.r, frame.horizon.g, frame.horizon.b);
    gl_.Uniform3f(sky_.U("uGroundAmbient"), frame.groundAmbient.r, frame.groundAmbient.g, frame.groundAmbient.b);
    // Only where the surfaces left the cleared depth; the sky itself writes none.
    gl_.DepthMask(GL_FALSE);
    gl_.Disable(GL_CULL_FACE);
    gl_.BindVertexArray(skyVao_);
    // Three vertices with no buffer behind them: the vertex shader has to make their positions
    // itself.
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    gl_.BindVertexArray(0);
    gl_.DepthMask(GL_TRUE);
    // Culling, depth writes and the surface program are put back because the transparent batches
    // follow directly. That program still holds the uniforms set earlier in RenderView.
    gl_.Enable(GL_CULL_FACE);
    gl_.UseProgram(surface_.id);
}

// Draws one camera into its rectangle of the screen. A rectangle that rounds to no width or height
// is skipped before any state changes.
void GlRenderer::RenderView(const CameraView& v, const FrameData& frame, int screenHeight) {
    const int x = static_cast<int>(std::lround(v.pixelRect.x)), y = static_cast<int>(std::lround(v.pixelRect.y));
    const int w = static_cast<int>(std::lround(v.pixelRect.width)), h = static_cast<int>(std::lround(v.pixelRect.height));
    if (w <= 0 || h <= 0) return;
    (void)screenHeight;  // GL's window origin is the bottom-left, as ours is
    gl_.Viewport(x, y, w, h);
    // The viewport does not limit clearing, but the scissor box does, so one camera's clear leaves
    // the others' areas alone.
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.Scissor(x, y, w, h);
    const auto clear = static_cast<CameraClearFlags>(v.clearFlags);
    gl_.DepthMask(GL_TRUE);
    // Skybox clears colour as well, before RenderSky covers it. With Depth the earlier picture
    // stays and this view draws over it; other values clear nothing.
    if (clear == CameraClearFlags::Skybox || clear == CameraClearFlags::SolidColor) {
        gl_.ClearColor(v.clearColor.r, v.clearColor.g, v.clearColor.b, 1);
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (clear == CameraClearFlags::Depth) {
        gl_.Clear(GL_DEPTH_BUFFER_BIT);
    }

    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    gl_.FrontFace(GL_CW);  // our triangles wind clockwise seen from their front
    gl_.UseProgram(surface_.id);
    gl_.UniformMatrix4fv(surface_.U("uViewProjection"), 1, GL_FALSE, v.viewProjection.m);
    gl_.UniformMatrix4fv(surface_.U("uLightViewProjection"), 1, GL_FALSE, frame.shadow.lightViewProjection.m);
    Vector3 ld = frame.lightDirection.normalized();
    gl_.Uniform3f(surface_.U("uLightDirection"), ld.x, ld.y, ld.z);
    // Without a light the colour is black, so the shader needs no separate case for it.
    Color lc = frame.hasLight ? frame.lightColor : Color::black();
    gl_.Uniform3f(surface_.U("uLightColor"), lc.r, lc.g, lc.b);
    gl_.Uniform3f(surface_.U("uAmbient"), frame.ambient.r, frame.ambient.g, frame.ambient.b);
    gl_.Uniform3f(surface_.U("uGroundAmbient"), frame.groundAmbient.r, frame.groundAmbient.g, frame.groundAmbient.b);
    gl_.Uniform3f(surface_.U("uFogColor"), frame.horizon.r, frame.horizon.g, frame.horizon.b);
    gl_.Uniform1f(surface_.U("uFogDensity"), frame.fogDensity);
    gl_.Uniform3f(surface_.U("uCameraPosition"), v.position.x, v.position.y, v.position.z);
    gl_.Uniform1f(surface_.U("uShadowOn"), frame.shadow.enabled ? 1.0f : 0.0f);
    gl_.Uniform1f(surface_.U("uShadowStrength"), frame.shadow.strength);
    gl_.Uniform1f(surface_.U("uShadowSoft"), frame.shadow.soft ? 1.0f : 0.0f);
    // The size of one shadow texel in texture coordinates, 1/1024, for stepping between neighbours
    // when filtering.
    gl_.Uniform1f(surface_.U("uShadowTexel"), 1.0f / ShadowMapSize);
    // Samplers take unit numbers, not texture names: 0 changes with each batch, 1 keeps the shadow
    // map for the whole view.
    gl_.Uniform1i(surface_.U("uTexture"), 0);
    gl_.Uniform1i(surface_.U("uShadowMap"), 1);
    gl_.ActiveTexture(GL_TEXTURE1);
    gl_.BindTexture(GL_TEXTURE_2D, shadowTexture_);
    DrawBatches(v.instances, v.batches, frame, surface_, true, false);
    if (clear == CameraClearFlags::Skybox) RenderSky(v, frame);
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces still test depth but do not write it, so one drawn earlier cannot cut
    // out another behind it.
    gl_.DepthMask(GL_FALSE);
    DrawBatches(v.instances, v.batches, frame, surface_, true, true);
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
    RenderSprites(v, frame);
}

// Frees the GPU copies of meshes that have not been drawn lately; a mesh that returns is simply
// uploaded again by MeshFor. Textures are not touched here.
void GlRenderer::EvictUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frameNumber_ - it->second.lastUsed > EvictAfterFrames) {
            gl_.DeleteVertexArrays(1, &it->second.vao);
            gl_.DeleteBuffers(1, &it->second.vbo);
            gl_.DeleteBuffers(1, &it->second.ibo);
            // Erasing hands back the next entry, so the iterator advances in only one of the two
            // branches.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Draws the whole frame into the default framebuffer. The shadow map comes first because the views
// sample it.
void GlRenderer::Render(const FrameData& frame, int screenWidth, int screenHeight) {
    ++frameNumber_;
    // Texture indices mean something new in each frame, so the table starts at 0, for not yet
    // resolved.
    frameTextures_.assign(frame.textures.size(), 0);
    RenderShadow(frame);
    gl_.Viewport(0, 0, screenWidth, screenHeight);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.DepthMask(GL_TRUE);
    // Parts of the screen no camera covers stay black rather than showing old frames.
    gl_.ClearColor(0, 0, 0, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Counts to viewCount and not to the vector's size, since entries past it are leftovers from
    // earlier frames.
    for (std::size_t i = 0; i < frame.viewCount; ++i) RenderView(frame.views[i], frame, screenHeight);
    gl_.Disable(GL_SCISSOR_TEST);
    // Checks every 120 frames, so a mesh goes 601 to 720 frames after its last use: last drawn in
    // frame 10, it survives the check at 600 and is freed at 720.
    if (frameNumber_ % 120 == 0) EvictUnused();
}

// Copies the bound framebuffer's lower-left width by height pixels into out, top row first. A size
// of zero or less returns false and leaves out as it was; a GL error also returns false, but after
// out has been filled.
bool GlRenderer::ReadPixels(int width, int height, Image& out) {
    if (width <= 0 || height <= 0) return false;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
    // Clears errors left by earlier calls, so the check at the end speaks for this read alone.
    while (gl_.GetError() != GL_NO_ERROR) {
    }
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    out.width = width;
    out.height = height;
    out.rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)  // GL reads bottom-up; pictures go top-down
        std::copy_n(&raw[static_cast<std::size_t>(height - 1 - y) * row], row, &out.rgba[static_cast<std::size_t>(y) * row]);
    // Blending changes the target's alpha as well: a half-clear surface over 1 leaves 0.5 * 0.5 +
    // 1 * 0.5 = 0.75. Setting it to 255 keeps the saved picture opaque.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return gl_.GetError() == GL_NO_ERROR;
}

}  // namespace engine
