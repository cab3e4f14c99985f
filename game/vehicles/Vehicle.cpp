#include "game/vehicles/Vehicle.h"

#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(Vehicle) {
    t.Field("vehicleType", &Vehicle::vehicleType);
    t.Field("PlayerPlacePivot", &Vehicle::PlayerPlacePivot);
}

// The driver is only known by its reference here: the character sits above the vehicles.
bool Vehicle::AreFreeForSitting() const { return myDriver.GetObject() == nullptr; }
void Vehicle::OnPlayerSitMe(CharacterMotor*) {}
void Vehicle::OnPlayerSitMeRPC(int) {}
void Vehicle::OnPlayerLeaveMe(CharacterMotor*) {}

int Vehicle::ViewId() const {
    auto* view = GetComponent<netservice::NetworkView>();
    return view ? view->ViewId() : 0;
}

}  // namespace game
