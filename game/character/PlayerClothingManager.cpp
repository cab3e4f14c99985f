#include "game/character/PlayerClothingManager.h"

#include "engine/core/Log.h"
#include "game/character/CharacterMotor.h"
#include "game/data/EnumText.h"
#include "game/character/CharacterMatch.h"
#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(PlayerClothingManager) {
    t.Field("SwatSets", &PlayerClothingManager::SwatSets);
    t.Field("TerrSets", &PlayerClothingManager::TerrSets);
}

int PlayerClothingManager::SetIndexFor(bool isTerr, int viewId) const {
    const auto& sets = isTerr ? TerrSets : SwatSets;
    if (sets.empty()) return -1;
    const int n = static_cast<int>(sets.size());
    return ((viewId % n) + n) % n;  // view ids are positive; a negative one still picks a set
}

void PlayerClothingManager::SetUpBody(bool isTerr, int viewId) {
    for (const auto* list : {&TerrSets, &SwatSets})
        for (const PlayerSet& s : *list) s.SetAll(false);
    const int index = SetIndexFor(isTerr, viewId);
    if (index < 0) {
        // Nothing to wear would leave an invisible character; say so instead.
        engine::Log::Error("\"", gameObject()->name, "\" has no ", isTerr ? "TerrSets" : "SwatSets");
        return;
    }
    wornTerr_ = isTerr;
    worn_ = index;
    // A figure without a motor is a display piece (the menu stage): the whole body.
    auto* motor = GetComponent<CharacterMotor>();
    ShowWorn(!motor || !motor->IsLocalPlayer());
}

const PlayerSet* PlayerClothingManager::wornSet() const {
    const auto& sets = wornTerr_ ? TerrSets : SwatSets;
    return worn_ >= 0 && worn_ < static_cast<int>(sets.size()) ? &sets[worn_] : nullptr;
}

void PlayerClothingManager::ShowWorn(bool wholeBody) {
    const PlayerSet* set = wornSet();
    if (!set) return;
    shownWhole_ = wholeBody;
    auto show = [](const engine::Ref<engine::GameObject>& o, bool on) {
        if (o) o->SetActive(on);
    };
    show(set->LeftArm, !wholeBody);
    show(set->RightArm, !wholeBody);
    show(set->FullBody, wholeBody);
    show(set->Head, wholeBody);
    show(set->Legs, true);
    for (const auto& e : set->Equips) show(e, wholeBody);
}

// The first-person camera sits inside the head, so its owner wears only arms and legs; from
// behind the shoulder a body without head or torso would be plainly wrong, so it wears all.
void PlayerClothingManager::Update() {
    auto* motor = GetComponent<CharacterMotor>();
    if (!motor || !motor->IsLocalPlayer() || !wornSet()) return;
    const CharacterMatch* match = CharacterMatch::current.get();
    // A rider is seen from outside by every vehicle camera.
    const bool third = (match && match->CurrentCameraMode() == CameraMode::TPS) || motor->isInCar();
    if (third != shownWhole_) ShowWorn(third);
}

void PlayerClothingManager::ApplySkinClothing(CharacterMotor& motor) {
    netservice::NetworkView* view = motor.photonView();
    if (!view || view->instantiationData().empty()) return;
    // The motor read the team byte from the same data when it was created.
    SetUpBody(motor.myTeam == TeamID::TeamA, motor.ViewId());
    const std::string team = EnumName(motor.myTeam);
    gameObject()->name = motor.IsLocalPlayer() ? "-------OurPlayer-------" + team + "_" + motor.playerInfo.name
                                        : "Player_" + team + "__" + motor.playerInfo.name;
}

}  // namespace game
