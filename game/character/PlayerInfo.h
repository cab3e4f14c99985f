// Name, maximum hit points, assists and deaths of one character. Its hit points are the damage
// companion's (CharacterDamage::hitPoints, the motor's HP()), its score the counters'
// (CharacterCounters::score, the motor's score()).
#pragma once
#include <string>

#include "engine/core/Reflection.h"

namespace game {

struct PlayerInfo {
    ENGINE_STRUCT(PlayerInfo)
    std::string name = "Player";
    int max_hp = 70;
    int deathCount = 0;
    int killAssistsCount = 0;
};

// One received stream state of a copy.
struct BufferRecord {
    engine::Vector3 pos;
    double time = 0;
    engine::Vector3 spineEulers;
    float eulerY = 0;
};

}  // namespace game
