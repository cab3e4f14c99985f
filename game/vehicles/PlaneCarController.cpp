#include "game/vehicles/PlaneCarController.h"

namespace game {

ENGINE_REGISTER(PlaneCarController) { t.Field("rotor", &PlaneCarController::rotor); }

// Still before its first frame: a parked propeller car's blades stand.
void PlaneCarController::Awake() {
    CarController::Awake();
    if (rotor) rotor->SetEnabled(false);
}

void PlaneCarController::OnRiderChanged(bool seated) {
    if (rotor) rotor->SetEnabled(seated);
}

}  // namespace game
