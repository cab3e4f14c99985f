// A button that measures how long it is held: the progress shows on a radial image or a
// slider among its children, completion raises OnLongTapComplete, and every release raises
// OnLongTapUpIncomplete with the progress reached.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace game {

class ILongBtnTapUIUpdater;

class LongTapButton : public engine::Selectable {
    ENGINE_COMPONENT(LongTapButton, engine::Selectable)

    engine::UiEventFloat OnLongTapUpIncomplete;
    // Found among the children before the first frame, or set by code.
    void SetProgressListener(ILongBtnTapUIUpdater* listener, engine::Component* owner);
    engine::UiEvent OnLongTapComplete;
    engine::Event<> TouchDown;
    engine::Event<float> TouchUp;  // the hold time divided by PeriodTime
    float holdTime = 0;
    float PeriodTime = 1.8f;
    float progress = 0;

    // Before the first frame: the progress display among the children.
    void Start() override;
    // When destroyed: code listeners of OnLongTapUpIncomplete are dropped.
    void OnDestroy() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    void OnTouchDown();
    void OnTouchUp();

private:
    engine::Routine Progress();
    void ShowProgress(float value);
    ILongBtnTapUIUpdater* progressListener = nullptr;
    engine::Ref<engine::Component> progressOwner_;  // the listener's component, read null once destroyed
    engine::RoutineHandle touchCRT;
};

}  // namespace game
