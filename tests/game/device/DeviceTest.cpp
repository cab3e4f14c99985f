// Weak phones: the rule, the chip tables, what the components do on a shipped map, and a whole
// headless match posing as a 1 GB Android phone through the game's own flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/DebugOverlay.h"
#include "game/data/StorageController.h"
#include "game/device/Device.h"
#include "game/device/FPSLogger.h"
#include "game/device/TextureTilingAnimator.h"
#include "support/XvfbRun.h"

using namespace game;
using engine::RuntimePlatform;

namespace {

std::string GameAssets() {
    const char* dir = std::getenv("GAME_ASSETS");
    return dir ? dir : "assets";
}

struct WeakCase {
    RuntimePlatform platform;
    int memory;
    bool weak;
};

TEST(DeviceTest, WeakMeansAnAndroidBelow1800MB) {
    const WeakCase cases[] = {{RuntimePlatform::Android, 1799, true},  {RuntimePlatform::Android, 1800, false},
                              {RuntimePlatform::Android, 512, true},   {RuntimePlatform::IPhonePlayer, 512, false},
                              {RuntimePlatform::LinuxPlayer, 512, false}, {RuntimePlatform::Android, 4096, false}};
    for (const WeakCase& c : cases) {
        engine::World world;
        engine::WorldScope scope(world);
        Device::pose = DevicePose{c.platform, c.memory, std::nullopt};
        EXPECT_EQ(Device::isWeakDevice(), c.weak) << c.memory << " MB";
        // Read afresh: the same world posing as a bigger phone is no longer weak.
        Device::pose.get().systemMemorySize = 8192;
        EXPECT_FALSE(Device::isWeakDevice());
    }
}

TEST(DeviceTest, TheChipTablesAsGiven) {
    EXPECT_EQ(Device::perfomanceGPU().size(), 46u);
    EXPECT_EQ(Device::LowDepthBuffer().size(), 11u);
    struct ChipCase {
        const char* chip;
        int level;
        bool fast;
    } cases[] = {{"Mali-400 MP", 4, true},        {"Mali-400 MP", 5, false},     {"Adreno (TM) 330", 17, true},
                 {"Adreno (TM) 330", 18, false},  {"mali-400 mp", 1000, true},   {"A chip nobody knows", 1000, true},
                 {"PowerVR SGX 531 / Chainfire3D", 2, true}, {"PowerVR SGX 531", 2, false}};
    for (const ChipCase& c : cases) {
        engine::World world;
        engine::WorldScope scope(world);
        Device::pose.get().graphicsDeviceName = c.chip;
        EXPECT_EQ(Device::HighPerfomanceVideoChip(c.level), c.fast) << c.chip << " at " << c.level;
    }
}

TEST(DeviceTest, TheLowDepthBufferAnswerIsKeptForTheRun) {
    engine::World world;
    engine::WorldScope scope(world);
    Device::pose.get().graphicsDeviceName = "NVIDIA Tegra 2";
    EXPECT_TRUE(Device::IsLowDepthBuffer());
    Device::pose.get().graphicsDeviceName = "Mali-T628";
    EXPECT_TRUE(Device::IsLowDepthBuffer()) << "computed once";

    engine::World other;
    engine::WorldScope s2(other);
    Device::pose.get().graphicsDeviceName = "Mali-T628";
    EXPECT_FALSE(Device::IsLowDepthBuffer());
}

// A shipped map on a weak phone and on a strong one: the shadow map and fog, the map's renderers'
// shadows, and the detail pieces the map marks as heavy.
struct MapRun {
    int fencePosts = 0;
    int castingRenderers = 0;
    bool shadowsAndFog = true;
    std::vector<std::string> switchedOff;
};
MapRun LoadFarm(bool weak) {
    engine::World world(engine::WorldOptions{GameAssets(), ""});
    engine::WorldScope scope(world);
    Device::pose = DevicePose{RuntimePlatform::Android, weak ? 1024 : 3072, std::nullopt};
    std::string error;
    EXPECT_TRUE(world.LoadSceneNow("Farm", &error)) << error;
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    MapRun r;
    for (engine::MeshRenderer* m : engine::FindObjectsOfType<engine::MeshRenderer>()) {
        if (m->gameObject()->name.starts_with("Post")) ++r.fencePosts;
        if (m->castShadows() || m->receiveShadows) ++r.castingRenderers;
    }
    r.shadowsAndFog = engine::RenderSettings::Get().shadowsAndFog;
    r.switchedOff = Device::switchedOff.get();
    return r;
}

TEST(DeviceTest, AWeakPhoneDropsShadowsFogAndTheMapsDetailPieces) {
    const MapRun strong = LoadFarm(false), weak = LoadFarm(true);
    EXPECT_TRUE(strong.shadowsAndFog);
    EXPECT_GT(strong.fencePosts, 40);
    EXPECT_GT(strong.castingRenderers, 100);
    EXPECT_TRUE(strong.switchedOff.empty());

    EXPECT_FALSE(weak.shadowsAndFog);
    EXPECT_EQ(weak.fencePosts, 0);
    // What is left of the map neither casts nor receives; only what the map does not mark
    // (the scene's spawned pickups and the like) may.
    EXPECT_LT(weak.castingRenderers, strong.castingRenderers / 10);
    for (const char* what : {"shadows", "fog", "heavyObjects"})
        EXPECT_NE(std::find(weak.switchedOff.begin(), weak.switchedOff.end(), what), weak.switchedOff.end()) << what;
}

TEST(DeviceTest, FPSLoggerReadsOnItsFirstFrameInADevelopmentBuildOnly) {
    for (bool development : {true, false}) {
        engine::World world;
        engine::WorldScope scope(world);
        auto* storage = engine::GameObject::Create("Storage")->AddComponent<StorageController>();
        storage->isDevelopmentBuild = development;
        auto* logger = engine::GameObject::Create("FPS")->AddComponent<FPSLogger>();
        world.Step(1.0f / 50);
        EXPECT_EQ(logger->enabled(), development);
        if (!development) continue;
        EXPECT_EQ(logger->currnetFPS, 50) << "timeLeft starts at 0";
        EXPECT_EQ(logger->minFPS, 50);
        EXPECT_EQ(logger->maxFPS, 50);
        const auto& items = engine::DebugOverlay::Items();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].text, "F: 50");
        EXPECT_EQ(items[1].text, "P: 0");
        EXPECT_FLOAT_EQ(items[0].rect.y, 0.525f * 720);
        EXPECT_FLOAT_EQ(items[0].rect.width, 230);
        // The next reading waits for the interval: frames at 25 a second do not show yet.
        world.Step(1.0f / 25);
        EXPECT_EQ(logger->currnetFPS, 50);
        for (int i = 0; i < 12; ++i) world.Step(1.0f / 25);
        EXPECT_EQ(logger->currnetFPS, 25);
        EXPECT_EQ(logger->minFPS, 25);
        EXPECT_EQ(logger->maxFPS, 50);
    }
}

