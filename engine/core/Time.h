// The current world's clock, read the way game code expects: Time::deltaTime() and friends.
#pragma once
#include <cstdint>

namespace engine {

// The fixed step lies in [kMinFixedTimestep, kMaxFixedTimestep]; one frame runs at most
// kMaxFixedStepsPerFrame steps (a slow machine then runs slow rather than freezing).
inline constexpr double kMinFixedTimestep = 0.001;
inline constexpr double kMaxFixedTimestep = 1.0;
inline constexpr int kMaxFixedStepsPerFrame = 64;

// Kept by each world; stepped once per frame.
struct WorldClock {
    double time = 0;               // scaled time since the world started
    double timeSinceLevelLoad = 0; // scaled time since the active scene loaded
    double levelLoadTime = 0;
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333f;  // a long hitch runs at most this much game time
    float timeScale = 1;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

struct Time {
    static float deltaTime();  // fixed step inside FixedUpdate
    static float unscaledDeltaTime();
    static float time();
    static float timeSinceLevelLoad();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float fixedTime();
    static std::int64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float s);
    static void SetFixedDeltaTime(float s);
    static double timeAsDouble();
};

}  // namespace engine
