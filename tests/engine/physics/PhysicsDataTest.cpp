// Physics from data: templates configuring colliders and bodies, mesh files, project settings.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "PhysicsFixture.h"
#include "engine/core/Templates.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Writes a complete small asset folder and returns its path; the caller has to delete it. The
// process id keeps test processes running side by side apart, and the counter does the same for
// the tests within one process.
fs::path FreshAssetRoot() {
    static std::atomic<int> counter{0};
    fs::path root = fs::temp_directory_path() /
                    ("physics_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // A process id can come round again, so leftovers under the same name are cleared before
    // anything is written.
    fs::remove_all(root);
    fs::create_directories(root / "templates");
    fs::create_directories(root / "meshes");
    // An ofstream does not create directories, so the folders above must exist first. The stream
    // is a temporary, which closes the file at the end of the statement.
    auto write = [&](const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; };
    // Layers are given names here and the ignore list uses those names. The gravity differs from
    // the usual 9.81, so a test can tell that the file was read.
    write("project.json", R"({"layers": {"8": "Player", "9": "Ground"},
        "physics": {"gravity": [0, -20, 0], "ignoreLayerCollision": [["Player", "Player"]]}})");
    // The two ramp files lie at different heights, 1 and 2, so a ray shows which one was loaded.
    // They also wind their triangles in opposite directions, and MeshFileTest expects an upward
    // normal from both.
    write("meshes/ramp.obj", "# a 10 x 10 square at height 1\nv -5 1 -5\nv 5 1 -5\nv 5 1 5\nv -5 1 5\nvn 0 1 0\nf 1//1 2//1 3//1 4//1\n");
    write("meshes/ramp.json", R"({"vertices": [[-5, 2, -5], [5, 2, -5], [5, 2, 5], [-5, 2, 5]], "triangles": [0, 2, 1, 0, 3, 2]})");
    // The face names vertex 7 where the file has two.
    write("meshes/broken.obj", "v 0 0 0\nv 1 0 0\nf 1 2 7\n");
    // The box sits half a metre above the object's origin. The Sensor child has a trigger but no
    // body of its own, so it belongs to the crate's body.
    write("templates/Crate.json", R"({
        "name": "Crate", "layer": "Ground",
        "components": [
            {"type": "Rigidbody", "mass": 5, "drag": 0.5, "constraints": "FreezeRotationX|FreezeRotationZ",
             "collisionDetectionMode": "Continuous"},
            {"type": "BoxCollider", "size": [2, 1, 1], "center": [0, 0.5, 0], "friction": 0.2}
        ],
        "children": [
            {"name": "Sensor", "position": [0, 2, 0],
             "components": [{"type": "SphereCollider", "radius": 1.5, "isTrigger": true}]}
        ]})");
    // The capsule is switched off in the template, so the controller is the one collider of the
    // Hero that a ray may find.
    write("templates/Hero.json", R"({
        "name": "Hero",
        "components": [{"type": "CharacterController", "height": 1.8, "radius": 0.3, "center": [0, 0.9, 0],
                        "stepOffset": 0.4, "slopeLimit": 50, "skinWidth": 0.05},
                       {"type": "CapsuleCollider", "enabled": false, "direction": 2}]})");
    write("templates/Ground.json", R"({"name": "Ground", "components": [{"type": "MeshCollider", "mesh": "meshes/ramp.obj"}]})");
    write("templates/BadMesh.json", R"({"name": "Bad", "components": [{"type": "MeshCollider", "mesh": "meshes/broken.obj"}]})");
    // The JSON itself is well formed; it is the negative radius that must be refused.
    write("templates/BadField.json", R"({"name": "Bad", "components": [{"type": "SphereCollider", "radius": -1}]})");
    return root;
}

// Made before the world, which reads the project file when it starts.
struct AssetFolder {
    fs::path root_ = FreshAssetRoot();
    ~AssetFolder() { fs::remove_all(root_); }
};

// Bases are built in the order listed, so AssetFolder has to stay first: the folder must be there
// when PhysicsTest starts its world. Destruction runs the other way, so the world is gone before
// the folder is deleted.
class DataTest : protected AssetFolder, public PhysicsTest {
protected:
    DataTest() : PhysicsTest(WorldOptions{root_.string(), "", false}) {
        // The hook is set once the world exists, so errors_ collects what is logged from here on.
        // Lines below Error are dropped, which lets the tests count the errors exactly.
        world_.logHook = [this](LogLevel level, std::string_view line) {
            // The line is a view, so a copy is stored that outlives the call.
            if (level >= LogLevel::Error) errors_.emplace_back(line);
        };
    }
    std::vector<std::string> errors_;
};

