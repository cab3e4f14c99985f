// Twenty characters on one peer firing their fastest gun (the minigun) at a wall at once:
// the frame cost of that peer's world and the heap allocations a second in steady state
// (bullets, sparks and holes all come from the pools; the aim is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/MatchArena.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/weapons/PlayerWeaponManager.h"

namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using bench::Arena;
using bench::kFrame;
constexpr int kCharacters = 20;

// Each peer's own character on a line facing a wall, with the minigun and a magazine that
// does not run out in the measured time; then every owner starts shooting.
bool Arm(Arena& arena, std::vector<game::CharacterMotor*>& shooters, bool shoot) {
    for (std::size_t i = 0; i < arena.peers.size(); ++i) {
        engine::WorldScope scope(*arena.peers[i]->world);
        game::CharacterMotor* c = game::GameController::instance->OurPlayer.get();
        c->transform()->SetPosition({-38.0f + 4.0f * float(i), 0.1f, 200});
        c->transform()->SetRotation(engine::Quaternion::identity());
        c->playerWeaponManager()->SelectWeapon(std::string_view("Minigun"));
        if (i == 0) {
            engine::GameObject* wall = engine::GameObject::Create("Wall");
            wall->AddComponent<engine::BoxCollider>()->size = {80, 10, 1};
            wall->transform()->SetPosition({0, 5, 215});
        }
    }
    for (int i = 0; i < 30; ++i) arena.Step();
    for (auto& p : arena.peers) {
        engine::WorldScope scope(*p->world);
        game::CharacterMotor* c = game::GameController::instance->OurPlayer.get();
        game::BaseWeaponScript* gun = c->playerWeaponManager()->currentWeapon();
        if (!gun || gun->gunId() != "Minigun") return false;
        gun->SetAmmo(1 << 30);
        if (shoot) c->StartShoot();
    }
    for (int i = 0; i < 30; ++i) arena.Step();
    engine::WorldScope scope(*arena.peers[0]->world);
    for (game::CharacterMotor* c : engine::FindObjectsOfType<game::CharacterMotor>()) shooters.push_back(c);
    return shooters.size() == arena.peers.size();
}

long long Shots(Arena& arena, const std::vector<game::CharacterMotor*>& shooters) {
    engine::WorldScope scope(*arena.peers[0]->world);
    long long n = 0;
    for (game::CharacterMotor* c : shooters)
        if (auto* gun = c->playerWeaponManager()->currentWeapon()) n += gun->shootedBulletsCount;
    return n;
}

// Peer 0 shows all twenty (its own character and nineteen copies, each peer simulating every
// shot for display); only its world is stepped and timed.
void TwentyCharactersWithTheMinigun(benchmark::State& state) {
    const bool shoot = state.range(0) != 0;
    Arena arena("bench-weapons");
    std::vector<game::CharacterMotor*> shooters;
    if (!arena.Build(kCharacters) || !Arm(arena, shooters, shoot)) {
        state.SkipWithError(arena.error.empty() ? "the twenty shooters were not armed" : arena.error.c_str());
        return;
    }
    // Steady state: the pools have grown to what a stream of shots and impacts needs.
    for (int i = 0; i < 240; ++i) arena.Step(0);
    const long long shots0 = Shots(arena, shooters);
    const long long allocs0 = allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        arena.Step(0);
        ++frames;
    }
    const double seconds = double(frames) * kFrame;
    state.counters["shots_per_s"] = double(Shots(arena, shooters) - shots0) / seconds;
    state.counters["allocs_per_s"] = double(allocations.load() - allocs0) / seconds;
}
// 1: all twenty fire; 0: the same scene holding fire, the floor the shots add to.
BENCHMARK(TwentyCharactersWithTheMinigun)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
