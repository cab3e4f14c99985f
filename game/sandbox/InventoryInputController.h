// The sandbox's editing panel on the match screen and its desktop keys, for the local player's
// manager. On screen (touch, or the mouse once it is free): take the item in front, let it go,
// throw it (the longer held, the harder), remove it, push it away or pull it nearer while held,
// and turn it by dragging over the turning strip. Keys: the catalogue's categories (B steps
// through those the map allows, I opens the catalogue window), the digits place the category's
// items, T takes or lets go, X removes, N throws (hold), page up / down push and pull, O and P
// turn, F5 saves the arrangement. Outside the sandbox it shows nothing and hears no key.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"

namespace game {

class LongTapButton;
class PlayerInventaryManager;

class InventoryInputController : public engine::Behaviour {
    ENGINE_COMPONENT(InventoryInputController, engine::Behaviour)

    static inline engine::WorldLocal<InventoryInputController*> instance{nullptr};
    static constexpr float FullThrowSeconds = 1.0f;
    static constexpr float TurnPerSecond = 240.0f;  // drag units a held key stands for
    static constexpr int MouseFingerId = 1;

    engine::Ref<engine::GameObject> selectItemBtn, deselectItemBtn, removeItemBtn, plusMinusButtonsPanel, rotationPanel;
    engine::Ref<LongTapButton> throwBtn;
    // The panel's controls, shown only in the sandbox.
    engine::Ref<engine::GameObject> controls;
    engine::Ref<PlayerInventaryManager> inventoryManager;
    engine::Vector3 rotationMouseDelta;
    int fingerID = -1;  // the finger turning the item, MouseFingerId for the mouse on a desktop
    engine::Vector3 prevTouchPos, curTouchPos;
    std::string saveName = "quick";
    int categoryIndex = 0;
    std::string lastSavedTitle;

    // The categories the map allows that have items, in catalogue order.
    static std::vector<InventoryCategoryType> Categories();
    // The items of the current category, in catalogue order.
    std::vector<std::string> CurrentItems() const;

    // ---- bound to the controls ----
    void SelectBtnClick();
    void DeselectBtnClick();
    void PlusBtnDown();
    void PlusBtnUp();
    void MinusBtnDown();
    void MinusBtnUp();
    void RemoveSelectedItemBtnClick();
    void RotationAreaDown();
    void RotationAreaUp();
    void OnThrowBtn(float strengthK);

    // ---- told by the manager ----
    void ShowSelectBtn(bool show);
    void ShowDeselectBtn(bool show);
    // The remove and throw buttons together.
    void ShowRemoveItemButton(bool show);
    void ShowRotationPanel(bool show);
    // Does nothing: the distance buttons keep what the screen gives them.
    void ShowDistanceButtons(bool) {}
    void OnItemSelected(bool selected);

    void Awake() override;
    // Before the first frame: the throw button bound, the deselect button hidden, the panel
    // shown only in the sandbox.
    void Start() override;
    void OnDestroy() override;
    // Each frame: the keys, the turning drag, and the manager of our character once it exists.
    void Update() override;

private:
    engine::Routine HoldDistance(int sign);
    engine::Vector3 PointerOf(int finger) const;
    bool inSandbox() const;
    engine::RoutineHandle distance_;
    float throwHeldSince_ = -1;
};

}  // namespace game
