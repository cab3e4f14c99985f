// The match screen of the on-foot steps: shows the key legend off a phone and shows or
// hides the controls whose actions are available (the jetpack's once a jetpack listens,
// the near/far camera button in the over-the-shoulder view) and keeps the grenade counts.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class MatchScreen : public engine::Behaviour {
    ENGINE_COMPONENT(MatchScreen, engine::Behaviour)

    engine::Ref<engine::GameObject> keyLegend;
    engine::Ref<engine::GameObject> jetpackButton;
    engine::Ref<engine::GameObject> cameraDistanceButton;

    // Before the first frame: the legend on desktops only.
    void Start() override;
    // Each frame: controls follow their actions' availability.
    void Update() override;

private:
    int shownGrenades_ = -1, shownSmoke_ = -1;
};

}  // namespace game
