// Holds one gun's record in the catalogue object (one component per gun).
#pragma once
#include "engine/core/Behaviour.h"
#include "game/data/GunInfo.h"

namespace game {

class GunInfoMB : public engine::Behaviour {
    ENGINE_COMPONENT(GunInfoMB, engine::Behaviour)
    GunInfo gunInfo;
};

}  // namespace game
