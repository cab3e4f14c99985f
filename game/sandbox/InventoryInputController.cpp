/*
 * Turns the buttons, the turning strip and the keys into calls on one PlayerInventaryManager,
 * which does the actual work. Update looks for the local manager until it has one and then matches
 * the panel to what that manager holds; later changes come back through OnItemSelected. A held
 * distance button runs as a routine of its own, while the strip's drag is followed by finger id
 * from frame to frame.
 */
#include "game/sandbox/InventoryInputController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/controls/GameInputController.h"
#include "game/controls/LongTapButton.h"
#include "game/data/InventoryEntry.h"
#include "game/match/GameController.h"
#include "game/sandbox/GameSavingManager.h"
#include "game/sandbox/InventaryWidget.h"
#include "game/sandbox/InventoryObject.h"
#include "game/sandbox/PlayerInventaryManager.h"
#include "game/sandbox/SandboxCatalogue.h"

namespace game {

using engine::Input;
using engine::KeyCode;

ENGINE_REGISTER(InventoryInputController) {
    t.Field("saveName", &InventoryInputController::saveName);
    t.Field("selectItemBtn", &InventoryInputController::selectItemBtn);
    t.Field("deselectItemBtn", &InventoryInputController::deselectItemBtn);
    t.Field("removeItemBtn", &InventoryInputController::removeItemBtn);
    t.Field("plusMinusButtonsPanel", &InventoryInputController::plusMinusButtonsPanel);
    t.Field("rotationPanel", &InventoryInputController::rotationPanel);
    t.Field("throwBtn", &InventoryInputController::throwBtn);
    t.Field("controls", &InventoryInputController::controls);
    t.Method("SelectBtnClick", &InventoryInputController::SelectBtnClick);
    t.Method("DeselectBtnClick", &InventoryInputController::DeselectBtnClick);
    t.Method("PlusBtnDown", &InventoryInputController::PlusBtnDown);
    t.Method("PlusBtnUp", &InventoryInputController::PlusBtnUp);
    t.Method("MinusBtnDown", &InventoryInputController::MinusBtnDown);
    t.Method("MinusBtnUp", &InventoryInputController::MinusBtnUp);
    t.Method("RemoveSelectedItemBtnClick", &InventoryInputController::RemoveSelectedItemBtnClick);
    t.Method("RotationAreaDown", &InventoryInputController::RotationAreaDown);
    t.Method("RotationAreaUp", &InventoryInputController::RotationAreaUp);
}

namespace {
void SetOn(engine::GameObject* o, bool on) {
    // Null is accepted, and an object already in the wanted state is left untouched.
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

namespace {
// The keys reach what the catalogue's buttons would make: a shop item not bought is locked.
std::vector<std::string> UnlockedOf(InventoryCategoryType c) {
    std::vector<std::string> out;
    for (const InventoryEntry* e : SandboxCatalogue::EntriesOf(c))
        if (!SandboxCatalogue::Locked(*e)) out.push_back(e->templateName());
    return out;
}
}  // namespace

std::vector<InventoryCategoryType> InventoryInputController::Categories() {
    std::vector<InventoryCategoryType> out;
    // A category whose items are all locked is left out, so stepping through them never lands on
    // an empty list.
    for (InventoryCategoryType c : SandboxCatalogue::Categories())
        if (!UnlockedOf(c).empty()) out.push_back(c);
    return out;
}

std::vector<std::string> InventoryInputController::CurrentItems() const {
    const auto cats = Categories();
    // Also keeps the modulo below from dividing by zero.
    if (cats.empty()) return {};
    // categoryIndex is incremented without a limit and wrapped here: with 3 categories, index 4
    // gives cats[1].
    return UnlockedOf(cats[static_cast<std::size_t>(categoryIndex) % cats.size()]);
}

bool InventoryInputController::inSandbox() const { return GameController::gameType() == GameMode::Sandbox; }

void InventoryInputController::Awake() { instance = this; }

void InventoryInputController::OnDestroy() {
    // Clears the pointer only while it is still ours, so a panel that registered later stays
    // reachable.
    if (instance.get() == this) instance = nullptr;
}

void InventoryInputController::Start() {
    if (LongTapButton* b = throwBtn.get())
        b->OnLongTapUpIncomplete.AddListener(this, [this](float k) { OnThrowBtn(k); });
    SetOn(controls.get(), inSandbox());
    // Starts in the empty-handed layout; Update corrects it once the manager is found.
    OnItemSelected(false);
}

// ---- the controls ----

void InventoryInputController::SelectBtnClick() {
    if (PlayerInventaryManager* m = inventoryManager.get()) m->SelectItemInFront();
}

void InventoryInputController::DeselectBtnClick() {
    if (PlayerInventaryManager* m = inventoryManager.get()) m->DeselectCurrentItem();
    // Set here as well, because DeselectCurrentItem returns without telling the panel when nothing
    // is held.
    ShowSelectBtn(true);
    ShowDeselectBtn(false);
}

// Loops until its handle is stopped; the first step comes on the frame after the press.
engine::Routine InventoryInputController::HoldDistance(int sign) {
    for (;;) {
        co_await engine::NextFrame();
        if (PlayerInventaryManager* m = inventoryManager.get()) m->UpdateDistance(sign);
    }
}

void InventoryInputController::PlusBtnDown() {
    // Both distance buttons share one handle, so the old routine is stopped first; otherwise two
    // would call UpdateDistance at once and only the newer could still be stopped.
    StopRoutine(distance_);
    distance_ = StartRoutine(HoldDistance(1));
}
void InventoryInputController::MinusBtnDown() {
    StopRoutine(distance_);
    distance_ = StartRoutine(HoldDistance(-1));
}
void InventoryInputController::PlusBtnUp() { StopRoutine(distance_), distance_ = {}; }
void InventoryInputController::MinusBtnUp() { StopRoutine(distance_), distance_ = {}; }

void InventoryInputController::RemoveSelectedItemBtnClick() {
    if (PlayerInventaryManager* m = inventoryManager.get()) m->RemoveSelectedItem();
}

// A finger no longer among the touches yields the last known position, so the drag sees no
// movement instead of a jump. On mobile, id 1 is looked up as a real touch although it equals
// MouseFingerId.
engine::Vector3 InventoryInputController::PointerOf(int finger) const {
    if (finger == MouseFingerId && !GameController::isMobile.get()) return Input::mousePosition();
    for (const engine::Touch& t : Input::touches())
        if (t.fingerId == finger) return {t.position.x, t.position.y, 0};
    return curTouchPos;
}

void InventoryInputController::RotationAreaDown() {
    if (GameController::isMobile.get()) {
        // The touch that has just begun is the one on the strip.
        fingerID = -1;
        for (const engine::Touch& t : Input::touches())
            if (t.phase == engine::TouchPhase::Began) fingerID = t.fingerId;
        // When no touch is in its Began phase, the last one listed is taken. Without any touch the
        // id stays -1 and Update ignores the drag.
        if (fingerID < 0 && Input::touchCount() > 0) fingerID = Input::touches().back().fingerId;
    } else {
        fingerID = MouseFingerId;
    }
    // Setting both positions makes the first drag frame measure from the press point, not from
    // where an earlier drag ended.
    curTouchPos = prevTouchPos = PointerOf(fingerID);
}

void InventoryInputController::RotationAreaUp() {
    fingerID = -1;
    prevTouchPos = curTouchPos;
}

void InventoryInputController::OnThrowBtn(float strengthK) {
    engine::Log::Info("throw ", strengthK);
    if (PlayerInventaryManager* m = inventoryManager.get()) m->ThrowItem(strengthK);
}

// ---- what the manager tells ----

void InventoryInputController::ShowSelectBtn(bool show) { SetOn(selectItemBtn.get(), show); }
void InventoryInputController::ShowDeselectBtn(bool show) { SetOn(deselectItemBtn.get(), show); }
void InventoryInputController::ShowRemoveItemButton(bool show) {
    SetOn(removeItemBtn.get(), show);
    // Tested here because gameObject() is called on the button before SetOn could check for null.
    if (throwBtn) SetOn(throwBtn->gameObject(), show);
}
void InventoryInputController::ShowRotationPanel(bool show) { SetOn(rotationPanel.get(), show); }

void InventoryInputController::OnItemSelected(bool selected) {
    ShowSelectBtn(!selected);
    ShowDeselectBtn(selected);
    ShowRotationPanel(selected);
    ShowRemoveItemButton(selected);
    if (!selected) {
        // Drops a drag or a distance hold still under way, so neither carries over to the next
        // item. PlusBtnUp ends a hold started by either button.
        fingerID = -1;
        PlusBtnUp();
    }
}

void InventoryInputController::Update() {
    if (!inSandbox()) return;
    if (!inventoryManager) {
        inventoryManager = PlayerInventaryManager::Local();
        if (!inventoryManager) return;
        // The manager may already be holding something when it is found.
        OnItemSelected(static_cast<bool>(inventoryManager->currentItemObject));
    }
    PlayerInventaryManager* m = inventoryManager.get();
    // The turning drag: the finger's (or the mouse's) way since the last frame.
    if (rotationPanel && rotationPanel->activeInHierarchy() && fingerID >= 0) {
        prevTouchPos = curTouchPos;
        curTouchPos = PointerOf(fingerID);
        rotationMouseDelta = curTouchPos - prevTouchPos;
        // SetRotationDelta reads only x, so a purely vertical move is skipped.
        if (rotationMouseDelta.x != 0) m->SetRotationDelta(rotationMouseDelta);
    }
    // The keys type into an open field instead (the save panel's name).
    if (GameInputController::TextKeyboardOpen()) return;
    if (Input::GetKeyDown(KeyCode::I))
        if (InventaryWidget* w = InventaryWidget::instance) w->Show();
    if (Input::GetKeyDown(KeyCode::B)) ++categoryIndex;
    // Read after the B key, so a digit pressed in the same frame picks from the new category.
    const auto items = CurrentItems();
    // Relies on Alpha1 to Alpha9 being consecutive codes: key 1 gives index 0 and key 9 gives
    // index 8. Digits past the end of the list do nothing.
    for (int k = 0; k < 9; ++k)
        if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + k)) && k < static_cast<int>(items.size()))
            m->CreateItem(items[static_cast<std::size_t>(k)]);
    if (Input::GetKeyDown(KeyCode::T)) {
        if (m->currentItemObject) m->DeselectCurrentItem();
        else m->SelectItemInFront();
    }
    if (Input::GetKeyDown(KeyCode::X)) m->RemoveSelectedItem();
    if (Input::GetKeyDown(KeyCode::N)) throwHeldSince_ = engine::Time::time();
    // A negative start time means no throw is being timed, so a release whose press was not seen
    // here is ignored.
    if (Input::GetKeyUp(KeyCode::N) && throwHeldSince_ >= 0) {
        // Half a second held gives 0.5, and one second or more gives 1. The manager raises very
        // short holds to its own minimum.
        m->ThrowItem(std::min(1.0f, (engine::Time::time() - throwHeldSince_) / FullThrowSeconds));
        throwHeldSince_ = -1;
    }
    if (Input::GetKey(KeyCode::PageUp)) m->UpdateDistance(1);
    if (Input::GetKey(KeyCode::PageDown)) m->UpdateDistance(-1);
    // Holding both keys cancels out to 0.
    const float turn = (Input::GetKey(KeyCode::O) ? -1.0f : 0.0f) + (Input::GetKey(KeyCode::P) ? 1.0f : 0.0f);
    // Scaled by the frame time so the turning speed does not depend on the frame rate: a frame of
    // 0.02 s gives 240 * 0.02 = 4.8 units.
    if (turn != 0) m->SetRotationDelta({turn * TurnPerSecond * engine::Time::deltaTime(), 0, 0});
    if (Input::GetKeyDown(KeyCode::F5)) {
        lastSavedTitle = GameSavingManager::SaveCurrentGameWithName(saveName);
        engine::Log::Info("sandbox: saved as \"", lastSavedTitle, "\"");
    }
}

}  // namespace game
