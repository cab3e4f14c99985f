#include "game/sandbox/InventoryInputController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/data/ArenaScript.h"
#include "game/data/InventoryEntry.h"
#include "game/data/DataModel.h"
#include "game/sandbox/GameSavingManager.h"
#include "game/sandbox/InventoryObject.h"
#include "game/sandbox/PlayerInventaryManager.h"

namespace game {

using engine::Input;
using engine::KeyCode;

ENGINE_REGISTER(InventoryInputController) {
    t.Field("saveName", &InventoryInputController::saveName);
}

namespace {
// A category may also hold shop records (the vehicles): only entries placed as room objects count.
std::vector<std::string> SandboxItems(const InventoryCategory& c) {
    std::vector<std::string> out;
    for (const auto& r : c.items)
        if (r && r->GetComponent<InventoryEntry>()) out.push_back(r->name);
    return out;
}
}  // namespace

std::vector<InventoryCategoryType> InventoryInputController::Categories() {
    std::vector<InventoryCategoryType> out;
    const DataModel* data = DataModel::instance;
    const ArenaScript* arena = ArenaScript::instance;
    if (!data) return out;
    for (const InventoryCategory& c : data->InventoryCategories)
        if (!SandboxItems(c).empty() && (!arena || arena->IsCategoryAllowed(c.categoryType))) out.push_back(c.categoryType);
    return out;
}

std::vector<std::string> InventoryInputController::CurrentItems() const {
    std::vector<std::string> out;
    const auto cats = Categories();
    if (cats.empty() || !DataModel::instance) return out;
    const InventoryCategoryType want = cats[static_cast<std::size_t>(categoryIndex) % cats.size()];
    for (const InventoryCategory& c : DataModel::instance->InventoryCategories)
        if (c.categoryType == want) out = SandboxItems(c);
    return out;
}

void InventoryInputController::Update() {
    PlayerInventaryManager* m = inventoryManager.get();
    if (!m) return;
    if (Input::GetKeyDown(KeyCode::B)) ++categoryIndex;
    const auto items = CurrentItems();
    for (int k = 0; k < 9; ++k)
        if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + k)) && k < static_cast<int>(items.size()))
            m->CreateItem(items[static_cast<std::size_t>(k)]);
    if (Input::GetKeyDown(KeyCode::T)) {
        if (m->currentItemObject) m->DeselectCurrentItem();
        else m->SelectItemInFront();
    }
    if (Input::GetKeyDown(KeyCode::X)) m->RemoveSelectedItem();
    if (Input::GetKeyDown(KeyCode::N)) throwHeldSince_ = engine::Time::time();
    if (Input::GetKeyUp(KeyCode::N) && throwHeldSince_ >= 0) {
        m->ThrowItem(std::min(1.0f, (engine::Time::time() - throwHeldSince_) / FullThrowSeconds));
        throwHeldSince_ = -1;
    }
    if (Input::GetKey(KeyCode::PageUp)) m->UpdateDistance(1);
    if (Input::GetKey(KeyCode::PageDown)) m->UpdateDistance(-1);
    const float turn = (Input::GetKey(KeyCode::O) ? -1.0f : 0.0f) + (Input::GetKey(KeyCode::P) ? 1.0f : 0.0f);
    if (turn != 0) m->SetRotationDelta({turn * TurnPerSecond * engine::Time::deltaTime(), 0, 0});
    if (Input::GetKeyDown(KeyCode::F5)) {
        lastSavedTitle = GameSavingManager::SaveCurrentGameWithName(saveName);
        engine::Log::Info("sandbox: saved as \"", lastSavedTitle, "\"");
    }
}

}  // namespace game
