// SDL's events reach the canvas only through the input layer: on a high-density window, two
// fingers and the mouse arrive at the canvas, the joystick and the look drag with the pointer
// ids and drawable pixels that Input::touches() and Input::mousePosition() give.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "MatchControlsWorld.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/ui/UiEventSystem.h"
#include "game/controls/CanvasInputFeed.h"
#include "game/controls/GameInputController.h"
#include "game/controls/JoystickController.h"

namespace {

using engine::Vector2;
using gametest::MatchControlsWorld;

// A window of 640x360 points drawn in 1280x720 pixels: each point is two pixels.
constexpr engine::SdlInputSource::Surface HighDensity{640, 360, 1280, 720};

// SDL events queued by the test, turned into input by the real translator each frame.
class QueuedSdlEvents final : public engine::InputSource {
public:
    QueuedSdlEvents() : sdl_(HighDensity) {}
    void Poll(std::int64_t, std::vector<engine::InputEvent>& out) override {
        for (const SDL_Event& e : queue_) sdl_.Translate(e, out);
        queue_.clear();
    }
    // A finger at a drawable pixel, counted from the bottom-left as the game counts.
    void Finger(Uint32 type, SDL_FingerID id, Vector2 pixel) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = pixel.x / HighDensity.drawableWidth;
        e.tfinger.y = 1.0f - pixel.y / HighDensity.drawableHeight;
        queue_.push_back(e);
    }
    // The mouse in window points, from the top-left as SDL counts.
    void MouseButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        queue_.push_back(e);
    }

private:
    engine::SdlInputSource sdl_;
    std::vector<SDL_Event> queue_;
};

const engine::Touch* TouchOf(int id) {
    for (const engine::Touch& t : engine::Input::touches())
        if (t.fingerId == id) return &t;
    return nullptr;
}

void ExpectSamePlace(const engine::UiEventSystem& ui, int id, Vector2 pixel) {
    const engine::Touch* t = TouchOf(id);
    ASSERT_NE(t, nullptr) << "no touch " << id;
    EXPECT_EQ(t->position, pixel) << "touch " << id;
    const engine::PointerEventData* p = ui.pointer(id);
    ASSERT_NE(p, nullptr) << "the canvas has no pointer " << id;
    EXPECT_EQ(p->position, pixel) << "canvas pointer " << id;
}

TEST(SdlInputPath, TwoFingersOnAHighDensityScreenAreTheSameEverywhere) {
    MatchControlsWorld w;
    ASSERT_TRUE(w.input && w.joystick);
    auto& sdl = game::CanvasInputFeed::Attach<QueuedSdlEvents>(*w.world);
    engine::UiEventSystem& ui = engine::UiEventSystem::Of(*w.world);

    // SDL's finger ids are large and arbitrary; the game numbers fingers from 0.
    const Vector2 stick{200, 200}, look{800, 450};
    sdl.Finger(SDL_FINGERDOWN, 7001, stick);
    sdl.Finger(SDL_FINGERDOWN, 9002, look);
    w.Frames(1);
    ExpectSamePlace(ui, 0, stick);
    ExpectSamePlace(ui, 1, look);
    EXPECT_EQ(ui.pointer(7001), nullptr);
    EXPECT_EQ(ui.pointer(9002), nullptr);
    // The joystick took the finger that landed on it, the look drag the other.
    EXPECT_TRUE(w.joystick->isActive);
    EXPECT_EQ(w.joystick->fingerId, 0);
    EXPECT_EQ(w.joystick->touchStartPos, stick);
    EXPECT_EQ(w.input->fingerId, 1);

    const Vector2 looked = look + Vector2{40, 0};
    sdl.Finger(SDL_FINGERMOTION, 9002, looked);
    w.Frames(1);
    ExpectSamePlace(ui, 1, looked);
    EXPECT_EQ(w.input->fingerId, 1);

    sdl.Finger(SDL_FINGERUP, 9002, looked);
    sdl.Finger(SDL_FINGERUP, 7001, stick);
    w.Frames(1);
    EXPECT_FALSE(w.joystick->isActive);
    EXPECT_EQ(w.input->fingerId, -1);
    // The next finger gets the lowest free number again.
    sdl.Finger(SDL_FINGERDOWN, 123, stick);
    w.Frames(1);
    ExpectSamePlace(ui, 0, stick);
    EXPECT_EQ(w.joystick->fingerId, 0);
}

TEST(SdlInputPath, TheMouseIsThePointerOfMinusOneInDrawablePixels) {
    MatchControlsWorld w({.phone = false});
    ASSERT_TRUE(w.input);
    w.world->GetSystem<engine::InputSystem>()->state().mouseAsTouch = true;
    auto& sdl = game::CanvasInputFeed::Attach<QueuedSdlEvents>(*w.world);
    engine::UiEventSystem& ui = engine::UiEventSystem::Of(*w.world);

    // Window point (400, 135) from the top-left is pixel (800, 450) from the bottom-left.
    sdl.MouseButton(SDL_MOUSEBUTTONDOWN, 400, 135);
    w.Frames(1);
    const Vector2 pixel{800, 450};
    EXPECT_EQ(engine::Input::mousePosition().x, pixel.x);
    EXPECT_EQ(engine::Input::mousePosition().y, pixel.y);
    const engine::PointerEventData* p = ui.pointer(-1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->position, pixel);
    EXPECT_EQ(w.input->fingerId, game::GameInputController::MouseFingerId);
    sdl.MouseButton(SDL_MOUSEBUTTONUP, 400, 135);
    w.Frames(1);
    EXPECT_EQ(w.input->fingerId, -1);
}

TEST(SdlInputPath, AHeldBackspaceRepeatsAndOtherKeysDoNot) {
    engine::SdlInputSource sdl(HighDensity);
    auto translate = [&](SDL_Keycode sym, bool repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        std::vector<engine::InputEvent> out;
        sdl.Translate(e, out);
        return out.size();
    };
    EXPECT_EQ(translate(SDLK_BACKSPACE, false), 1u);
    EXPECT_EQ(translate(SDLK_BACKSPACE, true), 1u);  // the text field deletes one more
    EXPECT_EQ(translate(SDLK_w, false), 1u);
    EXPECT_EQ(translate(SDLK_w, true), 0u);
}

}  // namespace