TEST_F(DataTest, ATemplateConfiguresBodiesAndColliders) {
    std::string error;
    GameObject* crate = Templates::Instantiate("Crate", Vector3(0, 5, 0), Quaternion::identity(), nullptr, &error);
    ASSERT_NE(crate, nullptr) << error;
    auto* rb = crate->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass, 5.0f);
    // The template writes the constraints as one text with names joined by a bar, and each name
    // becomes a flag.
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode::Continuous);
    auto* box = crate->GetComponent<BoxCollider>();
    EXPECT_EQ(box->size, Vector3(2, 1, 1));
    EXPECT_EQ(box->attachedRigidbody(), rb);
    auto* sensor = crate->transform()->Find("Sensor")->gameObject()->GetComponent<SphereCollider>();
    ASSERT_NE(sensor, nullptr);
    EXPECT_TRUE(sensor->isTrigger);
    EXPECT_EQ(sensor->attachedRigidbody(), rb) << "a trigger below a body rides along with it";
    // The box alone gives 5 + 0.5 = 5.5. The sensor's centre is at y = 7 and would pull the result
    // upwards if its volume counted.
    EXPECT_NEAR((rb->worldCenterOfMass() - Vector3(0, 5.5f, 0)).magnitude(), 0.0f, 1e-4f)
        << "the trigger does not weigh";
    // The copy behaves the same.
    GameObject* copy = Instantiate(crate, Vector3(10, 5, 0), Quaternion::identity());
    EXPECT_EQ(copy->GetComponent<Rigidbody>()->mass, 5.0f);
    // The copy's collider must be tied to the copy's own body, not to that of the original.
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->attachedRigidbody(), copy->GetComponent<Rigidbody>());
}

TEST_F(DataTest, ATemplateConfiguresTheCharacterController) {
    GameObject* hero = Templates::Instantiate("Hero", Vector3(0, 0, 0), Quaternion::identity());
    ASSERT_NE(hero, nullptr);
    auto* cc = hero->GetComponent<CharacterController>();
    EXPECT_EQ(cc->height, 1.8f);
    EXPECT_EQ(cc->stepOffset, 0.4f);
    EXPECT_EQ(cc->slopeLimit, 50.0f);
    EXPECT_FALSE(hero->GetComponent<CapsuleCollider>()->enabled());
    // No step has run since the object was made, so the sync is what brings its colliders up to
    // date for the ray.
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, cc);
    // The top is at the centre plus half the height: 0.9 + 0.9 = 1.8.
    EXPECT_NEAR(hit.point.y, 1.8f, 1e-3f);
}

// A mesh file of the asset folder and the height at which its square lies.
struct MeshFileCase {
    const char* file;
    float surface;
};

class MeshFileTest : public DataTest, public ::testing::WithParamInterface<MeshFileCase> {};

TEST_P(MeshFileTest, AMeshColliderReadsItsFile) {
    GameObject* ground = GameObject::Create("Ground");
    // The name is relative to the asset folder, and the collider loads the file by itself; no
    // template takes part here.
    ground->AddComponent<MeshCollider>()->mesh = AssetRef{GetParam().file};
    Physics::SyncTransforms();
    RaycastHit hit;
    // The square is split along its x = z diagonal. The ray at x = 1, z = 2 misses that edge and
    // meets the inside of one triangle, so the hit is unambiguous.
    ASSERT_TRUE(Physics::Raycast({1, 10, 2}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, GetParam().surface, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_TRUE(errors_.empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, MeshFileTest,
                         ::testing::Values(MeshFileCase{"meshes/ramp.obj", 1}, MeshFileCase{"meshes/ramp.json", 2}));

// Both colliders use one mesh object, while the scale belongs to each object. B's surface is at 1
// * 3 = 3, and the shared vertices must not be altered to get there.
TEST_F(DataTest, AMeshFromATemplateIsSharedAndScaled) {
    GameObject* a = Templates::Instantiate("Ground");
    GameObject* b = Templates::Instantiate("Ground", Vector3(100, 0, 0), Quaternion::identity());
    b->transform()->SetLocalScale({1, 3, 1});
    Physics::SyncTransforms();
    EXPECT_EQ(a->GetComponent<MeshCollider>()->sharedMesh(), b->GetComponent<MeshCollider>()->sharedMesh());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({100, 10, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
}

TEST_F(DataTest, ABrokenMeshFileIsReportedAndCollidesWithNothing) {
    // A bad mesh file does not stop the template, unlike a bad field: the object is made and its
    // collider stays without a shape.
    GameObject* bad = Templates::Instantiate("BadMesh");
    ASSERT_NE(bad, nullptr);
    Physics::SyncTransforms();
    // The sync and the steps each give the collider an occasion to try the file again; the single
    // entry in errors_ shows that the failure is remembered.
    Steps(2);
    EXPECT_FALSE(Physics::Raycast({0.5f, 10, 0}, Vector3::down()));
    ASSERT_EQ(errors_.size(), 1u) << "reported once";
    EXPECT_NE(errors_[0].find("broken.obj"), std::string::npos);
    EXPECT_NE(errors_[0].find("missing vertex"), std::string::npos);
}

TEST_F(DataTest, AMeshNameFromCodeCannotLeaveTheAssetFolder) {
    GameObject* o = GameObject::Create("Sneaky");
    // The name climbs out of the folder with "..", so it has to be refused as a name. The text of
    // the error matters here, since a file that was simply not found would leave the ray without a
    // hit as well.
    o->AddComponent<MeshCollider>()->mesh = AssetRef{"../meshes/ramp.obj"};
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down()));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("not allowed"), std::string::npos);
}

// A value outside its range fails the whole template: the result is null, and the error names the
// field so that the data can be corrected.
TEST_F(DataTest, AFieldOutsideItsRangeRefusesTheTemplate) {
    std::string error;
    EXPECT_EQ(Templates::Instantiate("BadField", nullptr, &error), nullptr);
    EXPECT_NE(error.find("radius"), std::string::npos);
}

TEST_F(DataTest, TheProjectFileSetsGravityAndTheLayerMatrix) {
    EXPECT_EQ(Physics::gravity(), Vector3(0, -20, 0));
    // The file speaks of Player and Ground, the calls of 8 and 9. Just the pair Player with Player
    // is listed, so Player and Ground still collide.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    // Starting at 100 m leaves room for the fall: 50 steps of 0.02 s at 20 m/s² give 20 m/s after
    // about 10 m, with nothing in the way.
    Rigidbody* rb = Body(Box("Crate", {0, 100, 0}, {1, 1, 1}));
    Steps(50);
    EXPECT_NEAR(rb->velocity().y, -20.0f, 0.01f);
}

// One text for the mesh parsers, with either the number of triangles it yields or the reason it is
// refused.
struct ParseCase {
    const char* name;
    bool obj;
    const char* text;
    int triangles;        // -1: refused
    const char* because;  // part of the error
};

// Parsing needs neither a world nor files, so this suite does without the physics fixture.
class TriangleMeshParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TriangleMeshParse, ReadsOrRefuses) {
    const ParseCase& c = GetParam();
    TriangleMesh mesh;
    std::string error;
    const bool ok = c.obj ? TriangleMesh::ParseObj(c.text, mesh, error) : TriangleMesh::ParseJson(c.text, mesh, error);
    // For a refused text the message is checked too, so that a case cannot pass by failing for
    // some other reason. The mesh is not looked at after a refusal.
    if (c.triangles < 0) {
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(c.because), std::string::npos) << error;
        return;
    }
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(mesh.triangleCount(), c.triangles);
}

