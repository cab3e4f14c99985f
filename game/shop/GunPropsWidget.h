// The gun statistics under the shop's preview: level, damage per second and accuracy.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace game {

struct GunInfo;

class GunPropsWidget : public engine::Behaviour {
    ENGINE_COMPONENT(GunPropsWidget, engine::Behaviour)

    engine::Ref<engine::Text> gunTitle, currentLevel, damage, firerate, accurancy, upgPrice;

    void SetGun(const GunInfo* gun);
    void Hide() { gameObject()->SetActive(false); }
};

}  // namespace game
