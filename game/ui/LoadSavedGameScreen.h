// The saved games of the profile: a row per title (the row loads it, its second child deletes
// it). Loading starts a sandbox room named after the title on the saved map, where our
// client, the room's master, makes the saved items again.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/ui/BaseScreen.h"

namespace engine {
class Transform;
}

namespace game {

class LoadSavedGameScreen : public BaseScreen {
    ENGINE_COMPONENT(LoadSavedGameScreen, BaseScreen)

    // One row: child 0 the title, child 1 the delete button, the row itself the load button.
    engine::Ref<engine::GameObject> rowTemplate;
    engine::Ref<engine::Transform> container;
    engine::Ref<engine::GameObject> emptyLabel;
    std::vector<engine::Ref<engine::GameObject>> rows;

    // The row of that title, if listed.
    engine::GameObject* RowOf(const std::string& title) const;
    const std::vector<std::string>& titles() const { return titles_; }
    // Why the last load did not start; empty when it did.
    const std::string& lastError() const { return lastError_; }

    void Start() override;
    void OnDestroy() override;
    void OnShow() override;
    void BuildList();
    void Delete(const std::string& title);
    void Load(const std::string& title);

private:
    std::vector<std::string> titles_;
    std::string lastError_;
    bool waiting_ = false;
};

}  // namespace game
