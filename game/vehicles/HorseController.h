// A horse: the Vehicle a character rides as a mount. It walks on a character controller (ground
// contact and gravity, also standing still), turns and moves from two inputs on the peer that
// owns it, and runs its gait whenever it is measured moving, on every peer. No stream of its
// own: the template's SyncMove carries its pose; no physics switching, no sleep.
#pragma once
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "game/vehicles/CarCamParams.h"
#include "game/vehicles/Vehicle.h"

namespace game {

class HorseController : public Vehicle {
    ENGINE_COMPONENT(HorseController, Vehicle)

    // The turn and the gait threshold are given per frame at this rate; we apply them per second.
    static constexpr float FiguresFrameRate = 60;
    // "moveK" goes to 1 from this measured speed: sqrt(0.03 / 70) units in a sixtieth of a second.
    static constexpr float MoveKSpeed = 0.0207020f * FiguresFrameRate;
    static constexpr float DieFade = 0.1f;
    static constexpr float WreckDestroyDelay = 1.7f;

    HorseController() { maxSpeed = 11; }

    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AudioSource> hoofAudio;
    engine::AssetRef hoofClip;
    float accel = 0;  // -1 back ... 1 forward
    float steer = 0;  // -1 left ... 1 right
    CarCamParams camFollowSettings;
    // The rider's thighs: spread (degrees about their forward axis) and raised; the knees bent.
    float riderLegSpread = 32;
    float riderThighLift = -55;
    float riderKneeBend = 75;
    // Degrees per sixtieth of a second at full steer (2.1: 126 degrees a second).
    float maxRotationSpeed = 2.1f;
    float currentSpeed = 0;  // measured, units per second
    engine::Vector3 prevPos;

    void SetAccel(float a);
    void SetSteer(float s);
    float TurnRate() const { return maxRotationSpeed * FiguresFrameRate; }
    float speed() const { return currentSpeed; }
    bool galloping() const { return currentSpeed >= MoveKSpeed; }

    void Awake() override;
    void Start() override;
    void Update() override;
    // After the rider is pinned to the saddle: his legs astride the horse (his animator stands him).
    void LateUpdate() override;
    // Turns about its own up axis (mirrored while backing, as a car steers) and walks with gravity.
    virtual void Move(float dt);
    // Animation event of the gait: a hoof meets the ground.
    void HoofStep();

    void OnPlayerSitMeRPC(int playerViewId) override;
    void OnPlayerLeaveMeRPC() override;

protected:
    engine::Routine Crash() override;

private:
    engine::Routine StillNextFrame();
};

}  // namespace game
