// Helicopters: a Vehicle that flies by a kinematic rule of its own. The driver's stick turns it
// and moves it forward or back, two buttons lift it up or down, it always stays level, and
// with no input it holds its height exactly. Its pose reaches the other peers through the
// transform synchroniser on its template (SyncMove); it writes no stream of its own.
#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/physics/Rigidbody.h"
#include "game/movesync/RotateObjest.h"
#include "game/vehicles/Vehicle.h"

namespace game {

class HelicopterController : public Vehicle {
    ENGINE_COMPONENT(HelicopterController, Vehicle)

    static constexpr float FirstSleep = 3;
    static constexpr float SleepAfterSwitchOn = 5;
    static constexpr float LevelAfterLeaving = 7;

    engine::Ref<engine::AudioSource> HelicopterSound;
    engine::Ref<engine::GameObject> heliBody;
    float horizSpeed = 5;
    float vertSpeed = 5;
    float rotationSpeed = 100;
    engine::Ref<engine::Transform> camPivot;
    engine::Vector2 delta;
    float liftForce = 0;
    // The main rotor and the tail rotor: they turn while somebody sits in it, on every peer.
    std::vector<engine::Ref<RotateObjest>> rotors;

    engine::Transform* CamTarget() const { return camPivot ? camPivot.get() : transform(); }
    void SetDelta(engine::Vector2 d) { delta = d; }
    void SetLiftForce(float force) { liftForce = force; }
    engine::Rigidbody* rb() const { return rb_.get(); }

    // When created: the body, and the rotors standing still.
    void Awake() override;
    // Before the first frame: the owner's sleep timer (3 s), a copy's body following its stream.
    void Start() override;
    // Each frame: a helicopter that became another peer's copy stops simulating.
    void Update() override;
    // Each physics step while the body is simulated: turn, move, lift, level.
    void FixedUpdate() override;

    void EnablePhysics(bool enable) override;
    void OnPlayerSitMeRPC(int playerViewId) override;
    void OnPlayerLeaveMeRPC() override;

private:
    engine::Routine AfterLeaving();
    void Level();
    void SpinRotors(bool on);
    engine::Ref<engine::Rigidbody> rb_;
};

}  // namespace game
