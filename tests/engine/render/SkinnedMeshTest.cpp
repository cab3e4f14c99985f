// A mesh file's vertex groups follow their bones; the file's own mesh stays as it was.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ObjMeshReader.h"
#include "engine/render/SkinnedMesh.h"

namespace engine {
namespace {

// Two triangles: one on the shin below the knee (at y 1), one on the hips, none named.
const char* kLeg = R"(v 0 0.5 0
v 0 0.4 0
v 0 0.4 0.1
v 0 2 0
v 0 2.1 0
v 0 2 0.1
f 4 5 6
g Knee
f 1 2 3
)";

TEST(SkinnedMeshTest, GroupsFollowTheirBonesFromTheRestPose) {
    World world;
    WorldScope scope{world};
    std::string error;
    auto file = ObjMeshReader::Parse(kLeg, error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->groups, (std::vector<std::string>{"", "Knee"}));
    ASSERT_EQ(file->vertexGroups.size(), file->vertices.size());

    GameObject* model = GameObject::Create("Model");
    model->transform()->SetPosition({10, 0, 0});
    Transform* knee = GameObject::Create("Knee", GameObject::Create("Hips", model->transform())->transform())->transform();
    knee->SetLocalPosition({0, 1, 0});
    GameObject* legs = GameObject::Create("Legs", model->transform());
    auto* r = legs->AddComponent<MeshRenderer>();
    r->SetSharedMesh(file);
    auto* skin = legs->AddComponent<SkinnedMesh>();
    skin->rootBone = model->transform();
    skin->Skin();  // binds at rest and bends: nothing moved yet
    ASSERT_NE(skin->skinnedMesh(), nullptr);
    EXPECT_EQ(r->sharedMesh(), skin->skinnedMesh());
    EXPECT_EQ(skin->BoneOf(1), knee);
    EXPECT_EQ(skin->BoneOf(0), nullptr);
    auto at = [&](std::size_t i) { return skin->skinnedMesh()->vertices[i].position; };
    std::size_t shinTip = 0, hips = 0;
    for (std::size_t i = 0; i < file->vertices.size(); ++i) {
        if (file->vertices[i].position == Vector3{0, 0.5f, 0}) shinTip = i;
        if (file->vertices[i].position == Vector3{0, 2, 0}) hips = i;
    }
    EXPECT_NEAR(Vector3::Distance(at(shinTip), {0, 0.5f, 0}), 0, 1e-5f);

    // The knee bends 90 degrees about Z: the shin tip half a metre below it swings out to +X;
    // moving the whole model moves nothing inside the renderer's own space.
    knee->SetLocalEulerAngles({0, 0, 90});
    model->transform()->SetPosition({-3, 2, 1});
    skin->Skin();
    EXPECT_NEAR(Vector3::Distance(at(shinTip), {0.5f, 1, 0}), 0, 1e-4f) << at(shinTip).x << " " << at(shinTip).y;
    EXPECT_NEAR(Vector3::Distance(at(hips), {0, 2, 0}), 0, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(file->vertices[shinTip].position, {0, 0.5f, 0}), 0, 1e-6f);  // the file's mesh untouched
}

TEST(SkinnedMeshTest, AGroupWithoutANameIsRefused) {
    std::string error;
    EXPECT_FALSE(ObjMeshReader::Parse("v 0 0 0\nv 1 0 0\nv 0 1 0\ng\nf 1 2 3\n", error));
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
