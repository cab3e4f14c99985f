// What a character tells whoever listens (the match, the controls, the cameras, the
// interface): a listener includes this, not the motor. Raised on every peer for every
// character unless said otherwise.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"

namespace game {

class CharacterMotor;
class Vehicle;

struct CharacterEvents {
    // The death sequence, once the damage companion has set the killer and the damagers.
    static inline engine::WorldLocal<engine::Event<CharacterMotor*>> PlayerCrashed;
    static inline engine::WorldLocal<engine::Event<CharacterMotor*>> PlayerRespawned;
    // Hit points taken, with the attacker's view id (0 for no player).
    static inline engine::WorldLocal<engine::Event<CharacterMotor*, int>> DamagedBySomeone;
    // Our character boards / leaves a vehicle.
    static inline engine::WorldLocal<engine::Event<Vehicle*>> PlayerSitCar;
    static inline engine::WorldLocal<engine::Event<Vehicle*>> PlayerLeaveCar;
    // Another peer's character is ready here (raised once a match listens), and any
    // character's end: the match keeps its player lists from them.
    static inline engine::WorldLocal<engine::Event<CharacterMotor*>> OtherPlayerStarted;
    static inline engine::WorldLocal<engine::Event<CharacterMotor*>> CharacterDestroyed;
};

}  // namespace game
