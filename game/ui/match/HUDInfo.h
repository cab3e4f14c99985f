// The health of the vehicle our player drives, at the match screen's edge.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Vehicle;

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

}  // namespace game
