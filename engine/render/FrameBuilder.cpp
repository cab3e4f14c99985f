/*
 * Turns the world's registered cameras, renderers and main light into the draw lists of one frame.
 * Build copies the settings, then fills one view per active camera in depth order, and builds the
 * shadow view last because that may need the first view's camera. In both passes renderers become
 * sort items whose key groups equal meshes and textures, and Emit turns neighbours with equal
 * state into instanced batches. The item, run and ordering buffers are shared by the passes, so
 * each pass has to emit its items before the next one starts.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {

void FillInstance(InstanceData& d, const MeshRenderer* r) {
    Matrix4x4 m = r->transform()->localToWorldMatrix();
    std::memcpy(d.model, m.m, sizeof d.model);
    const Material& mat = r->material;
    d.color[0] = mat.color.r;
    d.color[1] = mat.color.g;
    d.color[2] = mat.color.b;
    d.color[3] = mat.color.a;
    d.uvScaleOffset[0] = mat.mainTextureScale.x;
    d.uvScaleOffset[1] = mat.mainTextureScale.y;
    d.uvScaleOffset[2] = mat.mainTextureOffset.x;
    d.uvScaleOffset[3] = mat.mainTextureOffset.y;
    // Switches are passed as 1 or 0 beside the variation value, so that all four fit one float
    // vector.
    d.flags[0] = mat.lit ? 1.0f : 0.0f;
    d.flags[1] = r->receiveShadows ? 1.0f : 0.0f;
    d.flags[2] = mat.worldUv ? 1.0f : 0.0f;
    d.flags[3] = mat.variation;
    // Normals need the inverse transpose; done here once per object instead of per vertex.
    Matrix4x4 n = m.inverse();
    // Reading the inverse with row and column swapped does the transpose. Each column takes four
    // floats, the last one unused and set to 0. An object scaled by 2 along x gets 0.5 there,
    // which keeps normals upright on the stretched surface.
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) d.normalMatrix[c * 4 + r] = n.at(c, r);
        d.normalMatrix[c * 4 + 3] = 0;
    }
}

bool Drawable(const Renderer* r) { return r->gameObject()->activeInHierarchy() && r->isActiveAndEnabled(); }
}  // namespace

// Gives each new texture the next place in the frame's list, and -1 stands for no texture. The map
// and the list must grow together, since an index has meaning just for the list it was taken from.
int FrameBuilder::TextureIndex(const std::string& id, FrameData& frame) {
    if (id.empty()) return -1;
    auto it = textureIds_.find(id);
    if (it == textureIds_.end()) {
        it = textureIds_.emplace(id, static_cast<int>(frame.textures.size())).first;
        frame.textures.push_back(id);
    }
    return it->second;
}

// Instances keep the order of the items, so a batch is a first index and a count. Items A A B A
// give the batches (0, 2), (2, 1) and (3, 1): equal items that are not neighbours stay apart,
// which preserves the drawing order.
void FrameBuilder::Emit(std::vector<SortItem>& items, std::vector<InstanceData>& instances,
                        std::vector<DrawBatch>& batches) {
    instances.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const SortItem& it = items[i];
        FillInstance(instances[i], it.renderer);
        // Undoes the packing done in BuildView, where the index is stored plus one; 0 therefore
        // becomes -1. Shadow keys leave these bits empty and so batch by mesh alone.
        int tex = static_cast<int>((it.key >> 40) & 0xFFFFF) - 1;
        bool transparent = (it.key >> 63) != 0;
        if (!batches.empty()) {
            DrawBatch& b = batches.back();
            // Compares the mesh pointer because the key holds just the low 40 bits of the mesh id.
            if (b.mesh == it.mesh && b.texture == tex && b.transparent == transparent) {
                ++b.count;
                continue;
            }
        }
        batches.push_back({it.mesh, tex, transparent, static_cast<std::uint32_t>(i), 1});
    }
}

// Expects the first `count` items sorted by key and then depth; later items are left alone. Runs A
// (5, 9) and B (2, 7) become B (2, 7), A (5, 9), so each run stays whole and still makes one
// batch.
void FrameBuilder::NearestRunsFirst(std::size_t count) {
    // Runs of one batch key, sorted near to far inside, put in the order of their nearest item:
    // the depth test then turns away hidden pixels before they are shaded.
    runs_.clear();
    for (std::size_t i = 0; i < count; ++i)
        if (i == 0 || items_[i].key != items_[i - 1].key) runs_.push_back({items_[i].depth, i});
    if (runs_.size() < 2) return;
    // Stable, so runs with equal nearest depth stay in key order.
    std::stable_sort(runs_.begin(), runs_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ordered_.clear();
    for (const auto& run : runs_) {
        std::size_t end = run.second + 1;
        while (end < count && items_[end].key == items_[run.second].key) ++end;
        ordered_.insert(ordered_.end(), items_.begin() + static_cast<std::ptrdiff_t>(run.second),
                        items_.begin() + static_cast<std::ptrdiff_t>(end));
    }
    // The runs cover all `count` items without overlap, so the copy refills exactly the range they
    // came from.
    std::copy(ordered_.begin(), ordered_.end(), items_.begin());
}

void FrameBuilder::BuildView(Camera* cam, CameraView& v, FrameData& frame) {
    v.camera = cam;
    v.pixelRect = cam->pixelRect();
    v.view = cam->worldToCameraMatrix();
    v.projection = cam->projectionMatrix();
    // The view matrix is applied to a point first, then the projection; the culling frustum below
    // is taken from this product.
    v.viewProjection = v.projection * v.view;
    v.position = cam->transform()->position();
    v.forward = cam->transform()->forward();
    v.up = cam->transform()->up();
    v.right = cam->transform()->right();
    v.clearFlags = static_cast<int>(cam->clearFlags);
    // The horizon colour must already be in the frame, which is why Build copies the settings
    // before it builds views.
    v.clearColor = cam->clearFlags == CameraClearFlags::Skybox ? frame.horizon : cam->backgroundColor;
    // Views are reused from frame to frame, so their lists still hold the previous contents.
    v.instances.clear();
    v.batches.clear();
    v.particles.clear();
    v.trails.clear();
    const Frustum frustum = Frustum::FromMatrix(v.viewProjection);

    items_.clear();
    for (MeshRenderer* r : RenderRegistry::Get().meshRenderers) {
        if (!Drawable(r) || r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
        if (!cam->SeesLayer(r->gameObject()->layer())) continue;
        Mesh* mesh = r->sharedMesh();
        if (!mesh || mesh->indices.empty()) continue;
        Bounds b = r->bounds();
        if (!frustum.Intersects(b)) continue;
        // Build cleared these marks once for the frame, so being seen by one camera is enough to
        // stay marked.
        r->MarkVisible(true);
        // An alpha below 0.999 moves a material to the blended group even without its flag, so an
        // object that fades out is sorted correctly.
        const bool transparent = r->material.transparent || r->material.color.a < 0.999f;
        std::uint64_t tex = static_cast<std::uint64_t>(TextureIndex(r->material.mainTexture.id, frame) + 1) & 0xFFFFF;
        // Bit 63 is transparency, bits 40 to 59 the texture index plus one, and the low 40 bits
        // the mesh id. An opaque item with texture 2 and mesh 7 gets (3 << 40) | 7, so sorting by
        // key brings equal textures together, then equal meshes.
        std::uint64_t key = (std::uint64_t(transparent) << 63) | (tex << 40) | (mesh->id() & 0xFFFFFFFFFFull);
        // Measured along the view direction to the centre of the bounds, so one value stands for
        // the whole object.
        float depth = Vector3::Dot(b.center - v.position, v.forward);
        items_.push_back({key, depth, r, mesh});
    }
    auto opaqueEnd = std::partition(items_.begin(), items_.end(), [](const SortItem& s) { return (s.key >> 63) == 0; });
    std::sort(items_.begin(), opaqueEnd, [](const SortItem& a, const SortItem& b) {
        return a.key != b.key ? a.key < b.key : a.depth < b.depth;
    });
    NearestRunsFirst(static_cast<std::size_t>(opaqueEnd - items_.begin()));
    // Blending needs far objects drawn before near ones, so the key is ignored here and batches
    // form just where neighbours happen to match.
    std::sort(opaqueEnd, items_.end(), [](const SortItem& a, const SortItem& b) { return a.depth > b.depth; });
    // Added up per view: a renderer seen by two cameras counts twice.
    frame.renderersVisible += static_cast<int>(items_.size());
    Emit(items_, v.instances, v.batches);
    frame.batchCount += static_cast<int>(v.batches.size());

    for (ParticleSystem* p : RenderRegistry::Get().particleSystems) {
        if (!Drawable(p) || p->particleCount() == 0 || !cam->SeesLayer(p->gameObject()->layer())) continue;
        if (!frustum.Intersects(p->bounds())) continue;
        p->MarkVisible(true);
        // Called for its side effect: it enters the texture in the frame's list, and the index is
        // not needed here.
        TextureIndex(p->material.mainTexture.id, frame);
        v.particles.push_back(p);
    }
    for (TrailRenderer* t : RenderRegistry::Get().trails) {
        if (!Drawable(t) || t->positionCount() == 0 || !cam->SeesLayer(t->gameObject()->layer())) continue;
        if (!frustum.Intersects(t->bounds())) continue;
        t->MarkVisible(true);
        v.trails.push_back(t);
    }
}

// The view starts out disabled and empty and is enabled at the very end, so each early return
// leaves a frame without shadows.
void FrameBuilder::BuildShadow(FrameData& frame) {
    ShadowView& s = frame.shadow;
    s.enabled = false;
    s.instances.clear();
    s.batches.clear();
    Light* light = Light::MainDirectional();
    if (!light || light->shadows == LightShadows::None || frame.viewCount == 0) return;
    if (!RenderSettings::Get().shadowsAndFog) return;
    // Without a main camera the first view decides, which is the active camera of lowest depth.
    Camera* cam = Camera::main() ? Camera::main() : frame.views[0].camera;

    // A sphere around the camera's view up to the shadow distance, so the map turns with the
    // camera without stretching; its centre is snapped to whole texels so edges do not crawl.
    float nearZ = cam->nearClipPlane, farZ = std::min(cam->farClipPlane, RenderSettings::Get().shadowDistance);
    if (farZ <= nearZ) return;
    Vector3 corners[8];
    int k = 0;
    // Takes the eight corners of the view, cut off at the shadow distance.
    for (float z : {nearZ, farZ})
        for (float x : {0.0f, 1.0f})
            for (float y : {0.0f, 1.0f}) corners[k++] = cam->ViewportToWorldPoint({x, y, z});
    Vector3 centre;
    for (const Vector3& c : corners) centre += c;
    centre /= 8.0f;
    float radius = 0;
    for (const Vector3& c : corners) radius = std::max(radius, Vector3::Distance(c, centre));
    // Rounding up to a whole unit absorbs small float changes in the corners, which would
    // otherwise alter the texel size and undo the snapping below.
    radius = std::ceil(radius);

    Vector3 dir = light->transform()->forward();
    // A light pointing almost straight up or down is nearly parallel to the usual up vector and
    // would leave the roll undefined, so another axis is used.
    Quaternion rot = Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
    Quaternion inv = Quaternion::Inverse(rot);
    Vector3 ls = inv * centre;
    const float texel = 2 * radius / ShadowMapSize;
    // Snapping happens in the light's axes, where the map's texels lie: with a texel of 0.05, 1.23
    // becomes 24 * 0.05 = 1.20. Depth has no texels and stays as it is.
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    centre = rot * ls;
    const float back = radius + 200;  // casters behind the view sphere still throw shadows into it
    // The light's view starts `back` behind the centre and reaches to the far side of the sphere:
    // a radius of 50 gives 250 back and a depth range of 300.
    Matrix4x4 view = Matrix4x4::TRS(centre - dir * back, rot, Vector3::one()).inverse();
    Matrix4x4 proj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.0f, back + radius);
    s.lightViewProjection = proj * view;
    s.soft = light->shadows == LightShadows::Soft;
    s.strength = light->shadowStrength;
    const Frustum frustum = Frustum::FromMatrix(s.lightViewProjection);

    items_.clear();
    for (MeshRenderer* r : RenderRegistry::Get().meshRenderers) {
        // The camera's layer mask is not consulted, so an object the camera does not draw can
        // still cast a shadow.
        if (!Drawable(r) || !r->castShadows()) continue;
        Mesh* mesh = r->sharedMesh();
        if (!mesh || mesh->indices.empty() || !frustum.Intersects(r->bounds())) continue;
        // Near to far from the light as well: the map is the nearest depth whatever the order.
        items_.push_back({mesh->id() & 0xFFFFFFFFFFull, Vector3::Dot(r->bounds().center, dir), r, mesh});
    }
    std::sort(items_.begin(), items_.end(), [](const SortItem& a, const SortItem& b) {
        return a.key != b.key ? a.key < b.key : a.depth < b.depth;
    });
    NearestRunsFirst(items_.size());
    Emit(items_, s.instances, s.batches);
    s.enabled = true;
}

void FrameBuilder::Build(FrameData& frame) {
    RenderRegistry& reg = RenderRegistry::Get();
    const RenderSettings& settings = RenderSettings::Get();
    frame.ambient = settings.ambientLight;
    frame.groundAmbient = settings.groundAmbient;
    frame.sky = settings.skyColor;
    frame.horizon = settings.horizonColor;
    frame.fogDensity = settings.shadowsAndFog ? settings.fogDensity : 0.0f;
    frame.renderersConsidered = static_cast<int>(reg.meshRenderers.size());
    frame.renderersVisible = 0;
    frame.batchCount = 0;
    // Cleared before any view is built, since the views just set marks.
    for (MeshRenderer* r : reg.meshRenderers) r->MarkVisible(false);
    for (ParticleSystem* p : reg.particleSystems) p->MarkVisible(false);
    for (TrailRenderer* t : reg.trails) t->MarkVisible(false);

    Light* light = Light::MainDirectional();
    // Without a light the direction and colour keep their earlier values, so readers must check
    // this flag first.
    frame.hasLight = light != nullptr;
    if (light) {
        frame.lightDirection = light->transform()->forward();
        frame.lightColor = light->color * light->intensity;
    }

    // Sorts a copy, leaving the registry's order alone; cameras of equal depth keep that order.
    cameras_.assign(reg.cameras.begin(), reg.cameras.end());
    std::stable_sort(cameras_.begin(), cameras_.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // The array grows but does not shrink, so that views can reuse their storage. Entries from
    // viewCount on are left over from earlier frames and must not be read.
    if (frame.views.size() < cameras_.size()) frame.views.resize(cameras_.size());
    frame.viewCount = 0;
    for (Camera* c : cameras_) {
        if (!c->gameObject()->activeInHierarchy()) continue;
        BuildView(c, frame.views[frame.viewCount++], frame);
    }
    BuildShadow(frame);
}

}  // namespace engine
