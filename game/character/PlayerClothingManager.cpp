#include "game/character/PlayerClothingManager.h"

#include "engine/core/Log.h"
#include "game/character/CharacterMotor.h"
#include "game/data/EnumText.h"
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
    const PlayerSet& set = (isTerr ? TerrSets : SwatSets)[index];
    auto* motor = GetComponent<CharacterMotor>();
    const bool mine = !motor || motor->IsMine();
    auto show = [](const engine::Ref<engine::GameObject>& o) {
        if (o) o->SetActive(true);
    };
    if (mine) {
        show(set.LeftArm);
        show(set.RightArm);
        show(set.Legs);
    } else {
        show(set.FullBody);
        show(set.Head);
        show(set.Legs);
        for (const auto& e : set.Equips) show(e);
    }
}

void PlayerClothingManager::ApplySkinClothing(CharacterMotor& motor) {
    netservice::NetworkView* view = motor.photonView();
    if (!view || view->instantiationData().empty()) return;
    // The motor read the team byte from the same data when it was created.
    SetUpBody(motor.myTeam == TeamID::TeamA, motor.ViewId());
    const std::string team = EnumName(motor.myTeam);
    gameObject()->name = motor.IsMine() ? "-------OurPlayer-------" + team + "_" + motor.playerInfo.name
                                        : "Player_" + team + "__" + motor.playerInfo.name;
}

}  // namespace game
