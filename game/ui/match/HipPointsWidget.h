// Our own health bar at the screen's edge.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

class HipPointsWidget : public engine::Behaviour {
    ENGINE_COMPONENT(HipPointsWidget, engine::Behaviour)

    static inline engine::WorldLocal<HipPointsWidget*> instance{nullptr};

    // The width of a full bar; without it UpdateHP does nothing.
    engine::Ref<engine::RectTransform> darkBack;
    engine::Ref<engine::RectTransform> line;
    // One over our maximum hit points; negative means not computed yet, and UpdateHP fills it in
    // once.
    float inversMaxHp = -1;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void UpdateHP(float value);

private:
    // Waits for our player, then draws the bar full.
    engine::Routine FillWhenOurs();
};

}  // namespace game
