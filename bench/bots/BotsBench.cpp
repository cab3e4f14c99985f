// The navigation side of bots: per map, the time to build its navigation mesh from the
// loaded scene's static colliders (gathering the shapes, Recast, Detour), the time a map
// load takes with a baked mesh instead (gathering the shapes for the fingerprint, reading
// the bake), and the time of one path query between two of its spawn points.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshWorld.h"
#include "game/data/ArenaScript.h"

namespace {

std::string Assets() {
    const char* a = std::getenv("GAME_ASSETS");
    return a ? a : "assets";
}

// A world holding one map scene; null when the scene is no map.
std::unique_ptr<engine::World> LoadMap(const std::string& scene, std::string& error) {
    auto world = std::make_unique<engine::World>(engine::WorldOptions{Assets()});
    engine::WorldScope scope(*world);
    if (!world->LoadSceneNow(scene, &error)) return nullptr;
    if (!game::ArenaScript::instance.get()) {
        error = "not a map";
        return nullptr;
    }
    return world;
}

void NavMeshBuild(benchmark::State& state, std::string scene) {
    std::string error;
    auto world = LoadMap(scene, error);
    if (!world) return state.SkipWithError(error.c_str());
    auto& nav = engine::NavMeshWorld::Of(*world);
    std::unique_ptr<engine::NavMesh> mesh;
    for (auto _ : state) {
        // Never a bake here: this is the cost of building at load.
        const auto geometry = engine::NavMeshGeometry::FromStaticColliders(*world, nav.layerMask);
        if (!(mesh = engine::NavMesh::Build(geometry, nav.settings, error))) return state.SkipWithError(error.c_str());
    }
    state.counters["triangles"] = engine::NavMeshGeometry::FromStaticColliders(*world).triangleCount();
    state.counters["polygons"] = mesh->polygonCount();
}

void NavMeshBakedLoad(benchmark::State& state, std::string scene) {
    std::string error;
    auto world = LoadMap(scene, error);
    if (!world) return state.SkipWithError(error.c_str());
    auto& nav = engine::NavMeshWorld::Of(*world);
    if (!nav.BuildNow()) return state.SkipWithError(nav.lastError().c_str());
    const auto bytes = nav.mesh()->Save();
    for (auto _ : state) {
        const auto geometry = engine::NavMeshGeometry::FromStaticColliders(*world, nav.layerMask);
        auto mesh = engine::NavMesh::Load(bytes, error);
        if (!mesh || mesh->fingerprint() != engine::NavMesh::Fingerprint(geometry, nav.settings))
            return state.SkipWithError("the bake does not match");
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void NavMeshPath(benchmark::State& state, std::string scene) {
    std::string error;
    auto world = LoadMap(scene, error);
    if (!world) return state.SkipWithError(error.c_str());
    engine::WorldScope scope(*world);
    auto& nav = engine::NavMeshWorld::Of(*world);
    if (!nav.BuildNow()) return state.SkipWithError(nav.lastError().c_str());
    // The two spawn points furthest apart.
    std::vector<engine::Vector3> spawns;
    game::ArenaScript* arena = game::ArenaScript::instance;
    for (auto* list : {&arena->RespawnPoints, &arena->TeanARespawnPoints, &arena->TeanBRespawnPoints})
        for (auto& t : *list)
            if (t) spawns.push_back(t->position());
    if (spawns.size() < 2) return state.SkipWithError("fewer than two spawn points");
    engine::Vector3 a = spawns[0], b = spawns[1];
    for (auto p : spawns)
        for (auto q : spawns)
            if (engine::Vector3::Distance(p, q) > engine::Vector3::Distance(a, b)) a = p, b = q;
    engine::NavMeshPath path;
    for (auto _ : state) benchmark::DoNotOptimize(nav.mesh()->CalculatePath(a, b, path));
    state.counters["corners"] = static_cast<double>(path.corners.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> scenes;
    for (const auto& e : std::filesystem::directory_iterator(Assets() + "/scenes"))
        if (e.path().extension() == ".json") scenes.push_back(e.path().stem().string());
    std::sort(scenes.begin(), scenes.end());
    for (const std::string& s : scenes) {
        std::string error;
        if (!LoadMap(s, error)) continue;
        benchmark::RegisterBenchmark(("NavMeshBuild/" + s).c_str(), NavMeshBuild, s)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("NavMeshBakedLoad/" + s).c_str(), NavMeshBakedLoad, s)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("NavMeshPath/" + s).c_str(), NavMeshPath, s)->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
