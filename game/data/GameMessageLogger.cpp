/*
 * Shows a notice in a text component and erases it with a delayed call to Clear.
 */
#include "game/data/GameMessageLogger.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_REGISTER(GameMessageLogger) {
    t.Field("logTest", &GameMessageLogger::logTest);
    t.Method("Clear", &GameMessageLogger::Clear);
}

void GameMessageLogger::Awake() {
    instance = this;
    if (!logTest) logTest = GetComponent<engine::Text>();
}

void GameMessageLogger::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void GameMessageLogger::LogMessage(const std::string& msg) {
    if (logTest) logTest->text = msg;
    // Drops the timer of the previous message, which would otherwise erase this one early:
    // messages at 0 and 2 seconds clear at 5, not 3.
    CancelInvoke("Clear");
    Invoke("Clear", ShowSeconds);
}

void GameMessageLogger::Clear() {
    if (logTest) logTest->text.clear();
}

std::string GameMessageLogger::Shown() const { return logTest ? logTest->text : std::string(); }

}  // namespace game
