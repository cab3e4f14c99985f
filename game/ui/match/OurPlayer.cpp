/*
 * Reads our character from the current game controller, null without one.
 */
#include "game/ui/match/OurPlayer.h"

#include "game/match/GameController.h"

namespace game {

CharacterMotor* OurPlayer() {
    GameController* gc = GameController::instance;
    return gc ? gc->OurCharacter() : nullptr;
}

}  // namespace game
