// What the layers above read of a character they hold a pointer to (from the match's player
// lists or an event), without the motor's header: its object (transform and companions), view
// id, team, name and hit points, kills, score and guns. Each takes null and answers "none".
#pragma once
#include <vector>

#include "game/character/PlayerInfo.h"
#include "game/data/GameEnums.h"

namespace engine {
class GameObject;
}
namespace netservice {
class NetworkView;
}

namespace game {

class CharacterMotor;
class PlayerWeaponManager;

namespace character {

engine::GameObject* ObjectOf(const CharacterMotor* c);
netservice::NetworkView* ViewOf(const CharacterMotor* c);
int ViewIdOf(const CharacterMotor* c);  // 0 for none
TeamID TeamOf(const CharacterMotor* c);
bool IsBot(const CharacterMotor* c);
// A default PlayerInfo for none.
const PlayerInfo& InfoOf(const CharacterMotor* c);
int KillsOf(const CharacterMotor* c);
float HitPointsOf(const CharacterMotor* c);
int ScoreOf(const CharacterMotor* c);
PlayerWeaponManager* WeaponsOf(const CharacterMotor* c);
// Every character of the world, also those made this frame that the match lists only later.
std::vector<CharacterMotor*> AllInWorld();
// A character made for a stage (the menu): no motor, no controls, no blob shadow; the whole
// body in its first outfit, since the stage is nobody's first-person view.
void MakeFigure(engine::GameObject* figure);

}  // namespace character
}  // namespace game
