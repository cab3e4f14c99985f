#include "game/ui/AdsCanvas.h"

#include "game/character/CharacterReads.h"
#include "game/match/GameController.h"
#include "game/ui/LinkOpener.h"

namespace game {

ENGINE_REGISTER(AdsCanvas) {
    t.Field("url", &AdsCanvas::url);
    t.Field("hasOpened", &AdsCanvas::hasOpened);
}

void AdsCanvas::Damage(float, int fromWhom) {
    if (hasOpened || url.empty()) return;
    // Ours: only our own player's shot; a bot's shot on the master's peer opens nothing there.
    GameController* gc = GameController::instance;
    const int ours = gc ? character::ViewIdOf(gc->OurCharacter()) : 0;
    if (ours == 0 || fromWhom != ours) return;
    hasOpened = true;
    gameObject()->SetActive(false);
    LinkOpener::Open(url);
}

}  // namespace game