TEST(DeviceTest, TextureTilingAnimatorMovesTheOffsetPerFrame) {
    engine::World world;
    engine::WorldScope scope(world);
    auto* o = engine::GameObject::Create("Water");
    auto* r = o->AddComponent<engine::MeshRenderer>();
    auto* a = o->AddComponent<TextureTilingAnimator>();
    a->texOffsetSpeed = {0.25f, -0.5f};
    world.Step(1.0f / 60);
    world.Step(1.0f / 10);  // a long frame moves it no farther
    EXPECT_FLOAT_EQ(r->material.mainTextureOffset.x, 0.5f);
    EXPECT_FLOAT_EQ(r->material.mainTextureOffset.y, -1.0f);
}

// The game posing as a 1 GB Android phone through its flags: the report tells the tier and what
// it turned off (our character's blob shadow among them), while the input stays the desktop's.
TEST(DeviceTest, AHeadlessMatchPosingAsA1GBAndroidPhone) {
    auto run = [](const std::string& memory) {
        return testsupport::RunGame(GAME_PATH, "weak-" + memory,
                                    {"--offline", "--map", "Farm", "--seconds", "3", "--device-platform", "android",
                                     "--device-memory", memory, "--device-chip", "NVIDIA Tegra 2"},
                                    "");
    };
    const testsupport::GameRun weak = run("1024"), strong = run("1800");
    for (const auto* r : {&weak, &strong}) ASSERT_EQ(r->rc, 0) << r->log;
    const nlohmann::json& tier = weak.report["deviceTier"];
    EXPECT_EQ(tier["weak"], true) << weak.report.dump(2);
    EXPECT_EQ(tier["memoryMB"], 1024);
    EXPECT_EQ(tier["lowDepthBuffer"], true);
    for (const char* what : {"shadows", "fog", "heavyObjects", "blobShadow"})
        EXPECT_NE(std::find(tier["switchedOff"].begin(), tier["switchedOff"].end(), what), tier["switchedOff"].end())
            << what << " in " << tier.dump();
    EXPECT_FALSE(weak.report["ourPlayer"].is_null()) << "the match goes on";
    EXPECT_EQ(strong.report["deviceTier"]["weak"], false);
    EXPECT_TRUE(strong.report["deviceTier"]["switchedOff"].empty()) << strong.report["deviceTier"].dump();
}

}  // namespace
