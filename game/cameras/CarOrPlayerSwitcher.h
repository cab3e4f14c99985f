// Keeps one camera in charge on this peer: the on-foot cameras, the car camera while our
// character drives a car or a motorbike (and chases the plane), the helicopter camera, and the
// killer camera while it is dead. The match
// screen sits beside the cameras, so what it must show is raised as events.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldLocal.h"
#include "game/cameras/BaseCamera.h"
#include "game/cameras/TPSCamSettings.h"
#include "game/data/GameEnums.h"

namespace engine {
class Camera;
}

namespace game {

class CarCamera;
class HeliCamera;
class HorseCamera;
class CharacterMotor;
class FPSCamera;
class Vehicle;
class KillerCamera;
class TPSCamera;

class CarOrPlayerSwitcher : public engine::Behaviour {
    ENGINE_COMPONENT(CarOrPlayerSwitcher, engine::Behaviour)

    static inline engine::WorldLocal<CarOrPlayerSwitcher*> instance{nullptr};
    // For the match screen: the sniper overlay on or off; back to the on-foot controls.
    static inline engine::WorldLocal<engine::Event<bool>> SniperOverlayShown;
    static inline engine::WorldLocal<engine::Event<>> PlayerModeEntered;
    // In a vehicle: its panel up, the on-foot controls and the crosshair away.
    static inline engine::WorldLocal<engine::Event<VehicleType>> VehicleModeEntered;

    engine::Ref<FPSCamera> fpsCam;
    engine::Ref<TPSCamera> tpsCam;
    engine::Ref<KillerCamera> killerCamera;
    engine::Ref<CarCamera> carCamera;
    engine::Ref<HeliCamera> heliCamera;
    engine::Ref<HorseCamera> horseCamera;
    engine::Ref<BaseCamera> activeCamera;
    engine::Ref<engine::Camera> cam;

    // When created: the instance, the first-person camera in charge.
    void Awake() override;
    // Before the first frame: waits for our character, then puts the active camera on.
    void Start() override;
    void OnDestroy() override;

    // The get-in button: boards our character's offered vehicle; nothing without one.
    void EnterCar();
    void GetOutFromCar();
    void TottleCameras();
    void ToggleSniperMode();
    void SwitchCameraToSniperMode();
    void ActivateKillercamera(engine::Transform* target);
    // Our character respawns whatever the argument; the on-foot camera comes back.
    void DisableKillerCamera(bool withRespawn);
    void RefreshTPSCamFollowSettings(const std::vector<TPSCamSettings>& list);
    void OnOutFromPauseMode();
    bool IsActiveCamera(const BaseCamera* camera) const;

private:
    engine::Routine StartUp();
    void OnOurPlayerCrashed();
    void OnVehicleGoing(Vehicle* v);
    CharacterMotor* OurPlayer() const;
    void DisableVehicleCameras();
};

}  // namespace game
