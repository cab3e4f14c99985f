// Culling and batching without a GPU: what each camera sees, by frustum and layer.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ObjMeshReader.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// A world with a render system built on a null argument, so frames are prepared without a GPU and
// their contents read from lastFrame(). Initialisers run in declaration order: the system joins
// the world first, then the scope makes that world current, and only then can the camera be
// created.
struct Culling : ::testing::Test {
    World world;
    RenderSystem* render = &world.AddSystem<RenderSystem>(nullptr);
    WorldScope scope{world};
    Camera* camera = GameObject::Create("Cam")->AddComponent<Camera>();
    // Returns the renderer so a test can change its mesh, material or switches before stepping.
    // Visibility and frame data are brought up to date by world.Step, so they are read after it.
    MeshRenderer* Box(Vector3 at, int layer = 0) {
        auto* r = GameObject::Create("Box")->AddComponent<MeshRenderer>();
        r->primitive = PrimitiveType::Cube;
        r->transform()->SetPosition(at);
        r->gameObject()->SetLayer(layer);
        return r;
    }
};

TEST_F(Culling, CamerasSeeWhatIsInFrontOnTheirLayers) {
    MeshRenderer* ahead = Box({0, 0, 10});
    MeshRenderer* behind = Box({0, 0, -10});
    MeshRenderer* beyondFar = Box({0, 0, 2000});
    MeshRenderer* onLayer9 = Box({1, 0, 10}, 9);
    // The right edge at depth 10 lies at about 10.25. The centre is 0.4 beyond it, yet a cube one
    // unit wide still reaches 0.1 inside, so culling must go by bounds and not by centres.
    MeshRenderer* edge = Box({10 * 0.577f * 1.777f + 0.4f, 0, 10});  // half outside the right edge
    // Every layer bit except 9, which hides `onLayer9` although it stands in plain view.
    camera->cullingMask = ~(1 << 9);
    world.Step(0.016f);
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(beyondFar->isVisible());
    EXPECT_FALSE(onLayer9->isVisible());
    EXPECT_TRUE(edge->isVisible());
    EXPECT_EQ(render->lastFrame().renderersVisible, 2);

    camera->cullingMask = 1 << 9;
    world.Step(0.016f);
    EXPECT_TRUE(onLayer9->isVisible());
    EXPECT_FALSE(ahead->isVisible());
    ahead->SetEnabled(false);
    // The boxes on layer 0 are already masked out, so switching off the one object on layer 9
    // brings the count to zero.
    onLayer9->gameObject()->SetActive(false);
    world.Step(0.016f);
    EXPECT_EQ(render->lastFrame().renderersVisible, 0);
}

TEST_F(Culling, SameMeshAndTextureShareOneBatch) {
    for (int i = 0; i < 10; ++i) Box({float(i) - 5, 0, 20});
    for (int i = 0; i < 3; ++i) Box({float(i), 2, 20})->material.mainTexture = AssetRef{"a.png"};
    // A different mesh, a different texture or a see-through colour each splits off a batch. The
    // ten plain cubes share one, the three textured cubes another, and the sphere and the
    // see-through cube stand alone.
    Box({0, -2, 20})->primitive = PrimitiveType::Sphere;
    Box({0, -3, 20})->material.color.a = 0.5f;
    world.Step(0.016f);
    const CameraView& v = render->lastFrame().views[0];
    ASSERT_EQ(render->lastFrame().viewCount, 1u);
    std::vector<std::uint32_t> counts;
    for (const DrawBatch& b : v.batches) counts.push_back(b.count);
    // Sorted because the order of batches depends on distance, and this test is only about their
    // sizes.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{1, 1, 3, 10}));
    EXPECT_TRUE(v.batches.back().transparent) << "transparent surfaces come last";
}

