/*
 * Switches a capture point off outside capture the flag, and otherwise waits for the local player
 * before painting its meshes, since the colour depends on his team.
 */
#include "game/modes/FlagPoint.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/GameController.h"
#include "game/modes/Flag.h"

namespace game {

ENGINE_REGISTER(FlagPoint) {
    t.Field("team", &FlagPoint::team);
    t.Field("parentTeamBase", &FlagPoint::parentTeamBase);
}

void FlagPoint::Start() { StartRoutine(StartBody()); }

engine::Routine FlagPoint::StartBody() {
    if (GameController::gameType() != GameMode::CaptureFlag) {
        gameObject()->SetActive(false);
        co_return;
    }
    co_await engine::Until([] {
        GameController* gc = GameController::instance;
        return gc && gc->OurCharacter();
    });
    // Inactive children are painted too; the routine ends here, so the colour is set once.
    for (auto* r : GetComponentsInChildren<engine::MeshRenderer>(true)) r->material.color = Flag::ColorFor(team);
}

}  // namespace game
