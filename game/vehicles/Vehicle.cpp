#include "game/vehicles/Vehicle.h"

#include "game/character/CharacterMotor.h"
#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(Vehicle) {
    t.Field("vehicleType", &Vehicle::vehicleType);
    t.Field("PlayerPlacePivot", &Vehicle::PlayerPlacePivot);
}

bool Vehicle::AreFreeForSitting() const { return !myDriver; }
void Vehicle::OnPlayerSitMe(CharacterMotor*) {}
void Vehicle::OnPlayerSitMeRPC(int) {}
void Vehicle::OnPlayerLeaveMe(CharacterMotor*) {}

int Vehicle::ViewId() const {
    auto* view = GetComponent<netservice::NetworkView>();
    return view ? view->ViewId() : 0;
}

}  // namespace game
