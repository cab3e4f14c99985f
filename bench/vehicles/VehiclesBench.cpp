// One peer's frame with twenty characters (its own and nineteen copies) and ten cars driving
// circles on the ray-cast wheels, beside the same frame without the cars: what the wheeled
// simulation adds to a match.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/MatchArena.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheeledVehicle.h"

namespace {

using bench::Arena;
constexpr int kCharacters = 20;
constexpr int kCars = 10;

// A car's body on its four wheels, as tools/gen_vehicles.py builds it, on a floor of its own
// far below the map, driving a circle.
engine::WheeledVehicle* Car(engine::Vector3 at) {
    engine::GameObject* o = engine::GameObject::Create("BenchCar");
    o->SetLayer(engine::LayerMask::NameToLayer("Vehicle"));
    o->transform()->SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->size = {1.8f, 0.7f, 4.2f};
    o->AddComponent<engine::Rigidbody>()->mass = 1200;
    auto* v = o->AddComponent<engine::WheeledVehicle>();
    for (float z : {1.35f, -1.35f})
        for (float x : {-0.82f, 0.82f}) {
            engine::GameObject* w = engine::GameObject::Create("Wheel", o->transform());
            w->transform()->SetLocalPosition({x, -0.39f, z});
            (z > 0 ? v->frontWheels : v->backWheels).push_back(w->transform());
        }
    v->wheelRadius = 0.36f;
    v->suspensionRestLength = 0.25f;
    v->suspensionStiffness = 40;
    v->accelInput = 0.6f;
    v->steerInput = 0.5f;
    return v;
}

void TwentyCharactersAndTenDrivenCars(benchmark::State& state) {
    const bool cars = state.range(0) != 0;
    Arena arena("bench-vehicles");
    if (!arena.Build(kCharacters)) {
        state.SkipWithError(arena.error.c_str());
        return;
    }
    std::vector<engine::WheeledVehicle*> driven;
    {
        engine::WorldScope scope(*arena.peers[0]->world);
        engine::GameObject* floor = engine::GameObject::Create("BenchFloor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
        floor->transform()->SetPosition({0, -40.5f, 0});
        if (cars)
            for (int i = 0; i < kCars; ++i) driven.push_back(Car({-90.0f + 20.0f * float(i), -39.2f, 0}));
    }
    for (int i = 0; i < 240; ++i) arena.Step(0);
    int grounded = 0;
    for (engine::WheeledVehicle* v : driven) grounded += v->wheelGrounded(0) && v->speed() > 1 ? 1 : 0;
    if (cars && grounded != kCars) {
        state.SkipWithError("the cars are not driving on their floor");
        return;
    }
    for (auto _ : state) arena.Step(0);
    state.counters["cars"] = double(driven.size());
}
// 1: ten cars driving; 0: the same match without them.
BENCHMARK(TwentyCharactersAndTenDrivenCars)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