// The nearest point of each batch, and whether each batch runs near to far, along `toward`.
std::vector<float> BatchNearest(const std::vector<InstanceData>& inst, const std::vector<DrawBatch>& batches,
                                Vector3 from, Vector3 toward, bool& nearToFar) {
    std::vector<float> nearest;
    nearToFar = true;
    for (const DrawBatch& b : batches) {
        // Transparent batches are left out, as the near to far rule is checked for opaque ones
        // only.
        if (b.transparent) continue;
        // Reset for each batch, so order is checked inside a batch and not from one batch to the
        // next. The start value lies below any distance in these scenes.
        float last = -1e9f;
        for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
            const float* m = inst[i].model;
            // Elements 12 to 14 hold the translation of the model matrix. The dot product gives
            // its signed distance along `toward`, which may be negative for objects on the near
            // side of `from`.
            float d = Vector3::Dot(Vector3{m[12], m[13], m[14]} - from, toward);
            if (d < last) nearToFar = false;
            last = d;
            // The first instance stands for the whole batch, which is its nearest only if
            // `nearToFar` holds. Callers therefore check both results.
            if (i == b.first) nearest.push_back(d);
        }
    }
    return nearest;
}

TEST_F(Culling, BatchesAreDrawnNearestFirstForTheCameraAndTheLight) {
    auto* light = GameObject::Create("Sun")->AddComponent<Light>();
    for (float z : {14.0f, 30.0f}) Box({0, 0, z});
    for (float z : {22.0f, 46.0f}) Box({2, 0, z})->primitive = PrimitiveType::Sphere;
    Box({-2, 0, 26})->primitive = PrimitiveType::Capsule;
    Box({0, 3, 30})->material.color.a = 0.5f;
    // From either end of the row the nearest batch comes first, whichever mesh was made first.
    for (float side : {1.0f, -1.0f}) {
        // Seen from z = 0 the nearest cube, sphere and capsule are at 14, 22 and 26. From z = 60,
        // looking back, they are at 30, 14 and 34, so the sphere batch must move ahead of the
        // cubes. Within each batch the order of instances has to flip as well.
        camera->transform()->SetPosition({0, 0, side > 0 ? 0.0f : 60.0f});
        camera->transform()->SetEulerAngles({0, side > 0 ? 0.0f : 180.0f, 0});
        world.Step(0.016f);
        const CameraView& v = render->lastFrame().views[0];
        bool nearToFar = false;
        std::vector<float> nearest = BatchNearest(v.instances, v.batches, v.position, v.forward, nearToFar);
        ASSERT_EQ(nearest.size(), 3u);
        EXPECT_TRUE(std::is_sorted(nearest.begin(), nearest.end())) << "side " << side;
        EXPECT_TRUE(nearToFar);
        EXPECT_EQ(render->lastFrame().renderersVisible, 6);
        EXPECT_TRUE(v.batches.back().transparent) << "transparent surfaces still come last";
    }
    // Casters stacked up, lit from above and from below: all of them cast, nearest the light first.
    for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
        Vector3 p = r->transform()->position();
        // Turns the row into a column in front of the camera: the old depth becomes the height, so
        // z = 14 goes to y = -16 and z = 46 to y = 16, all at depth 30.
        r->transform()->SetPosition({p.x, p.z - 30, 30});
    }
    camera->transform()->SetPosition({0, 0, 0});
    camera->transform()->SetEulerAngles({0, 0, 0});
    // A pitch of 90 points the light straight down and -90 straight up, so the nearest caster is
    // the top one and then the bottom one.
    for (float pitch : {90.0f, -90.0f}) {
        light->transform()->SetEulerAngles({pitch, 0, 0});
        world.Step(0.016f);
        const ShadowView& s = render->lastFrame().shadow;
        ASSERT_TRUE(s.enabled);
        // The half-transparent box is among the six, so transparency does not stop a caster.
        EXPECT_EQ(s.instances.size(), 6u);
        bool nearToFar = false;
        // The origin serves as the starting point because only the order of distances matters;
        // another point would shift them all by the same amount.
        std::vector<float> nearest =
            BatchNearest(s.instances, s.batches, Vector3::zero(), light->transform()->forward(), nearToFar);
        EXPECT_TRUE(std::is_sorted(nearest.begin(), nearest.end())) << "pitch " << pitch;
        EXPECT_TRUE(nearToFar);
    }
}

