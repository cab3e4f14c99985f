// One outfit of a character: the body parts shown for a team, by what each peer may see.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace game {

struct PlayerSet {
    ENGINE_STRUCT(PlayerSet)
    engine::Ref<engine::GameObject> LeftArm;
    engine::Ref<engine::GameObject> RightArm;
    engine::Ref<engine::GameObject> FullBody;
    engine::Ref<engine::GameObject> Head;
    engine::Ref<engine::GameObject> Legs;
    std::vector<engine::Ref<engine::GameObject>> Equips;

    // Every part of the set shown or hidden.
    void SetAll(bool shown) const;
};

}  // namespace game
