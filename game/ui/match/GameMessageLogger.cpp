/*
 * Shows notices from the jetpack, the flag mode and the inventory manager in one label. They all
 * go through LogMessage, which replaces the text and restarts the delayed Clear.
 */
#include "game/ui/match/GameMessageLogger.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/character/JetPack.h"
#include "game/modes/CaptureFlagModeManager.h"
#include "game/sandbox/PlayerInventaryManager.h"

namespace game {

ENGINE_REGISTER(GameMessageLogger) {
    t.Field("logTest", &GameMessageLogger::logTest);
    // LogMessage schedules and cancels this method by its name, so the two strings must stay the
    // same.
    t.Method("Clear", &GameMessageLogger::Clear);
}

void GameMessageLogger::Awake() {
    instance = this;
    if (!logTest) logTest = GetComponent<engine::Text>();
    JetPack::NoticeRaised->Subscribe(this, [this](const std::string& msg) { LogMessage(msg); });
    CaptureFlagModeManager::NoticeRaised->Subscribe(this, [this](const std::string& msg) { LogMessage(msg); });
    PlayerInventaryManager::NoticeRaised->Subscribe(this, [this](const std::string& msg) { LogMessage(msg); });
}

void GameMessageLogger::OnDestroy() {
    // A logger that has already been replaced must not unset its successor.
    if (instance.get() == this) instance = nullptr;
}

void GameMessageLogger::LogMessage(const std::string& msg) {
    if (logTest) logTest->text = msg;
    // Without this, a message arriving at 2 s would be wiped at 3 s by the first one's timer
    // instead of lasting until 5 s.
    CancelInvoke("Clear");
    Invoke("Clear", ShowSeconds);
}

void GameMessageLogger::Clear() {
    if (logTest) logTest->text.clear();
}

std::string GameMessageLogger::Shown() const { return logTest ? logTest->text : std::string(); }

}  // namespace game
