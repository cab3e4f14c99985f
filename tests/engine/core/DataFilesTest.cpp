/*
 * Loads templates and scenes from a shared assets folder and checks the objects they build, the
 * references between them and the errors for files that are refused. Each test that builds objects
 * makes its own World and enters it with a WorldScope, since calls such as GameObject::Find and
 * Templates::Instantiate are given no world. Expected values such as a count of 7 come from the
 * asset files, so the two must change together.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CoreTestComponents.h"
#include "engine/core/DataLoader.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

using namespace engine;
using coretest::Holder;

namespace {

// GAME_TEST_DATA must be set before the tests run, because its value goes straight into a
// std::string.
std::string TestAssets() { return std::string(std::getenv("GAME_TEST_DATA")) + "/core/assets"; }

TEST(Templates, NestedTemplateInstancesAreIndependentCopies) {
    World w(WorldOptions{TestAssets()});
    WorldScope s(w);
    GameObject* a = Templates::Instantiate("Turret", Vector3{1, 0, 0}, Quaternion::identity());
    GameObject* b = Templates::Instantiate("Turret", Vector3{5, 0, 0}, Quaternion::identity());
    ASSERT_TRUE(a && b);
    auto* ha = a->GetComponent<Holder>();
    auto* hb = b->GetComponent<Holder>();
    ASSERT_TRUE(ha && hb);
    // References point inside their own copy.
    EXPECT_EQ(ha->target.get(), a->transform()->Find("Base/Barrel")->gameObject());
    // Checking both copies matters: if references were resolved once for the template, both
    // targets would be the same Barrel.
    EXPECT_EQ(hb->target.get(), b->transform()->Find("Base/Barrel")->gameObject());
    EXPECT_EQ(ha->partner.get(), a->transform()->Find("Base")->gameObject()->GetComponent<Holder>());
    ASSERT_EQ(ha->points.size(), 2u);
    EXPECT_EQ(ha->points[1].get(), a->transform()->Find("Base")->gameObject());
    // A nested template brings its own children.
    EXPECT_NE(a->transform()->Find("Base/Barrel/Tip"), nullptr);
    // Changing one copy must leave the other at 7, the count that the template gives.
    ha->count = 42;
    EXPECT_EQ(hb->count, 7);
    EXPECT_EQ(ha->numbers, (std::vector<int>{1, 2, 3}));
    // The Barrel sits two levels below b, yet its position reads x = 5, so position() includes the
    // place given to the root.
    EXPECT_FLOAT_EQ(b->transform()->Find("Base/Barrel")->position().x, 5.0f);
    EXPECT_EQ(a->layer(), 8);
}

TEST(Templates, InstantiateCopiesObjectsWithReferencesIntoTheCopy) {
    World w(WorldOptions{TestAssets()});
    WorldScope s(w);
    GameObject* original = Templates::Instantiate("Turret");
    // The count is changed on the live object, so finding 11 in the copy shows that Instantiate
    // copies current values and does not read the template again.
    original->GetComponent<Holder>()->count = 11;
    GameObject* copy = Instantiate(original, Vector3{0, 3, 0}, Quaternion::identity());
    auto* h = copy->GetComponent<Holder>();
    EXPECT_EQ(copy->name, "Turret(Clone)");
    EXPECT_EQ(h->count, 11);
    EXPECT_EQ(h->target.get(), copy->transform()->Find("Base/Barrel")->gameObject());
    // A Ref reads null once its object is destroyed, so a target still set after this cannot
    // belong to the original.
    DestroyImmediate(original);
    EXPECT_TRUE(h->target);
}

struct BrokenFile {
    const char* scene;
    const char* expectedPath;  // where inside the file the error points
};

class RefusedScenes : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(RefusedScenes, LeaveNothingBehind) {
    World w(WorldOptions{TestAssets()});
    WorldScope s(w);
    // A good scene is loaded first, so there are objects and an active scene name that a refused
    // load could disturb.
    ASSERT_TRUE(w.LoadSceneNow("Small"));
    const std::size_t before = w.objectCount();
    std::string error;
    EXPECT_FALSE(w.LoadSceneNow(GetParam().scene, &error));
    EXPECT_NE(error.find(std::string("scenes/") + GetParam().scene + ".json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expectedPath), std::string::npos) << error;
    // An equal count and the old scene name together show that the refused load neither cleared
    // the old scene nor added objects of its own.
    EXPECT_EQ(w.objectCount(), before);
    EXPECT_EQ(w.activeSceneName(), "Small");
}

// Each path must appear in the error beside the scene's own file name. BadTemplateField therefore
// expects both files to be named: the scene that was asked for and the template holding the bad
// field. BadOutOfRange relies on the range of 0 to 100 registered for Holder's count.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedScenes,
    ::testing::Values(BrokenFile{"BadUnknownComponent", "objects[1].components[0]"},
                      BrokenFile{"BadUnknownField", "objects[0].children[0].components[0].colour"},
                      BrokenFile{"BadWrongType", "objects[0].components[0].count"},
                      BrokenFile{"BadOutOfRange", "objects[0].components[0].count"},
                      BrokenFile{"BadDanglingRef", "objects[0].components[0].target"},
                      BrokenFile{"BadTemplateField", "templates/BrokenPart.json: root.components[0].speed"},
                      BrokenFile{"BadTag", "objects[0].tag"},
                      BrokenFile{"BadJson", "not valid JSON"},
                      BrokenFile{"Missing", "cannot be read"}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.scene); });

// The refused names cover a parent step, an absolute path, an empty part, a dot part, an empty
// name and a backslash. Single slashes between parts, spaces, digits and underscores are accepted.
TEST(DataFiles, UnsafeNamesAreRefused) {
    for (const char* name : {"../secret", "/etc/passwd", "a//b", "a/./b", "", "x\\y"}) EXPECT_FALSE(IsSafeAssetName(name)) << name;
    for (const char* name : {"Farm", "Prefabs/Inventory/Box", "Level 2", "ZombieCity_v2"}) EXPECT_TRUE(IsSafeAssetName(name)) << name;
}

TEST(DataFiles, SceneReferencesAcrossRootsResolve) {
    World w(WorldOptions{TestAssets()});
    WorldScope s(w);
    ASSERT_TRUE(w.LoadSceneNow("Small"));
    auto* h = GameObject::Find("Spawner")->GetComponent<Holder>();
    // Find is given a path here, so Marker is looked up as a child of Floor, a different root from
    // Spawner.
    EXPECT_EQ(h->target.get(), GameObject::Find("Floor/Marker"));
    EXPECT_EQ(h->tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(h->title, "spawner");
}

}  // namespace

namespace {
TEST(DataFiles, DebugDumpListsReflectedFields) {
    World w(WorldOptions{TestAssets()});
    WorldScope s(w);
    GameObject* turret = Templates::Instantiate("Turret");
    // Set after the template is built, so 42 in the dump must come from the live object. The
    // searches below include the space after each colon and so depend on the dump's layout.
    turret->GetComponent<Holder>()->count = 42;
    const std::string dump = DumpObject(turret);
    EXPECT_NE(dump.find("\"type\": \"Holder\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"count\": 42"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"ref\": \"Barrel\""), std::string::npos) << dump;  // references by object name
    EXPECT_NE(dump.find("\"name\": \"Tip\""), std::string::npos) << dump;    // children, nested templates too
}
}  // namespace
