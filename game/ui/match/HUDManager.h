// Markers over the other players (name and health line in the team colour, shown while our
// player has them at gun point), our own health bar at the screen's edge, and a billboard for
// world-space bars; markers over the vehicles others drive, and the health of the one we drive.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"

namespace engine {
class Camera;
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class CharacterMotor;
class Vehicle;

class PlayerUIHUD : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerUIHUD, engine::Behaviour)

    int id = 0;
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Image> hpLine;
    engine::Ref<CharacterMotor> player;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Transform> target;

    void Awake() override;
    void SetPlayerName(const std::string& name);
    void SetTeam(TeamID team);
    // The health line slides left by the part that is lost (0 to 1 kept).
    void UpdateHP_K(float k);
    void ShowHPLine(bool show);
};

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

// The health of the vehicle our player drives, shown while he drives it: its name and a bar
// sliding left as it loses hit points, green, then orange under a half, red under a quarter.
class HUDInfo : public engine::Behaviour {
    ENGINE_COMPONENT(HUDInfo, engine::Behaviour)

    engine::Ref<engine::Text> item_name;
    engine::Ref<engine::Image> armorCountImage;
    engine::Ref<engine::GameObject> view;  // what Show hides; the indicator's own object if none

    void Start() override;
    void Update() override;
    void UpdateView(float curHP, float maxHP);
    void SetName(const std::string& name);
    void Show(bool show);
    Vehicle* car() const;
    float fraction() const { return fraction_; }

private:
    engine::Ref<Vehicle> car_;
    float fraction_ = 1;
};

class HipPointsWidget : public engine::Behaviour {
    ENGINE_COMPONENT(HipPointsWidget, engine::Behaviour)

    static inline engine::WorldLocal<HipPointsWidget*> instance{nullptr};

    engine::Ref<engine::RectTransform> darkBack;
    engine::Ref<engine::RectTransform> line;
    float inversMaxHp = -1;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void UpdateHP(float value);

private:
    engine::Routine FillWhenOurs();
};

class HPBar : public engine::Behaviour {
    ENGINE_COMPONENT(HPBar, engine::Behaviour)

    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::RectTransform> HPLine;
    engine::Ref<engine::Text> teamName;
    engine::Ref<engine::Image> teamIcon;
    engine::Ref<CharacterMotor> characterMotor;
    float initWidth = 0;

    void Start() override;
    void Update() override;
};

// The width a rectangle is laid out with, or asks for before its first layout.
float WidthOf(const engine::RectTransform* r);

}  // namespace game
