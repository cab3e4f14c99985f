// The fall-out floor far under every map: whatever falls off the map comes back or ends,
// each peer acting only on what it owns (the others' triggers handle theirs).
#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// What falls through the floor and is not a character or a vehicle (a placed sandbox item):
// the floor tells it, and it goes if it is ours.
class IFallOut {
public:
    virtual ~IFallOut() = default;
    virtual void OnFellOut() = 0;
};

class FloorTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(FloorTrigger, engine::Behaviour)

    static constexpr float FallDamage = 10000;  // more than anything has

    // Our character goes back to a spawn point; our vehicle is destroyed by damage from nobody;
    // our sandbox item is destroyed over the network.
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
