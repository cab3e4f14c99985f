// The crosshair's hit confirmation: marks round the screen's centre for a moment each time a
// hit of our player takes hit points off a living target.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldLocal.h"

namespace game {

class HitMarker : public engine::Behaviour {
    ENGINE_COMPONENT(HitMarker, engine::Behaviour)

    static inline engine::WorldLocal<HitMarker*> instance{nullptr};
    static constexpr float ShownSeconds = 0.25f;

    engine::Ref<engine::GameObject> marks;
    int hitsConfirmed = 0;  // since the scene started

    // When created: the instance, and the hits dealt on this peer.
    void Awake() override;
    void OnDestroy() override;
    void OnDamageDealt(int fromWhom);
    void Hide();
    bool IsShown() const;
};

}  // namespace game
