#include "game/character/CharacterReads.h"

#include "engine/core/GameObject.h"
#include "game/character/CharacterInputController.h"
#include "game/character/CharacterMotor.h"
#include "game/character/PlayerClothingManager.h"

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
float HitPointsOf(const CharacterMotor* c) { return c ? c->HP() : 0; }
int ScoreOf(const CharacterMotor* c) { return c ? c->score() : 0; }
PlayerWeaponManager* WeaponsOf(const CharacterMotor* c) { return c ? c->playerWeaponManager() : nullptr; }

std::vector<CharacterMotor*> AllInWorld() { return engine::FindObjectsOfType<CharacterMotor>(); }

void MakeFigure(engine::GameObject* figure) {
    if (!figure) return;
    for (auto* motor : figure->GetComponentsInChildren<CharacterMotor>(true)) {
        // The blob shadow is for the maps; the stage light casts a real one.
        if (engine::GameObject* blob = motor->shadowPlane.get()) blob->SetActive(false);
        engine::DestroyImmediate(motor);
    }
    for (auto* input : figure->GetComponentsInChildren<CharacterInputController>(true)) engine::DestroyImmediate(input);
    if (auto* clothing = figure->GetComponent<PlayerClothingManager>()) clothing->SetUpBody(false, 0);
}

}  // namespace game::character
