/*
 * Builds the selected character under the pivot in place of the one before. The old figure goes
 * first, so an id without a template or a failed build leaves the stage empty.
 */
#include "game/ui/MenuPlayerStage.h"

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "game/character/CharacterReads.h"
#include "game/data/DataModel.h"
#include "game/data/StorageController.h"

namespace game {

ENGINE_REGISTER(MenuPlayerStage) {
    t.Field("menuPlayerPivot", &MenuPlayerStage::menuPlayerPivot);
    t.Method("CreateMenuPlayer", &MenuPlayerStage::CreateMenuPlayer);
}

void MenuPlayerStage::CreateMenuPlayer() {
    if (engine::GameObject* old = menuPlayer_.get()) engine::DestroyImmediate(old);
    menuPlayer_ = nullptr;
    engine::Transform* pivot = menuPlayerPivot ? menuPlayerPivot.get() : transform();
    std::string id = StorageController::SelectedPlayer();
    // Without a data model the stored id is used unchecked; the template test below still applies.
    if (DataModel* data = DataModel::instance; data && !data->IsPlayerId(id)) id = data->FirstPlayerId();
    if (id.empty() || !engine::Templates::Exists(id)) {
        // Remembers the last missing id, so repeated calls warn once. An empty id equals the
        // initial value and is not logged then.
        if (missingTemplate_ != id) engine::Log::Warning("menu stage: no character template \"", id, "\"");
        missingTemplate_ = id;
        return;
    }
    // Built under an inactive holder, so nothing of the character wakes before its motor is gone.
    engine::GameObject* holder = engine::GameObject::Create("MenuPlayerHolder", pivot);
    holder->SetActive(false);
    std::string error;
    engine::GameObject* figure = engine::Templates::Instantiate(id, holder->transform(), &error);
    if (!figure) {
        engine::Log::Warning("menu stage: ", error);
        engine::DestroyImmediate(holder);
        return;
    }
    character::MakeFigure(figure);
    // Must come before the holder is destroyed, which would take its children along.
    figure->transform()->SetParent(pivot, false);
    figure->transform()->SetLocalPosition({});
    figure->transform()->SetLocalRotation(engine::Quaternion::identity());
    engine::DestroyImmediate(holder);
    menuPlayer_ = figure;
}

}  // namespace game
