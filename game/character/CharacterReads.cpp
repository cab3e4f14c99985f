#include "game/character/CharacterReads.h"

#include "game/character/CharacterMotor.h"

namespace game::character {

engine::GameObject* ObjectOf(const CharacterMotor* c) { return c ? c->gameObject() : nullptr; }
netservice::NetworkView* ViewOf(const CharacterMotor* c) { return c ? c->photonView() : nullptr; }
int ViewIdOf(const CharacterMotor* c) { return c ? c->ViewId() : 0; }
TeamID TeamOf(const CharacterMotor* c) { return c ? c->myTeam : TeamID::None; }
bool IsBot(const CharacterMotor* c) { return c && c->isBot; }

const PlayerInfo& InfoOf(const CharacterMotor* c) {
    static const PlayerInfo none;
    return c ? c->playerInfo : none;
}

int KillsOf(const CharacterMotor* c) { return c ? c->fragsCount() : 0; }
PlayerWeaponManager* WeaponsOf(const CharacterMotor* c) { return c ? c->playerWeaponManager() : nullptr; }

}  // namespace game::character
