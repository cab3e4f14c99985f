/*
 * Drives the match screen from a plan, trying on each draw whatever step is due. OnDraw first
 * tries the final table's button, then the chat line, then the kick, and keeps its progress in
 * left_, sayStep_ and kickStep_ between calls. A step that cannot be done yet leaves its state
 * alone and is tried again on a later draw. Presses go through Press, which clicks only a button
 * that a raycast really reaches.
 */
#include "game/ui/match/MatchAutoplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/character/CharacterReads.h"
#include "game/match/ChatController.h"
#include "game/match/GameController.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/KickOutWindow.h"

namespace game {

namespace {
engine::GameObject* OnScreen(const std::string& path) {
    engine::GameObject* screen = engine::GameObject::Find("MatchScreen");
    engine::Transform* t = screen ? screen->transform()->Find(path) : nullptr;
    // Null while the screen or the path is not there; Press takes that as nothing pressed.
    return t ? t->gameObject() : nullptr;
}
}  // namespace

bool MatchAutoplay::Press(engine::GameObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    engine::Button* button = o->GetComponent<engine::Button>();
    if (!button || !button->IsInteractable()) return false;
    engine::UiEventSystem& events = engine::UiEventSystem::Of(*engine::World::Current());
    // The layout is brought up to date first, because the centre and the raycast below depend on
    // it.
    events.LayoutAll();
    const auto* rect = o->GetComponent<engine::RectTransform>();
    if (!rect || !rect->laidOut()) return false;
    const engine::Vector2 at = engine::ScriptedPointer::CenterOf(rect);
    const engine::UiRaycastHit hit = events.Raycast(at);
    // The ray may hit a child of the button, such as its label, so the nearest button above the
    // hit is compared. Any other result means something covers it.
    if (!hit || hit.gameObject->GetComponentInParent<engine::Button>() != button) return false;
    engine::Log::Info("autoplay: pressing ", o->name);
    engine::ScriptedPointer(events).Click(at);
    return true;
}

void MatchAutoplay::OnDraw() {
    GameController* gc = GameController::instance;
    GameWindow* window = GameWindow::instance;
    if (!gc || !window) return;
    // Comes before the check for our character, so the table can be left even when there is none.
    if (plan_.leaveAfterTable && !left_) {
        // Whichever table is up; an advertisement over it keeps the press waiting.
        for (const char* table : {"FinalTable/Menu", "TeamFightFinalTable/Menu"})
            if (Press(OnScreen(table))) {
                left_ = true;
                return;
            }
    }
    if (!gc->OurCharacter()) return;
    // The pointer panels (team panel, killer window) come first; a press waits until nothing covers it.
    if (!plan_.say.empty() && sayStep_ < 3) {
        // Returning here, and at the end of this block, holds the kick back until the line is
        // sent, even if kickAt has passed.
        if (engine::Time::time() < plan_.sayAt) return;
        if (sayStep_ == 0 && Press(OnScreen("MainUI/ChatButton"))) sayStep_ = 1;
        else if (sayStep_ == 1 && window->isTypingChat()) {
            engine::UiEventSystem& events = engine::UiEventSystem::Of(*engine::World::Current());
            events.SubmitText(plan_.say);
            events.SubmitKey(engine::UiKey::Return);
            engine::Log::Info("autoplay: typed \"", plan_.say, "\" into the chat");
            // Goes from 1 straight to 3, the value said() tests for.
            sayStep_ = 3;
        }
        return;
    }
    if (!plan_.kick.empty() && kickStep_ < 2 && engine::Time::time() >= plan_.kickAt) {
        KickOutWindow* kick = KickOutWindow::instance;
        if (!kick) return;
        bool present = false;
        for (CharacterMotor* p : gc->AllPlayers()) present = present || (p != gc->OurCharacter() && character::InfoOf(p).name == plan_.kick);
        if (!present) return;
        if (kickStep_ == 0 && !kick->shown()) {
            // Pause, then its REMOVE A PLAYER.
            engine::GameObject* pause = OnScreen("PausePanel");
            // One press per draw: the first opens the pause panel, a later one its kick button.
            // kickStep_ stays 0 until a row is pressed, so a press that fails is repeated.
            if (pause && pause->activeInHierarchy()) Press(OnScreen("PausePanel/Card/KickButton"));
            else Press(OnScreen("MainUI/PauseButton"));
        } else if (kick->shown()) {
            for (auto& row : kick->rows)
                if (row && row->playerNameText && row->playerNameText->text == plan_.kick && Press(row->gameObject())) {
                    kickStep_ = 2;
                    return;
                }
            // The list was built before he came: again.
            kick->CreatePlayersList();
        }
    }
}

}  // namespace game
