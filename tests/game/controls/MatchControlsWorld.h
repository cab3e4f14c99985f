// One local match for the controls and cameras: a floor, the match controller, our character,
// the map's main camera with both on-foot cameras, and the real match screen, on a
// 1280x720 screen. Touches, mouse and keys go through the scripted input into both the input
// state and the canvas, as a device's would.
#pragma once
#include <memory>

#include "../support/GameWorlds.h"
#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/data/GameEnums.h"

namespace engine {
class Camera;
}

namespace game {
class CharacterMotor;
class FPSCamera;
class GameController;
class GameInputController;
class JoystickController;
class TPSCamera;
}  // namespace game

namespace gametest {

struct MatchControlsOptions {
    bool phone = true;
    bool matchScreen = true;
};

class MatchControlsWorld {
public:
    explicit MatchControlsWorld(MatchControlsOptions options = {});
    ~MatchControlsWorld();

    static constexpr float Frame = 1.0f / 60;

    void Frames(int n);
    void Seconds(float s) { Frames(static_cast<int>(s / Frame + 0.5f)); }
    // Input for the next frame.
    void Touch(engine::InputEventType type, int finger, engine::Vector2 p);
    void Mouse(engine::InputEvent e) { script->Push(std::move(e)); }
    void Key(engine::KeyCode key, bool down) { script->Push(engine::InputEvent::Key(key, down)); }
    // A finger down, moved in `steps` frames to `to` (one frame each), and held there.
    void Press(int finger, engine::Vector2 at);
    void MoveTo(int finger, engine::Vector2 from, engine::Vector2 to, int steps);
    void Lift(int finger, engine::Vector2 at);
    // Another character on the floor.
    game::CharacterMotor* Spawn(engine::Vector3 at, game::TeamID team);

    TempProfile profile;
    std::unique_ptr<engine::World> world;
    engine::ScriptedInputSource* script = nullptr;
    game::GameController* controller = nullptr;
    game::CharacterMotor* player = nullptr;
    engine::Camera* camera = nullptr;
    game::FPSCamera* fps = nullptr;
    game::TPSCamera* tps = nullptr;
    game::GameInputController* input = nullptr;
    game::JoystickController* joystick = nullptr;

private:
    std::unique_ptr<engine::WorldScope> scope_;
};

}  // namespace gametest
