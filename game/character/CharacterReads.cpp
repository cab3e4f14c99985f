/*
 * Answers small questions about a character by asking its motor at the moment of the call, and
 * turns a null pointer into a neutral answer such as null, 0, false or TeamID::None. Nothing is
 * cached, so two calls in one frame can differ if the motor changed in between. MakeFigure works
 * the other way: it takes a whole object and strips it for good, after which OnObject finds no
 * motor on it.
 */
#include "game/character/CharacterReads.h"

#include "engine/core/GameObject.h"
#include "game/character/CharacterInputController.h"
#include "game/character/CharacterMotor.h"
#include "game/character/PlayerClothingManager.h"

namespace game::character {

engine::GameObject* ObjectOf(const CharacterMotor* c) { return c ? c->gameObject() : nullptr; }
engine::Transform* TransformOf(const CharacterMotor* c) { return c ? c->transform() : nullptr; }
CharacterMotor* OnObject(const engine::GameObject* o) { return o ? o->GetComponent<CharacterMotor>() : nullptr; }
CharacterMotor* InParentOf(const engine::GameObject* o) { return o ? o->GetComponentInParent<CharacterMotor>() : nullptr; }
netservice::NetworkView* ViewOf(const CharacterMotor* c) { return c ? c->photonView() : nullptr; }
int ViewIdOf(const CharacterMotor* c) { return c ? c->ViewId() : 0; }
TeamID TeamOf(const CharacterMotor* c) { return c ? c->myTeam : TeamID::None; }
bool IsBot(const CharacterMotor* c) { return c && c->isBot; }
bool IsMine(const CharacterMotor* c) { return c && c->IsMine(); }
bool IsLocalPlayer(const CharacterMotor* c) { return c && c->IsLocalPlayer(); }
bool IsAlive(const CharacterMotor* c) { return c && c->IsAlive(); }
bool IsGrounded(const CharacterMotor* c) { return c && c->IsGrounded(); }

// The fallback is static because a reference is returned and must stay valid after the call. For a
// real character the reference points into the motor, so copy the info if it has to outlive him.
const PlayerInfo& InfoOf(const CharacterMotor* c) {
    static const PlayerInfo none;
    return c ? c->playerInfo : none;
}

int KillsOf(const CharacterMotor* c) { return c ? c->fragsCount() : 0; }
float HitPointsOf(const CharacterMotor* c) { return c ? c->HP() : 0; }
int ScoreOf(const CharacterMotor* c) { return c ? c->score() : 0; }
PlayerWeaponManager* WeaponsOf(const CharacterMotor* c) { return c ? c->playerWeaponManager() : nullptr; }
Vehicle* VehicleOf(const CharacterMotor* c) { return c ? c->myCar() : nullptr; }
bool IsInVehicle(const CharacterMotor* c) { return c && c->isInCar(); }
// The fallback is -1 and not 0, the same value the seat holds while nobody sits.
int SittingVehicleViewIdOf(const CharacterMotor* c) { return c ? c->mySittingCarViewId() : -1; }

engine::Ref<CharacterMotor> Hold(CharacterMotor* c) { return engine::Ref<CharacterMotor>(c); }
CharacterMotor* Held(const engine::Ref<CharacterMotor>& r) { return r.get(); }
void RespawnAfterFall(CharacterMotor* c) {
    if (c) c->RespawnAfterFall();
}

std::vector<CharacterMotor*> AllInWorld() { return engine::FindObjectsOfType<CharacterMotor>(); }

void MakeFigure(engine::GameObject* figure) {
    if (!figure) return;
    for (auto* motor : figure->GetComponentsInChildren<CharacterMotor>(true)) {
        // The blob shadow is for the maps; the stage light casts a real one.
        if (engine::GameObject* blob = motor->shadowPlane.get()) blob->SetActive(false);
        // The motor goes last in this loop, since the shadow is reached only through its field.
        engine::DestroyImmediate(motor);
    }
    for (auto* input : figure->GetComponentsInChildren<CharacterInputController>(true)) engine::DestroyImmediate(input);
    if (auto* clothing = figure->GetComponent<PlayerClothingManager>()) clothing->SetUpBody(false, 0);
}

}  // namespace game::character
