// The navigation side of bots: per map, the time to build its navigation mesh from the
// loaded scene's static colliders (gathering the shapes, Recast, Detour), the time a map
// load takes with a baked mesh instead (gathering the shapes for the fingerprint, reading
// the bake), and the time of one path query between two of its spawn points. And the frame
// of one peer running an offline deathmatch with 19 shooter bots (a full room), beside the
// same match with none.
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
#include "game/character/CharacterReads.h"
#include "game/match/ArenaScript.h"
#include "game/data/DataModel.h"
#include "game/data/EnumText.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "netservice/client/Network.h"
#include "netservice/protocol/Clock.h"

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

// The network reads the world's clock, as the game's headless runs do: the offline room then
// sees the simulated seconds, not how fast the machine steps them.
class WorldClock final : public netservice::Clock {
public:
    explicit WorldClock(engine::World& world) : world_(world) {}
    uint64_t NowMicros() const override { return static_cast<uint64_t>(world_.clock().realtimeSinceStartup * 1e6); }

private:
    engine::World& world_;
};

// An offline match on `scene` with `bots` bots, played until they all stand in it and a few
// seconds more; then one frame of game time per iteration.
void OfflineMatchFrame(benchmark::State& state, std::string scene, int bots) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "bench-bots-XXXXXX").string();
    const fs::path profile = mkdtemp(tmpl.data());
    {
        engine::World world(engine::WorldOptions{Assets(), profile.string()});
        engine::WorldScope scope(world);
        WorldClock clock(world);
        world.AddSystem<netservice::Network>(&clock);
        constexpr float frame = 1.0f / 60;
        game::MapID map;
        if (!world.LoadSceneNow("MainMenu") || !game::TryParseEnum(scene, map)) return state.SkipWithError("no menu or no map");
        auto runUntil = [&](auto done, int frames) {
            for (int i = 0; i < frames && !done(); ++i) world.Step(frame);
            return done();
        };
        if (!runUntil([] { return game::MultiplayerController::instance.get() && game::DataModel::isTemplatesLoaded.get(); }, 600))
            return state.SkipWithError("the session did not start");
        game::MultiplayerController::gameType = game::GameMode::PvP;
        game::MultiplayerController::offlineBots = bots;
        game::MultiplayerController* mc = game::MultiplayerController::instance;
        mc->selectedMapID = map;
        mc->StartOfflineMode();
        mc->CreateRoomWithSelectedParams(false);
        if (!runUntil([&] {
                auto* gc = game::GameController::instance.get();
                return gc && gc->OurCharacter() && static_cast<int>(gc->OtherPlayers.size()) == bots;
            }, 1200))
            return state.SkipWithError("the bots did not all come");
        for (int i = 0; i < 300; ++i) world.Step(frame);  // they spread out and meet
        for (auto _ : state) world.Step(frame);
        int kills = 0;
        for (game::CharacterMotor* c : game::GameController::instance.get()->AllPlayers()) kills += game::character::KillsOf(c);
        state.counters["kills"] = kills;
    }
    std::error_code ec;
    fs::remove_all(profile, ec);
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
    for (const std::string& s : scenes) {
        game::MapID map;
        if (!game::TryParseEnum(s, map) || s == "RuinedCity") continue;  // the zombie map has no deathmatch
        for (int bots : {0, 19})
            benchmark::RegisterBenchmark(("OfflineMatchFrame/" + s + "/" + std::to_string(bots) + "bots").c_str(),
                                         OfflineMatchFrame, s, bots)
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(1200);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
