// One peer's frame on BigParking with twenty characters (its own and nineteen copies) and the
// map's ten vehicles (cars, motorbikes and tanks of tools/gen_vehicles.py) driven in circles by
// their CarController on the ray-cast wheels, streaming to the room; beside it the same frame
// with the vehicles taken away: what driving adds to a match.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/MatchArena.h"
#include "engine/core/GameObject.h"
#include "engine/physics/WheeledVehicle.h"
#include "game/vehicles/CarController.h"

namespace {

using bench::Arena;
constexpr int kCharacters = 20;
constexpr int kCars = 10;

void TwentyCharactersAndTenDrivenCars(benchmark::State& state) {
    const bool cars = state.range(0) != 0;
    Arena arena("bench-vehicles");
    if (!arena.Build(kCharacters, game::MapID::BigParking, "BigParking")) {
        state.SkipWithError(arena.error.c_str());
        return;
    }
    std::vector<game::CarController*> driven;
    {
        engine::WorldScope scope(*arena.peers[0]->world);
        const auto all = engine::FindObjectsOfType<game::CarController>();
        if (all.size() != kCars) {
            state.SkipWithError("BigParking has not its ten vehicles");
            return;
        }
        for (game::CarController* c : all) {
            if (!cars) {
                engine::Destroy(c->gameObject());
                continue;
            }
            if (!c->IsMine()) {
                state.SkipWithError("peer 0, the room's master, does not own the map's vehicles");
                return;
            }
            // As a seated driver's panel would: the simulation stays on, the inputs go in each step.
            c->isBusyByPlayer = true;
            c->EnablePhysics(true);
            // Circling towards the map's middle, away from its bounds.
            const engine::Vector3 toMiddle = -c->transform()->position();
            c->accel = 0.4f, c->brake = 0, c->ebrake = 0;
            c->steer = engine::Vector3::Dot(toMiddle, c->transform()->right()) > 0 ? 1.0f : -1.0f;
            driven.push_back(c);
        }
    }
    for (int i = 0; i < 240; ++i) arena.Step(0);
    int moving = 0;
    {
        engine::WorldScope scope(*arena.peers[0]->world);
        for (game::CarController* c : driven) moving += c->physicsOn() && c->speed() > 1 ? 1 : 0;
    }
    if (cars && moving != kCars) {
        state.SkipWithError("the vehicles are not all driving");
        return;
    }
    for (auto _ : state) arena.Step(0);
    state.counters["cars"] = double(driven.size());
}
// 1: the ten vehicles driving; 0: the same match without them.
BENCHMARK(TwentyCharactersAndTenDrivenCars)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
