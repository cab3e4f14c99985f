// Name, hit points and counters of one character.
#pragma once
#include <string>

#include "engine/core/Reflection.h"

namespace game {

struct PlayerInfo {
    ENGINE_STRUCT(PlayerInfo)
    std::string name = "Player";
    float hitPoints = 0;
    int max_hp = 70;
    int deathCount = 0;
    int killAssistsCount = 0;
    int score = 0;

    void AddHP(int val);
};

// One received stream state of a copy.
struct BufferRecord {
    engine::Vector3 pos;
    double time = 0;
    engine::Vector3 spineEulers;
    float eulerY = 0;
};

}  // namespace game
