// navbake ASSETS [SCENE...]: builds the navigation mesh of each named scene, or of every
// scene whose arena is a navigation map, and writes it beside the scene as
// "scenes/<name>.navmesh", which a map load then takes instead of building.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshWorld.h"
#include "game/match/ArenaScript.h"

namespace {

// Gives the names without extension of the .json files directly in the scenes folder:
// "scenes/Farm.json" yields "Farm". A folder that cannot be opened yields an empty list.
std::vector<std::string> AllScenes(const std::string& assets) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(assets + "/scenes", ec))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    // Directory order is unspecified; sorting makes each run bake and print in the same order.
    std::sort(out.begin(), out.end());
    return out;
}

// 0 baked, 1 skipped (not asked for and no navigation map), 2 failed.
int Bake(const std::string& assets, const std::string& scene, bool named) {
    // Each scene gets a world of its own, so no colliders of the scene before it end up in this
    // mesh.
    engine::World world(engine::WorldOptions{assets});
    engine::WorldScope scope(world);
    std::string error;
    if (!world.LoadSceneNow(scene, &error)) {
        std::fprintf(stderr, "%s: not loaded: %s\n", scene.c_str(), error.c_str());
        return 2;
    }
    game::ArenaScript* arena = game::ArenaScript::instance;
    // The navigation map test applies only when all scenes are tried. A scene named on the command
    // line is baked even if it has no arena.
    if (!named && !(arena && arena->isNavMeshArena)) return 1;
    auto& nav = engine::NavMeshWorld::Of(world);
    const auto geometry = engine::NavMeshGeometry::FromStaticColliders(world, nav.layerMask);
    const auto mesh = engine::NavMesh::Build(geometry, nav.settings, error);
    if (!mesh) {
        std::fprintf(stderr, "%s: no navigation mesh: %s\n", scene.c_str(), error.c_str());
        return 2;
    }
    const std::string path = nav.BakedPath();
    const auto bytes = mesh->Save();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the check brings out a failed open or write while it can still be reported,
    // ahead of the success line.
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", scene.c_str(), path.c_str());
        return 2;
    }
    std::printf("%s: %d polygons, %zu bytes -> %s\n", scene.c_str(), mesh->polygonCount(), bytes.size(), path.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: navbake ASSETS [SCENE...]\n");
        return argc < 2 ? 2 : 0;
    }
    const std::string assets = argv[1];
    std::vector<std::string> scenes(argv + 2, argv + argc);
    // Taken before the list is filled below, since afterwards it no longer tells who chose the
    // scenes.
    const bool named = !scenes.empty();
    if (!named) scenes = AllScenes(assets);
    int failed = 0, baked = 0;
    for (const std::string& s : scenes) {
        const int r = Bake(assets, s, named);
        // Each comparison adds 0 or 1, so a skipped scene raises neither count. Results 0, 1 and 2
        // give one baked, one failed and exit code 1, with every scene still tried.
        failed += r == 2;
        baked += r == 0;
    }
    if (baked == 0 && failed == 0) std::printf("no navigation maps to bake\n");
    return failed ? 1 : 0;
}
