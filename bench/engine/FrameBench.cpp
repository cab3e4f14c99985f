// Cost of one frame of a world with 10,000 objects of two trivially updating components,
// next to a plain loop doing the same work on the same kind of heap objects (the floor).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

constexpr int kObjects = 10000;

class Spin : public engine::Behaviour {
    ENGINE_COMPONENT(Spin, engine::Behaviour)
    float angle = 0;
    void Update() override { angle += 1.5f; }
};
class Count : public engine::Behaviour {
    ENGINE_COMPONENT(Count, engine::Behaviour)
    int ticks = 0;
    void Update() override { ++ticks; }
};
ENGINE_REGISTER(Spin) {}
ENGINE_REGISTER(Count) {}

void WorldFrame(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    for (int i = 0; i < kObjects; ++i) {
        engine::GameObject* o = engine::GameObject::Create("o");
        o->AddComponent<Spin>();
        o->AddComponent<Count>();
    }
    world.Step(0.016f);  // runs the Start of every component once
    for (auto _ : state) world.Step(0.016f);
    state.counters["ns_per_component_update"] =
        benchmark::Counter(2.0 * kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(WorldFrame)->Unit(benchmark::kMicrosecond);

struct PlainSpin {
    float angle = 0;
    void Update() { angle += 1.5f; }
};
struct PlainCount {
    int ticks = 0;
    void Update() { ++ticks; }
};

void PlainLoopFloor(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainSpin>> spins;
    std::vector<std::unique_ptr<PlainCount>> counts;
    for (int i = 0; i < kObjects; ++i) {
        spins.push_back(std::make_unique<PlainSpin>());
        counts.push_back(std::make_unique<PlainCount>());
    }
    for (auto _ : state) {
        for (auto& s : spins) s->Update();
        for (auto& c : counts) c->Update();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_component_update"] =
        benchmark::Counter(2.0 * kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(PlainLoopFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
