// Presses, drags and releases for tests and bots, sent through the same input door as a
// real touch screen, so they take the same path through raycasts and handlers.
#pragma once
#include "engine/ui/PointerInput.h"

namespace engine {

class RectTransform;

class ScriptedPointer {
public:
    explicit ScriptedPointer(IUiInputSink& sink, int pointerId = 0) : sink_(sink), id_(pointerId) {}

    void Down(Vector2 p) { Send(p, PointerPhase::Down); }
    void MoveTo(Vector2 p) { Send(p, PointerPhase::Move); }
    void Up(Vector2 p) { Send(p, PointerPhase::Up); }
    void Cancel(Vector2 p) { Send(p, PointerPhase::Cancel); }
    // Down and up at one point.
    void Click(Vector2 p) {
        Down(p);
        Up(p);
    }
    // Down at `from`, `steps` moves to `to`, up at `to`.
    void Drag(Vector2 from, Vector2 to, int steps = 5);

    // The centre of a laid-out element on the screen.
    static Vector2 CenterOf(const RectTransform* rect);

private:
    void Send(Vector2 p, PointerPhase phase) { sink_.SubmitPointer({id_, p, phase}); }
    IUiInputSink& sink_;
    int id_;
};

}  // namespace engine
