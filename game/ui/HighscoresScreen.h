// The high-scores screen: a plain screen with nothing of its own.
#pragma once
#include "game/ui/BaseScreen.h"

namespace game {

class HighscoresScreen : public BaseScreen {
    ENGINE_COMPONENT(HighscoresScreen, BaseScreen)
};

}  // namespace game
