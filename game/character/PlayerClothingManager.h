// Dresses a character by its team and view id: one outfit of the team's list, showing on the
// owner only what the first-person view may see (arms and legs), on copies the whole body.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/character/PlayerSet.h"

namespace game {

class CharacterMotor;

class PlayerClothingManager : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerClothingManager, engine::Behaviour)

    std::vector<PlayerSet> SwatSets;  // team B and no team
    std::vector<PlayerSet> TerrSets;  // team A

    void SetUpBody(bool isTerr, int viewId);
    // The character's team from its instantiation data, its outfit and its inspection name;
    // run once by the character's start-up on every peer.
    void ApplySkinClothing(CharacterMotor& motor);
    // The set a character of this team and view id wears, or -1 when the team has none.
    int SetIndexFor(bool isTerr, int viewId) const;
    // The worn set, or null before SetUpBody found one.
    const PlayerSet* wornSet() const;

    // Each frame on the owner: the whole body while a third-person or vehicle camera looks at it.
    void Update() override;

private:
    // What one viewer may see of the worn set: the first-person parts or the whole body.
    void ShowWorn(bool wholeBody);

    bool wornTerr_ = false;
    int worn_ = -1;
    bool shownWhole_ = false;
};

}  // namespace game
