/*
 * Hands the view of this peer over between the on-foot, vehicle and killer cameras and records in
 * activeCamera which one is in charge. Awake picks the first-person camera, Start subscribes to
 * requests from characters, controls and vehicles, and the StartUp routine switches the chosen
 * camera on once our character exists. EnterCar and GetOutFromCar go through the character's motor
 * first and change cameras after it, while OnVehicleGoing frees a camera from a vehicle that is
 * going away. Changes of mode are raised as events once the cameras are set.
 */
#include "game/cameras/CarOrPlayerSwitcher.h"

#include "engine/render/Camera.h"
#include "game/cameras/CarCamera.h"
#include "game/cameras/FPSCamera.h"
#include "game/cameras/HeliCamera.h"
#include "game/cameras/HorseCamera.h"
#include "game/cameras/MouseOrbit2.h"
#include "game/cameras/KillerCamera.h"
#include "game/cameras/TPSCamera.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterEvents.h"
#include "game/character/CharacterMotor.h"
#include "game/controls/GameInputController.h"
#include "game/match/GameController.h"
#include "game/vehicles/HelicopterController.h"
#include "game/vehicles/PlaneController.h"
#include "game/vehicles/Vehicle.h"
#include "game/weapons/MissileTurretGun.h"

namespace game {

ENGINE_REGISTER(CarOrPlayerSwitcher) {
    t.Field("fpsCam", &CarOrPlayerSwitcher::fpsCam);
    t.Field("tpsCam", &CarOrPlayerSwitcher::tpsCam);
    t.Field("killerCamera", &CarOrPlayerSwitcher::killerCamera);
    t.Field("carCamera", &CarOrPlayerSwitcher::carCamera);
    t.Field("heliCamera", &CarOrPlayerSwitcher::heliCamera);
    t.Field("horseCamera", &CarOrPlayerSwitcher::horseCamera);
    t.Method("EnterCar", &CarOrPlayerSwitcher::EnterCar);
    t.Field("cam", &CarOrPlayerSwitcher::cam);
    t.Method("TottleCameras", &CarOrPlayerSwitcher::TottleCameras);
    t.Method("ToggleSniperMode", &CarOrPlayerSwitcher::ToggleSniperMode);
    t.Method("SwitchCameraToSniperMode", &CarOrPlayerSwitcher::SwitchCameraToSniperMode);
    t.Method("GetOutFromCar", &CarOrPlayerSwitcher::GetOutFromCar);
    t.Method("OnOutFromPauseMode", &CarOrPlayerSwitcher::OnOutFromPauseMode);
}

void CarOrPlayerSwitcher::Awake() {
    instance = this;
    // Chosen but not switched on yet: StartUp does that when there is a character to look from.
    activeCamera = fpsCam.get();
}

void CarOrPlayerSwitcher::Start() {
    // Our character's death: out of a vehicle at once, the killer shown a moment later.
    CharacterDamage::GetOutOfCarRequested->Subscribe(this, [this](CharacterMotor* c) {
        // The test for null is needed: before our character exists OurPlayer() is null too, and a
        // null sender would match it.
        if (c && c == OurPlayer()) GetOutFromCar();
    });
    CharacterDamage::KillerCameraRequested->Subscribe(this, [this](CharacterMotor* c, engine::Transform* target) {
        if (c && c == OurPlayer()) ActivateKillercamera(target);
    });
    GameInputController::VehicleToggleRequested->Subscribe(this, [this] {
        CharacterMotor* me = OurPlayer();
        if (!me) return;
        // One request serves both ways, so being in a vehicle decides whether it means get out or
        // get in.
        if (me->isInCar()) GetOutFromCar();
        else EnterCar();
    });
    Vehicle::Destroying->Subscribe(this, [this](Vehicle* v) { OnVehicleGoing(v); });
    // A mounted gun aims where our crosshair points while we drive its vehicle from the car camera.
    MissileTurretGun::CamLookBulletPoint = [this](const engine::Transform* carrier, engine::Vector3& point) {
        CharacterMotor* me = OurPlayer();
        Vehicle* car = me && me->isInCar() ? me->myCar() : nullptr;
        // On false the point is left untouched. It is given only while we are in the very vehicle
        // that carries the gun and the car camera is in charge; with another camera the crosshair
        // says nothing about this gun.
        if (!car || car->transform() != carrier || !fpsCam || !carCamera || !IsActiveCamera(carCamera.get())) return false;
        // The carrier is passed as the thing to ignore, so the aim ray does not stop on the
        // vehicle's own body.
        point = fpsCam->GetCamLookBulletPoint(carrier);
        return true;
    };
    StartRoutine(StartUp());
}

void CarOrPlayerSwitcher::OnDestroy() {
    // Cleared only while it still points here, so a switcher created before this one goes keeps
    // its place.
    if (instance.get() == this) instance = nullptr;
    MissileTurretGun::CamLookBulletPoint = nullptr;
}

// Null while there is no game controller or it has no character yet, so callers test the result.
CharacterMotor* CarOrPlayerSwitcher::OurPlayer() const {
    GameController* gc = GameController::instance;
    return gc ? gc->OurPlayer.get() : nullptr;
}

engine::Routine CarOrPlayerSwitcher::StartUp() {
    co_await engine::Until([this] { return OurPlayer() != nullptr; });
    // The overview's mouse orbit ends where our character's own view begins.
    if (auto* orbit = GetComponent<MouseOrbit2>()) orbit->SetEnabled(false);
    CharacterEvents::PlayerCrashed->Subscribe(this, [this](CharacterMotor* c) {
        if (c && c == OurPlayer()) OnOurPlayerCrashed();
    });
    co_await engine::NextFrame();
    // activeCamera is read after the waits, so a vehicle boarded in the meantime keeps its own
    // camera.
    if (BaseCamera* c = activeCamera.get()) c->Enable();
}

bool CarOrPlayerSwitcher::IsActiveCamera(const BaseCamera* camera) const {
    return camera && camera == activeCamera.get();
}

void CarOrPlayerSwitcher::OnOurPlayerCrashed() {
    // Only the overlay is taken down; the camera's zoom flag stays as it is.
    if (fpsCam && IsActiveCamera(fpsCam.get()) && fpsCam->isInSniperMode) SniperOverlayShown->Raise(false);
}

void CarOrPlayerSwitcher::EnterCar() {
    CharacterMotor* me = OurPlayer();
    Vehicle* car = me ? me->myCar() : nullptr;
    // myCar() can be set while the character is still on foot: then it is the vehicle on offer,
    // and isInCar() tells the two cases apart.
    if (!car || me->isInCar() || !car->AreFreeForSitting()) return;
    // The motor has the last word. No camera is touched until isInCar() confirms the boarding, so
    // a refusal leaves the view on foot.
    me->OnEnterCar(car);
    if (!me->isInCar()) return;  // refused
    if (fpsCam) fpsCam->Disable();
    if (tpsCam) tpsCam->Disable();
    // Shared by cars, motorbikes and the plane. The target is set before the camera goes on, and
    // activeCamera changes only if there is a car camera to take over.
    auto chase = [this](engine::Transform* target) {
        if (heliCamera) heliCamera->Disable();
        if (horseCamera) horseCamera->Disable();
        if (!carCamera) return;
        carCamera->SetTarget(target);
        carCamera->Enable();
        activeCamera = carCamera.get();
    };
    switch (car->vehicleType) {
        case VehicleType::Car:
        case VehicleType::Moto: chase(car->transform()); break;
        case VehicleType::Heli:
            if (carCamera) carCamera->Disable();
            if (horseCamera) horseCamera->Disable();
            // The camera's target comes from the helicopter class, not from the Vehicle base,
            // hence the cast.
            if (auto* heli = dynamic_cast<HelicopterController*>(car); heli && heliCamera) {
                heliCamera->SeTarget(heli->CamTarget());
                heliCamera->Enable();
                activeCamera = heliCamera.get();
            }
            break;
        // The plane brings no camera of its own: the car camera chases it from behind and above.
        case VehicleType::Plane:
            if (auto* plane = dynamic_cast<PlaneController*>(car)) chase(plane->CamTarget());
            break;
        case VehicleType::Horse:
            if (carCamera) carCamera->Disable();
            if (heliCamera) heliCamera->Disable();
            if (horseCamera) {
                horseCamera->SeTarget(car->transform());
                horseCamera->Enable();
                activeCamera = horseCamera.get();
            }
            break;
        default: break;
    }
    // Raised last, so that listeners find activeCamera already updated.
    VehicleModeEntered->Raise(car->vehicleType);
}

// The vehicle under our character goes: the camera lets go of it first, back on foot.
void CarOrPlayerSwitcher::OnVehicleGoing(Vehicle* v) {
    if (!v) return;
    // The helicopter camera rides on the vehicle: it comes off before it goes with it.
    engine::Transform* riding = heliCamera ? heliCamera->Target.get() : nullptr;
    // The target may be the vehicle itself or a transform below it, such as the one CamTarget()
    // gives, so both are checked.
    if (riding && (riding == v->transform() || riding->IsChildOf(v->transform()))) {
        heliCamera->SeTarget(nullptr);
        heliCamera->Disable();
        // The view goes back on foot only if this camera was in charge; otherwise it just loses
        // its target.
        if (IsActiveCamera(heliCamera.get())) {
            activeCamera = fpsCam.get();
            if (fpsCam) fpsCam->Enable();
            PlayerModeEntered->Raise();
        }
    }
    // The same test as above, needed for the car camera too: behind a plane it follows
    // CamTarget(), not the plane's own transform.
    auto follows = [v](engine::Transform* t) { return t && (t == v->transform() || t->IsChildOf(v->transform())); };
    BaseCamera* following = nullptr;
    if (carCamera && follows(carCamera->target.get())) following = carCamera.get();
    else if (horseCamera && follows(horseCamera->target.get())) following = horseCamera.get();
    if (!following) return;
    following->SetTarget(nullptr);
    following->Disable();
    if (IsActiveCamera(following)) {
        activeCamera = fpsCam.get();
        if (fpsCam) fpsCam->Enable();
        PlayerModeEntered->Raise();
    }
}

void CarOrPlayerSwitcher::GetOutFromCar() {
    CharacterMotor* me = OurPlayer();
    if (!me || !me->myCar()) return;
    me->OnLeaveCar(me->myCar());
    // Switching off also drops the targets, so if the vehicle left behind is destroyed later,
    // OnVehicleGoing finds no camera on it.
    DisableVehicleCameras();
    if (fpsCam) fpsCam->Enable();
    // Getting out leads to the first-person view even if the third-person one was in use before
    // boarding.
    if (tpsCam) tpsCam->Disable();
    activeCamera = fpsCam.get();
    PlayerModeEntered->Raise();
}

void CarOrPlayerSwitcher::DisableVehicleCameras() {
    if (carCamera) {
        carCamera->Disable();
        carCamera->SetTarget(nullptr);
    }
    if (horseCamera) {
        horseCamera->Disable();
        horseCamera->SetTarget(nullptr);
    }
    if (heliCamera) {
        heliCamera->Disable();
        heliCamera->SeTarget(nullptr);
    }
}

void CarOrPlayerSwitcher::TottleCameras() {
    if (tpsCam) tpsCam->ToggleModes();
}

void CarOrPlayerSwitcher::ToggleSniperMode() {
    if (tpsCam) tpsCam->ToggleSniperMode();
}

void CarOrPlayerSwitcher::SwitchCameraToSniperMode() {
    if (!fpsCam) return;
    fpsCam->EnterSniperMode();
    // The flag is read back after the call, because a gun without a zoom leaves it off and the
    // overlay must follow what really happened.
    SniperOverlayShown->Raise(fpsCam->isInSniperMode);
}

// activeCamera is not changed here, so IsActiveCamera goes on answering for the camera that was in
// charge before the death.
void CarOrPlayerSwitcher::ActivateKillercamera(engine::Transform* target) {
    if (fpsCam) fpsCam->Disable();
    DisableVehicleCameras();
    if (tpsCam) tpsCam->Disable();
    if (!killerCamera) return;
    killerCamera->SetTarget(target);
    killerCamera->Enable();
}

void CarOrPlayerSwitcher::DisableKillerCamera(bool) {
    if (CharacterMotor* me = OurPlayer())
        if (CharacterDamage* d = me->GetComponent<CharacterDamage>()) d->Respawn();
    // The view changes only if the killer camera is on; called at another time, this just asks for
    // the respawn.
    if (killerCamera && killerCamera->enabled()) {
        killerCamera->Disable();
        if (fpsCam) fpsCam->Enable();
    }
}

void CarOrPlayerSwitcher::RefreshTPSCamFollowSettings(const std::vector<TPSCamSettings>& list) {
    if (tpsCam) tpsCam->SetSettingsList(list);
}

void CarOrPlayerSwitcher::OnOutFromPauseMode() {
    if (fpsCam) fpsCam->Enable();
}

}  // namespace game
