/*
 * Presses the chosen menu button a single time. OnDraw returns quietly while the menu is not the
 * current screen, the button cannot be pressed, the layout is missing or something covers the
 * button, and a later call tries again. pressed_ is set only once a click has been sent.
 */
#include "game/ui/MenuAutoplay.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UiEventSystem.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/ScreenManager.h"

namespace game {

std::optional<AutoplayButton> MenuAutoplay::Parse(const std::string& text) {
    if (text == "offline") return AutoplayButton::Offline;
    if (text == "teamfight") return AutoplayButton::TeamFight;
    return std::nullopt;
}

void MenuAutoplay::OnDraw() {
    if (pressed_) return;
    engine::World* world = engine::World::Current();
    ScreenManager* manager = world ? ScreenManager::instance.get() : nullptr;
    MainMenuScreen* menu = manager ? manager->mainMenuScreen.get() : nullptr;
    if (!menu || !menu->isActive || manager->currentScreen.get() != menu) return;
    engine::Button* button = button_ == AutoplayButton::Offline ? menu->offlineButton.get() : menu->teamFightButton.get();
    if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) return;
    engine::UiEventSystem& events = engine::UiEventSystem::Of(*world);
    // The click point is taken from the laid-out rectangle, so the layout is brought up to date
    // first.
    events.LayoutAll();
    const auto* rect = button->GetComponent<engine::RectTransform>();
    if (!rect || !rect->laidOut()) return;
    const engine::Vector2 at = engine::ScriptedPointer::CenterOf(rect);
    // Only a press a finger could make: nothing (a loading window, a panel) may cover the button.
    const engine::UiRaycastHit hit = events.Raycast(at);
    // The ray may hit a child such as the button's label, so the button is looked for upwards from
    // the hit object.
    if (!hit || hit.gameObject->GetComponentInParent<engine::Button>() != button) return;
    engine::Log::Info("autoplay: pressing ", button->gameObject()->name);
    engine::ScriptedPointer(events).Click(at);
    pressed_ = true;
}

}  // namespace game
