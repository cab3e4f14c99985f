/*
 * Builds a playable match in the constructor and then drives it in fixed steps of a sixtieth of a
 * second. Touch only queues a scripted event. Press, MoveTo and Lift queue one and step the world,
 * so its frame has already run when they return. Objects are created while the world scope is
 * open, and the start-up frames run last, once everything is wired together.
 */
#include "MatchControlsWorld.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/device/Application.h"
#include "engine/platform/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiEventSystem.h"
#include "game/cameras/FPSCamera.h"
#include "game/cameras/TPSCamera.h"
#include "game/character/CharacterMotor.h"
#include "game/controls/CanvasInputFeed.h"
#include "game/controls/GameInputController.h"
#include "game/controls/JoystickController.h"
#include "game/match/GameController.h"

namespace gametest {

using engine::Vector2;
using engine::Vector3;

MatchControlsWorld::MatchControlsWorld(MatchControlsOptions options) {
    world = MakeLocalWorld(profile.path);
    scope_ = std::make_unique<engine::WorldScope>(*world);
    // Set before any object exists, so components that ask for the platform while starting already
    // get the phone's answer.
    if (options.phone) engine::Application::overrides().platform = engine::RuntimePlatform::Android;
    // Input first: the canvas then handles each frame's pointers after the touches are known.
    script = &game::CanvasInputFeed::Attach<engine::ScriptedInputSource>(*world);
    engine::Screen::SetSize(1280, 720);
    engine::UiEventSystem::Of(*world).SetScreenSize({1280, 720});

    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    floor->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
    // The box is 1 high and centred half a unit down, so its top lies at y = 0 and the characters'
    // heights count from there.
    floor->transform()->SetPosition({0, -0.5f, 0});

    controller = engine::GameObject::Create("GameController")->AddComponent<game::GameController>();
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 20, -20});
    camera = cam->AddComponent<engine::Camera>();
    fps = cam->AddComponent<game::FPSCamera>();
    tps = cam->AddComponent<game::TPSCamera>();
    // Both cameras sit on the same object, so only one may start enabled; a match begins in first
    // person.
    tps->SetEnabled(false);

    engine::GameObject* o = engine::Templates::Instantiate("Ranger", {0, 0.1f, 0}, engine::Quaternion::identity());
    // ASSERT_NE cannot be used in a constructor because it returns from the function, so the check
    // goes on and the next line guards against null.
    EXPECT_NE(o, nullptr);
    player = o ? o->GetComponent<game::CharacterMotor>() : nullptr;
    controller->OurPlayer = player;

    if (options.matchScreen) {
        engine::GameObject* screen = engine::Templates::Instantiate("MatchScreen");
        EXPECT_NE(screen, nullptr);
        input = screen ? screen->GetComponent<game::GameInputController>() : nullptr;
        // Without the match screen, or if its template fails to load, input and joystick stay
        // null, so tests that use them check first.
        joystick = input ? input->myJoystick.get() : nullptr;
    }
    Frames(40);  // start-up, the character settled, the camera on its pivot
}

// Members go in reverse order of declaration: the scope first, then the world it refers to, then
// the profile the world was opened on.
MatchControlsWorld::~MatchControlsWorld() = default;

void MatchControlsWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(Frame);
}

void MatchControlsWorld::Touch(engine::InputEventType type, int finger, Vector2 p) {
    script->Push(engine::InputEvent::Finger(type, finger, p));
}

void MatchControlsWorld::Press(int finger, Vector2 at) {
    Touch(engine::InputEventType::TouchDown, finger, at);
    Frames(1);
}

// Counting starts at 1 because the finger is already at `from`. From x = 0 to 100 in 4 steps it
// sends 25, 50, 75 and 100, ending exactly on `to`. With zero steps nothing is sent and no frame
// runs.
void MatchControlsWorld::MoveTo(int finger, Vector2 from, Vector2 to, int steps) {
    for (int i = 1; i <= steps; ++i) {
        Touch(engine::InputEventType::TouchMove, finger, Vector2::Lerp(from, to, float(i) / steps));
        Frames(1);
    }
}

void MatchControlsWorld::Lift(int finger, Vector2 at) {
    Touch(engine::InputEventType::TouchUp, finger, at);
    Frames(1);
}

game::CharacterMotor* MatchControlsWorld::Spawn(Vector3 at, game::TeamID team) {
    engine::GameObject* o = engine::Templates::Instantiate("Ranger", at, engine::Quaternion::identity());
    auto* m = o ? o->GetComponent<game::CharacterMotor>() : nullptr;
    // The team is set before the character's first frame, as no step is taken here; callers run
    // frames themselves and must expect null if the template is missing.
    if (m) m->myTeam = team;
    return m;
}

}  // namespace gametest
