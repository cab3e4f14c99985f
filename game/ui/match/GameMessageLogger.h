// The match screen's one-line message area: it shows the short notices the game raises
// (the jetpack's "no fuel") and clears itself 3 seconds after the last one.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class Text;
}

namespace game {

class GameMessageLogger : public engine::Behaviour {
    ENGINE_COMPONENT(GameMessageLogger, engine::Behaviour)

    static inline engine::WorldLocal<GameMessageLogger*> instance{nullptr};
    static constexpr float ShowSeconds = 3;

    engine::Ref<engine::Text> logTest;

    void Awake() override;
    void OnDestroy() override;

    // Shows the message and clears it ShowSeconds later; a newer message starts the time again.
    void LogMessage(const std::string& msg);
    void Clear();
    std::string Shown() const;
};

}  // namespace game
