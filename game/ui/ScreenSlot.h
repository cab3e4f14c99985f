// The screens the screen manager has a place for; later issues fill the empty ones.
#pragma once
#include "engine/core/Reflection.h"

namespace game {

enum class ScreenSlot {
    MainMenu, GameTypeSelect, GameConnection, MultiplayerConnect, ArenaSetup, LoadSavedGame, Highscores, Settings,
    Shop, FreeMoney, Gambling
};

}  // namespace game

ENGINE_ENUM_NAMES(game::ScreenSlot, {{"MainMenu", 0}, {"GameTypeSelect", 1}, {"GameConnection", 2},
                                     {"MultiplayerConnect", 3}, {"ArenaSetup", 4}, {"LoadSavedGame", 5},
                                     {"Highscores", 6}, {"Settings", 7}, {"Shop", 8}, {"FreeMoney", 9},
                                     {"Gambling", 10}})
