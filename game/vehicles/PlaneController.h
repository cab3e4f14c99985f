// Planes: a Vehicle flown by the fixed-wing model on its template (engine::FixedWingFlight).
// The panel's stick and engine buttons become the model's controls here; on top of the model
// the plane keeps its speed under `maxSpeed` (45 units a second) in every direction. Its pose
// reaches the other peers through the transform synchroniser on its template (SyncMove).
#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/physics/FixedWingFlight.h"
#include "engine/physics/Rigidbody.h"
#include "game/movesync/RotateObjest.h"
#include "game/vehicles/Vehicle.h"

namespace game {

class PlaneController : public Vehicle {
    ENGINE_COMPONENT(PlaneController, Vehicle)

    static constexpr float FirstSleep = 3;
    static constexpr float SleepAfterSwitchOn = 5;
    static constexpr float SleepAfterLeaving = 4;
    static constexpr float ThrottleRate = 0.6f;  // of full throttle a second, while an engine button is held
    static constexpr float RudderShare = 0.3f;   // of the roll stick that also yaws, so turns stay clean

    PlaneController() { maxSpeed = 45; }

    engine::Vector2 delta;  // the stick: x rolls, y pushes the nose down (pulled back: up)
    float liftForce = 0;    // the engine buttons: -1 opens the throttle, 1 closes it
    engine::Ref<engine::AudioSource> engineAudio;
    std::vector<engine::Ref<RotateObjest>> propellers;

    engine::Transform* CamTarget() const { return transform(); }
    void SetDelta(engine::Vector2 d) { delta = d; }
    void SetAccel(float force) { liftForce = force; }
    engine::Rigidbody* rb() const { return rb_.get(); }
    engine::FixedWingFlight* flight() const { return flight_.get(); }
    // The throttle lever the engine buttons move, 0..1.
    float throttle() const { return throttle_; }

    void Awake() override;
    // Before the first frame: the owner's sleep timer (3 s), a copy's body following its stream.
    void Start() override;
    void Update() override;
    // Each physics step: the controls into the model, the model's step, then the speed cap.
    void FixedUpdate() override;

    void EnablePhysics(bool enable) override;
    void OnPlayerSitMeRPC(int playerViewId) override;
    void OnPlayerLeaveMeRPC() override;

private:
    engine::Routine AfterLeaving();
    void SpinPropellers(bool on);
    engine::Ref<engine::Rigidbody> rb_;
    engine::Ref<engine::FixedWingFlight> flight_;
    float throttle_ = 0;
};

}  // namespace game
