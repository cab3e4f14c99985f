// The propeller car: a car whose propeller turns on every peer while somebody drives it.
#pragma once
#include "game/movesync/RotateObjest.h"
#include "game/vehicles/CarController.h"

namespace game {

class PlaneCarController : public CarController {
    ENGINE_COMPONENT(PlaneCarController, CarController)

    engine::Ref<RotateObjest> rotor;

    void Awake() override;

protected:
    void OnRiderChanged(bool seated) override;
};

}  // namespace game