TEST_F(Culling, ShadowCastersFollowTheSwitches) {
    auto* light = GameObject::Create("Sun")->AddComponent<Light>();
    light->transform()->SetEulerAngles({60, 0, 0});
    Box({0, 0, 10});
    // This box is drawn but casts nothing, while `only` casts and is not drawn. Both counts are
    // therefore 2, each made of a different pair.
    Box({1, 0, 10})->SetCastShadows(false);
    MeshRenderer* only = Box({2, 0, 10});
    only->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
    world.Step(0.016f);
    const FrameData& f = render->lastFrame();
    EXPECT_TRUE(f.shadow.enabled);
    EXPECT_EQ(f.shadow.instances.size(), 2u);
    EXPECT_EQ(f.renderersVisible, 2) << "shadows-only renderers are not drawn";
    // The light itself stays on; giving up its shadows is enough to switch the shadow view off.
    light->shadows = LightShadows::None;
    world.Step(0.016f);
    EXPECT_FALSE(render->lastFrame().shadow.enabled);
}

TEST_F(Culling, TheWeakDeviceSwitchTurnsShadowsAndFogOffAndBack) {
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({60, 0, 0});
    auto* lighting = GameObject::Create("Lighting")->AddComponent<SceneLighting>();
    lighting->fogDensity = 0.01f;
    // The density was assigned after the component had been added, so OnEnable is called by hand
    // to pass the new value on to the render settings.
    lighting->OnEnable();
    Box({0, 0, 10});
    world.Step(0.016f);
    EXPECT_TRUE(render->lastFrame().shadow.enabled);
    EXPECT_FLOAT_EQ(render->lastFrame().fogDensity, 0.01f);
    // The switch acts when a frame is built and leaves the stored density alone, which is why 0.01
    // returns at the end without being set again.
    RenderSettings::Get().shadowsAndFog = false;
    world.Step(0.016f);
    EXPECT_FALSE(render->lastFrame().shadow.enabled);
    // The caster list has to be emptied too, so that nothing from the previous frame remains in
    // it.
    EXPECT_TRUE(render->lastFrame().shadow.instances.empty());
    EXPECT_FLOAT_EQ(render->lastFrame().fogDensity, 0.0f);
    // A scene's lighting coming in does not undo the device's choice.
    lighting->OnEnable();
    world.Step(0.016f);
    EXPECT_FALSE(render->lastFrame().shadow.enabled);
    RenderSettings::Get().shadowsAndFog = true;
    world.Step(0.016f);
    EXPECT_TRUE(render->lastFrame().shadow.enabled);
    EXPECT_FLOAT_EQ(render->lastFrame().fogDensity, 0.01f);
}

TEST(ObjMeshReader, ReadsFacesAndRefusesBrokenText) {
    std::string error;
    // The four-cornered face is split into two triangles that share corners, giving four vertices
    // and not six.
    auto quad = ObjMeshReader::Parse("# quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1 4/1/1\n", error);
    ASSERT_TRUE(quad) << error;
    EXPECT_EQ(quad->triangleCount(), 2);
    EXPECT_EQ(quad->vertices.size(), 4u);
    EXPECT_FLOAT_EQ(quad->bounds().min().x, -1) << "X mirrored on import";
    // Front faces still face the normal after the mirror.
    const auto& v = quad->vertices;
    const auto& i = quad->indices;
    // Mirroring one axis reverses the winding of a triangle, so the importer must swap the corner
    // order as well. The normal computed from the corners has to point the same way as the stored
    // one.
    Vector3 n = Vector3::Cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position);
    EXPECT_GT(Vector3::Dot(n, v[i[0]].normal), 0);

    // Negative indices count back from the latest vertex, so -3 -2 -1 names the three vertices in
    // order.
    auto tri = ObjMeshReader::Parse("v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", error);
    ASSERT_TRUE(tri) << error;
    EXPECT_NEAR(tri->vertices[0].normal.magnitude(), 1, 1e-5f) << "normals made when missing";

    // In turn: empty text, a vertex with two coordinates, indices beyond the vertex list, an index
    // that is no number, a face with two corners, and a texture index with no texture coordinates
    // to refer to.
    const char* bad[] = {"", "v 1 2\n", "v 0 0 0\nf 1 2 3\n", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 x\n",
                         "v 0 0 0\nv 1 0 0\nf 1 2\n", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/5 2 3\n"};
    for (const char* text : bad) EXPECT_FALSE(ObjMeshReader::Parse(text, error)) << text;
}

}  // namespace
}  // namespace engine
