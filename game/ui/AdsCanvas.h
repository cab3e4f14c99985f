// The billboard in a map that opens its link when it is shot: the first hit of our own player
// opens it (through the link opener's rule) and the board goes; later hits do nothing.
#pragma once
#include <string>

#include "game/character/DamageReciver2.h"

namespace game {

class AdsCanvas : public DamageReciver2 {
    ENGINE_COMPONENT(AdsCanvas, DamageReciver2)

    std::string url;
    bool hasOpened = false;

    void Damage(float dmg, int fromWhom) override;
    void Heal(float) override {}
};

}  // namespace game
