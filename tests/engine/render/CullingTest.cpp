// Culling and batching without a GPU: what each camera sees, by frustum and layer.
#include <gtest/gtest.h>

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

struct Culling : ::testing::Test {
    World world;
    RenderSystem* render = &world.AddSystem<RenderSystem>(nullptr);
    WorldScope scope{world};
    Camera* camera = GameObject::Create("Cam")->AddComponent<Camera>();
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
    MeshRenderer* edge = Box({10 * 0.577f * 1.777f + 0.4f, 0, 10});  // half outside the right edge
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
    onLayer9->gameObject()->SetActive(false);
    world.Step(0.016f);
    EXPECT_EQ(render->lastFrame().renderersVisible, 0);
}

TEST_F(Culling, SameMeshAndTextureShareOneBatch) {
    for (int i = 0; i < 10; ++i) Box({float(i) - 5, 0, 20});
    for (int i = 0; i < 3; ++i) Box({float(i), 2, 20})->material.mainTexture = AssetRef{"a.png"};
    Box({0, -2, 20})->primitive = PrimitiveType::Sphere;
    Box({0, -3, 20})->material.color.a = 0.5f;
    world.Step(0.016f);
    const CameraView& v = render->lastFrame().views[0];
    ASSERT_EQ(render->lastFrame().viewCount, 1u);
    std::vector<std::uint32_t> counts;
    for (const DrawBatch& b : v.batches) counts.push_back(b.count);
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{1, 1, 3, 10}));
    EXPECT_TRUE(v.batches.back().transparent) << "transparent surfaces come last";
}

TEST_F(Culling, ShadowCastersFollowTheSwitches) {
    auto* light = GameObject::Create("Sun")->AddComponent<Light>();
    light->transform()->SetEulerAngles({60, 0, 0});
    Box({0, 0, 10});
    Box({1, 0, 10})->SetCastShadows(false);
    MeshRenderer* only = Box({2, 0, 10});
    only->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
    world.Step(0.016f);
    const FrameData& f = render->lastFrame();
    EXPECT_TRUE(f.shadow.enabled);
    EXPECT_EQ(f.shadow.instances.size(), 2u);
    EXPECT_EQ(f.renderersVisible, 2) << "shadows-only renderers are not drawn";
    light->shadows = LightShadows::None;
    world.Step(0.016f);
    EXPECT_FALSE(render->lastFrame().shadow.enabled);
}

TEST_F(Culling, TheWeakDeviceSwitchTurnsShadowsAndFogOffAndBack) {
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({60, 0, 0});
    auto* lighting = GameObject::Create("Lighting")->AddComponent<SceneLighting>();
    lighting->fogDensity = 0.01f;
    lighting->OnEnable();
    Box({0, 0, 10});
    world.Step(0.016f);
    EXPECT_TRUE(render->lastFrame().shadow.enabled);
    EXPECT_FLOAT_EQ(render->lastFrame().fogDensity, 0.01f);
    RenderSettings::Get().shadowsAndFog = false;
    world.Step(0.016f);
    EXPECT_FALSE(render->lastFrame().shadow.enabled);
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
    auto quad = ObjMeshReader::Parse("# quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1 4/1/1\n", error);
    ASSERT_TRUE(quad) << error;
    EXPECT_EQ(quad->triangleCount(), 2);
    EXPECT_EQ(quad->vertices.size(), 4u);
    EXPECT_FLOAT_EQ(quad->bounds().min().x, -1) << "X mirrored on import";
    // Front faces still face the normal after the mirror.
    const auto& v = quad->vertices;
    const auto& i = quad->indices;
    Vector3 n = Vector3::Cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position);
    EXPECT_GT(Vector3::Dot(n, v[i[0]].normal), 0);

    auto tri = ObjMeshReader::Parse("v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", error);
    ASSERT_TRUE(tri) << error;
    EXPECT_NEAR(tri->vertices[0].normal.magnitude(), 1, 1e-5f) << "normals made when missing";

    const char* bad[] = {"", "v 1 2\n", "v 0 0 0\nf 1 2 3\n", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 x\n",
                         "v 0 0 0\nv 1 0 0\nf 1 2\n", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/5 2 3\n"};
    for (const char* text : bad) EXPECT_FALSE(ObjMeshReader::Parse(text, error)) << text;
}

}  // namespace
}  // namespace engine
