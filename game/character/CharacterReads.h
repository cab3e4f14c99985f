// What the layers above read of a character they hold a pointer to (from the match's player
// lists or an event), without the motor's header: its object (transform and companions), view
// id, team, name and hit points, kills, score, guns and the vehicle it rides. Each takes null
// and answers "none".
#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/character/PlayerInfo.h"
#include "game/data/GameEnums.h"

namespace engine {
class GameObject;
class Transform;
}
namespace netservice {
class NetworkView;
}

namespace game {

class CharacterMotor;
class PlayerWeaponManager;
class Vehicle;

namespace character {

engine::GameObject* ObjectOf(const CharacterMotor* c);
engine::Transform* TransformOf(const CharacterMotor* c);
// The character on this object, or on it or one of its parents (a collider of its body).
CharacterMotor* OnObject(const engine::GameObject* o);
CharacterMotor* InParentOf(const engine::GameObject* o);
netservice::NetworkView* ViewOf(const CharacterMotor* c);
int ViewIdOf(const CharacterMotor* c);  // 0 for none
TeamID TeamOf(const CharacterMotor* c);
bool IsBot(const CharacterMotor* c);
bool IsMine(const CharacterMotor* c);
// Owned here and no bot: the player of this peer.
bool IsLocalPlayer(const CharacterMotor* c);
bool IsAlive(const CharacterMotor* c);
bool IsGrounded(const CharacterMotor* c);
// A default PlayerInfo for none.
const PlayerInfo& InfoOf(const CharacterMotor* c);
int KillsOf(const CharacterMotor* c);
float HitPointsOf(const CharacterMotor* c);
int ScoreOf(const CharacterMotor* c);
PlayerWeaponManager* WeaponsOf(const CharacterMotor* c);
// The vehicle offered to the character or ridden by it; whether it rides, and the view id of
// the one it sits in (-1 for none).
Vehicle* VehicleOf(const CharacterMotor* c);
bool IsInVehicle(const CharacterMotor* c);
int SittingVehicleViewIdOf(const CharacterMotor* c);
// A reference that outlives the character (null once it is gone), made and read here.
engine::Ref<CharacterMotor> Hold(CharacterMotor* c);
CharacterMotor* Held(const engine::Ref<CharacterMotor>& r);
// On the owner, after the character fell off the map (the floor under every map asks it).
void RespawnAfterFall(CharacterMotor* c);
// Every character of the world, also those made this frame that the match lists only later.
std::vector<CharacterMotor*> AllInWorld();
// A character made for a stage (the menu): no motor, no controls, no blob shadow; the whole
// body in its first outfit, since the stage is nobody's first-person view.
void MakeFigure(engine::GameObject* figure);

}  // namespace character
}  // namespace game
