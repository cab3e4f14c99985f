// The match as the characters see it. The match controller sits above the character (it
// creates and keeps the characters), so the character and its companions never include
// it: they read the match through this seam, which GameController implements, and tell
// the match things through the character's events (OtherPlayerStarted, CharacterDestroyed,
// PlayerCrashed, ...), to which the match listens.
#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"
#include "game/net/MultiplayerController.h"

namespace game {

class CharacterMotor;

class CharacterMatch {
public:
    // The running match of this world; none in the menu or in a bare world.
    static inline engine::WorldLocal<CharacterMatch*> current{nullptr};
    // Every character is scaled by it when it is created.
    static inline engine::WorldLocal<float> globalScaleKoeff{1.0f};

    // The room's mode decides it, so it holds with no match controller too.
    static bool IsTeamMode() {
        const GameMode mode = MultiplayerController::gameType.get();
        return mode == GameMode::TeamFight || mode == GameMode::CaptureFlag;
    }

    virtual ~CharacterMatch() = default;
    virtual CameraMode CurrentCameraMode() const = 0;
    virtual bool IsTeamMate(TeamID team) const = 0;
    virtual const std::vector<engine::Ref<CharacterMotor>>& OtherCharacters() const = 0;
    // The colour a team's names are written in (kill lines, markers).
    virtual engine::Color TeamColor(TeamID) const { return engine::Color::white(); }
};

}  // namespace game
