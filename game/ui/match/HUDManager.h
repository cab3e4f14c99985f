// Markers over the other players (name and health line in the team colour, shown while our
// player has them at gun point) and over the vehicles others drive.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/core/WorldLocal.h"
#include "game/ui/match/PlayerUIHUD.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace game {

class CharacterMotor;
class Vehicle;

class HUDManager : public engine::Behaviour {
    ENGINE_COMPONENT(HUDManager, engine::Behaviour)

    static inline engine::WorldLocal<HUDManager*> instance{nullptr};
    static constexpr float AimedShowSeconds = 0.13f;
    static inline const engine::Vector3 OffScreen{-9900, -9900, 0};

    std::vector<engine::Ref<PlayerUIHUD>> huds;
    engine::Ref<engine::GameObject> hudTemplate;
    engine::Ref<engine::Camera> cam;
    bool initialized = false;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<PlayerUIHUD> bufHud;
    engine::Vector3 ViewportPosition, WorldObject_ScreenPosition, screenPointUnscaled;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void OnNewPlayerConnected(CharacterMotor* player);
    void OnNewPlayerDisonnected(CharacterMotor* player);
    void ShowHUDofPlayer(CharacterMotor* player, bool show);
    // A driven vehicle's marker: its driver's name in his team's colour, no health line.
    void CreateCarTeamIndicator(Vehicle* car);
    void RemoveCarTeamIndicator(Vehicle* car);
    PlayerUIHUD* MarkerOf(int viewId) const;

private:
    engine::Routine NewPlayerConnected(engine::Ref<CharacterMotor> player);
    engine::Routine CreateCarTeamIndicatorC(engine::Ref<Vehicle> car);
};

}  // namespace game