// A face with more than three corners becomes a fan, so a quad gives 2 triangles. OBJ counts
// vertices from 1, and negative numbers count back from the latest one: with three vertices, -3 -2
// -1 means 1 2 3. Group and material lines are skipped. JSON counts from 0 and takes vertices
// nested or flat, but a negative index is refused there. 1e400 exceeds the range of a double, so
// it fails as JSON before the vertices are examined.
INSTANTIATE_TEST_SUITE_P(
    Texts, TriangleMeshParse,
    ::testing::Values(
        ParseCase{"obj_triangle", true, "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 3\n", 1, ""},
        ParseCase{"obj_quad_as_fan", true, "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\nf 1/1/1 2/2/2 3/3/3 4/4/4\n", 2, ""},
        ParseCase{"obj_negative_indices", true, "v 0 0 0\nv 1 0 0\nv 0 0 1\nf -3 -2 -1\ng part\nusemtl x\n", 1, ""},
        ParseCase{"obj_missing_vertex", true, "v 0 0 0\nv 1 0 0\nf 1 2 3\n", -1, "missing vertex"},
        ParseCase{"obj_bad_number", true, "v 0 zero 0\n", -1, "three numbers"},
        ParseCase{"obj_not_finite", true, "v 0 inf 0\n", -1, "three numbers"},
        ParseCase{"obj_two_corners", true, "v 0 0 0\nv 1 0 0\nf 1 2\n", -1, "three corners"},
        ParseCase{"obj_no_faces", true, "v 0 0 0\n", -1, "no triangles"},
        ParseCase{"json_nested", false, R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0,1,2]})", 1, ""},
        ParseCase{"json_flat", false, R"({"vertices": [0,0,0, 1,0,0, 0,0,1], "triangles": [0,1,2]})", 1, ""},
        ParseCase{"json_index_out_of_range", false, R"({"vertices": [[0,0,0]], "triangles": [0,0,5]})", -1, "missing vertex"},
        ParseCase{"json_partial_triangle", false, R"({"vertices": [[0,0,0],[1,0,0]], "triangles": [0,1]})", -1, "multiple of three"},
        ParseCase{"json_negative_index", false, R"({"vertices": [[0,0,0]], "triangles": [0,0,-1]})", -1, "missing vertex"},
        ParseCase{"json_text_vertex", false, R"({"vertices": [["a",0,0]], "triangles": []})", -1, "three numbers"},
        ParseCase{"json_not_json", false, "{vertices", -1, "not valid JSON"},
        ParseCase{"json_number_beyond_a_double", false, R"({"vertices": [[0,1e400,0]], "triangles": []})", -1,
                  "not valid JSON"},
        ParseCase{"json_no_lists", false, R"({"points": []})", -1, "\"vertices\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
