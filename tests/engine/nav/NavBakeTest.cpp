/*
 * Checks when a navigation mesh saved beside its scene is used instead of a fresh build. Load
 * reads the scene and builds, Bake writes the resulting mesh to the path the next build looks at,
 * and a later BuildNow either takes that file or logs a reason and builds from the colliders.
 * fromBake() tells which way it went and the captured log tells why. Bake needs a built mesh, so
 * Load has to come first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshWorld.h"
#include "support/TempFolder.h"

namespace engine::test {
namespace {

// A yard: a floor and a wall across it, 12 long; `wallX` moves the wall.
std::string Yard(float wallX) {
    // The floor is 1 thick and centred at y = -0.5, so its top is at 0. The wall is 3 high and
    // centred at 1.5, so it stands on the floor.
    return R"({"objects": [
      {"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [{"type": "BoxCollider"}]},
      {"name": "Wall", "position": [)" + std::to_string(wallX) + R"(, 1.5, 0], "scale": [12, 3, 1.2], "components": [{"type": "BoxCollider"}]}]})";
}

class BakeTest : public ::testing::Test {
protected:
    BakeTest() : world_(WorldOptions{assets_.root()}), scope_(world_) {
        world_.logHook = [this](LogLevel, std::string_view line) { log_.emplace_back(line); };
        assets_.Write("scenes/Yard.json", Yard(0));
    }
    // The same call covers both routes, since BuildNow looks for a baked file first. A second Load
    // therefore tests whatever the first one left on disk.
    NavMeshWorld& Load() {
        std::string error;
        EXPECT_TRUE(world_.LoadSceneNow("Yard", &error)) << error;
        auto& nav = NavMeshWorld::Of(world_);
        EXPECT_TRUE(nav.BuildNow()) << nav.lastError();
        return nav;
    }
    void Bake(NavMeshWorld& nav) {
        const auto bytes = nav.mesh()->Save();
        // Binary mode keeps the bytes unchanged on platforms that translate line ends. The
        // temporary stream closes at the end of the statement, so the file is complete when Bake
        // returns.
        std::ofstream(nav.BakedPath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // The straight line between these points runs through x = 0, which both wall positions cover.
    // The length thus depends on the way round the wall and shows whether two meshes agree.
    float Around(NavMeshWorld& nav) {
        NavMeshPath path;
        EXPECT_TRUE(nav.mesh()->CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5), path));
        return path.length();
    }
    bool Logged(std::string_view what) const {
        for (auto& l : log_)
            if (l.find(what) != std::string::npos) return true;
        return false;
    }

    // Declaration order matters: world_ is constructed with the folder's root and scope_ with
    // world_. Moving assets_ below world_ would read a folder that does not exist yet.
    testsupport::TempFolder assets_{"nav-bake"};
    World world_;
    WorldScope scope_;
    std::vector<std::string> log_;
};

TEST_F(BakeTest, ABakedMeshOfTheSameSceneIsTakenAndWalksTheSame) {
    NavMeshWorld& nav = Load();
    EXPECT_FALSE(nav.fromBake());
    EXPECT_EQ(nav.BakedPath(), assets_.root() + "/scenes/Yard.navmesh");
    const float built = Around(nav);
    const int polygons = nav.mesh()->polygonCount();
    Bake(nav);
    // Drops the mesh in memory but leaves the file, so the next build has to choose again.
    nav.Clear();
    ASSERT_TRUE(nav.BuildNow());
    EXPECT_TRUE(nav.fromBake());
    EXPECT_FLOAT_EQ(Around(nav), built);
    EXPECT_EQ(nav.mesh()->polygonCount(), polygons);
    Vector3 p;
    EXPECT_FALSE(nav.mesh()->SamplePosition(Vector3(0, 0, 0), 0.3f, p));  // the wall's ground stays out
    EXPECT_FALSE(Logged("baked"));
}

TEST_F(BakeTest, AStaleBakeIsSaidAndBuiltAnew) {
    Bake(Load());
    assets_.Write("scenes/Yard.json", Yard(4));  // the wall moved since the bake
    NavMeshWorld& nav = Load();
    EXPECT_FALSE(nav.fromBake());
    EXPECT_TRUE(Logged("stale"));
    // Around the moved wall: its nearer end is now at x = -2.
    NavMeshPath path;
    ASSERT_TRUE(nav.mesh()->CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5), path));
    // The wall now spans x = -2 to 10. Passing its end with half a unit to spare is two legs of
    // hypot(2.5, 5), about 11.2 in all, while the old wall's end at 6 would take more than 15.
    EXPECT_LT(path.length(), 2 * std::hypot(2.5f, 5.0f) + 0.5f);
}

TEST_F(BakeTest, ADamagedBakeIsRefusedAndBuiltAnew) {
    NavMeshWorld& nav = Load();
    const auto bytes = nav.mesh()->Save();
    const float built = Around(nav);
    struct Damage {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<Damage> cases = {{"empty", {}},
                                 {"cut short", {bytes.begin(), bytes.end() - 40}},
                                 {"padded", bytes},
                                 {"other format", bytes},
                                 {"damaged tile", bytes}};
    cases[2].bytes.push_back(0);
    cases[3].bytes[0] = 'X';
    // The tile's polygon count, six words after Detour's magic ("DNAV", stored low byte first).
    const std::string magic = "VAND";
    const auto at = std::search(bytes.begin(), bytes.end(), magic.begin(), magic.end());
    // Without a match the offset below would lie past the end of the bytes.
    ASSERT_NE(at, bytes.end());
    // Six words of 4 bytes make 24. The size and the leading bytes stay intact, so only a check of
    // the tile's own contents can notice this change.
    cases[4].bytes[(at - bytes.begin()) + 24] += 1;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Each case is tried twice: directly, where it must give null and a message, and then
        // through the file, where the world must fall back to building.
        EXPECT_EQ(NavMesh::Load(c.bytes, error), nullptr);
        EXPECT_FALSE(error.empty());
        std::ofstream(nav.BakedPath(), std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
        // Cleared so that "refused" has to come from this case and not from an earlier one.
        log_.clear();
        ASSERT_TRUE(nav.BuildNow());
        EXPECT_FALSE(nav.fromBake());
        EXPECT_TRUE(Logged("refused"));
        EXPECT_FLOAT_EQ(Around(nav), built);
    }
}

}  // namespace
}  // namespace engine::test
