// Frame time of a scene with 2,000 mesh renderers and 50 particle systems, and of each
// catalogue map seen from a spawn point in the first- and third-person views: headless
// (culling, batching, particle simulation) and, when a display exists (xvfb-run), drawn with GL.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "bench/render/MapViews.h"
#include "game/device/Device.h"

namespace {

using namespace engine;

void BuildScene(World& world) {
    WorldScope s(world);
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 25, -40});
    cam->transform()->SetEulerAngles({30, 0, 0});
    cam->AddComponent<Camera>()->farClipPlane = 300;
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, -30, 0});
    const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule};
    // 50 x 40 grid, 3 m apart: part of it lies outside the view and is culled.
    for (int i = 0; i < 2000; ++i) {
        auto* r = GameObject::Create("Prop")->AddComponent<MeshRenderer>();
        r->transform()->SetPosition({float(i % 50 - 25) * 3.0f, 0.5f, float(i / 50) * 3.0f - 20});
        r->primitive = shapes[i % 4];
        r->material.color = Color(0.3f + 0.1f * float(i % 7), 0.5f, 0.8f - 0.1f * float(i % 5));
    }
    for (int i = 0; i < 50; ++i) {
        GameObject* o = GameObject::Create("Smoke");
        o->transform()->SetPosition({float(i % 10 - 5) * 8.0f, 1, float(i / 10) * 10.0f});
        o->transform()->SetEulerAngles({-90, 0, 0});
        auto* p = o->AddComponent<ParticleSystem>();
        p->rateOverTime = 20;
        p->startLifetime = 2;
        p->startSpeed = 2;
        p->startSize = 0.5f;
    }
    // Warm up: particle systems reach their steady count, meshes and shaders get made.
    for (int i = 0; i < 150; ++i) world.Step(1.0f / 60);
}

void Report(benchmark::State& state, World& world) {
    const FrameData& f = world.GetSystem<RenderSystem>()->lastFrame();
    state.counters["visible"] = f.renderersVisible;
    state.counters["batches"] = f.batchCount;
    state.counters["shadowCasters"] = static_cast<double>(f.shadow.instances.size());
    int particles = 0;
    WorldScope s(world);
    for (auto* p : FindObjectsOfType<ParticleSystem>()) particles += p->particleCount();
    state.counters["particles"] = particles;
}

void BM_FrameHeadless(benchmark::State& state) {
    World world;
    world.AddSystem<RenderSystem>(nullptr);
    BuildScene(world);
    for (auto _ : state) world.Step(1.0f / 60);
    Report(state, world);
}
BENCHMARK(BM_FrameHeadless)->Unit(benchmark::kMillisecond);

// The window of the drawn cases, or null (the case skipped) without a display.
std::unique_ptr<Window> OpenWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    std::string error = "no display: run under xvfb-run to measure drawing";
    std::unique_ptr<Window> window;
    if (display && *display) window = Window::Open({"bench", 1280, 720, false, false}, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        for (auto _ : state) {
        }
    }
    return window;
}

void BM_FrameDrawn(benchmark::State& state) {
    auto window = OpenWindow(state);
    if (!window) return;
    World world;
    {
        WorldScope s(world);
        world.AddSystem<RenderSystem>(window.get());
    }
    BuildScene(world);
    for (auto _ : state) world.Step(1.0f / 60);
    Report(state, world);
    state.SetLabel(window->rendererName());
}
BENCHMARK(BM_FrameDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string AssetRoot() {
    const char* assets = std::getenv("GAME_ASSETS");
    return assets && *assets ? assets : "assets";
}

// One map in one view: range(0) the map, range(1) the view; `low` posing as a 1 GB Android
// phone, so the map's own device-tier parts (Device::isWeakDevice, ContentOptimizer and the
// lighting's switch) take off what a weak phone goes without.
void MapFrame(benchmark::State& state, Window* window, bool low = false) {
    const std::string map = bench::kMapNames[state.range(0)];
    World world(WorldOptions{AssetRoot(), ""});
    {
        WorldScope s(world);
        world.AddSystem<RenderSystem>(window);
        if (low) game::Device::pose = game::DevicePose{RuntimePlatform::Android, 1024, std::nullopt};
    }
    std::string error;
    if (!bench::PlaceMapView(world, map, static_cast<int>(state.range(1)), error)) {
        state.SkipWithError(error.c_str());
        for (auto _ : state) {
        }
        return;
    }
    {
        WorldScope s(world);
        if (RenderSettings::Get().shadowsAndFog == low || game::Device::isWeakDevice() != low) {
            state.SkipWithError("the map's device tier did not follow the pose");
            for (auto _ : state) {
            }
            return;
        }
    }
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
    Report(state, world);
    state.SetLabel(map + " " + bench::kViewNames[state.range(1)] + (low ? " weak device" : ""));
}

void MapArgs(benchmark::internal::Benchmark* b) {
    for (int m = 0; m < 4; ++m)
        for (int v = 0; v < 2; ++v) b->Args({m, v});
}

void BM_MapHeadless(benchmark::State& state) { MapFrame(state, nullptr); }
BENCHMARK(BM_MapHeadless)->Apply(MapArgs)->Unit(benchmark::kMillisecond);

void BM_MapDrawn(benchmark::State& state) {
    auto window = OpenWindow(state);
    if (window) MapFrame(state, window.get());
}
BENCHMARK(BM_MapDrawn)->Apply(MapArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MapDrawnWeakDevice(benchmark::State& state) {
    auto window = OpenWindow(state);
    if (window) MapFrame(state, window.get(), true);
}
BENCHMARK(BM_MapDrawnWeakDevice)->Apply(MapArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
