// The sandbox's item catalogue on the match screen: a call button, and a window with a tab for
// each category the map allows and a button with its picture for each item of the tab. A tap
// on an item asks for it in front of our character; a locked (not bought) one does nothing.
// Choosing a pet closes the window; the loading lock covers it meanwhile (0.9 s, a pet 3 s).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class InventoryEntry;

// One item of the list: its picture, its name and the lock of a shop item not bought.
class InventaryItemButton : public engine::Behaviour {
    ENGINE_COMPONENT(InventaryItemButton, engine::Behaviour)

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::GameObject> lockImg;
    std::string templateName;
    bool locked = false;
};

class InventaryWidget : public engine::Behaviour {
    ENGINE_COMPONENT(InventaryWidget, engine::Behaviour)

    static inline engine::WorldLocal<InventaryWidget*> instance{nullptr};
    static constexpr float LockSeconds = 0.9f;
    static constexpr float PetLockSeconds = 3.0f;

    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::GameObject> callButton;
    engine::Ref<engine::GameObject> loadingLockPanel;
    engine::Ref<engine::Transform> categoriesTabsContainer;
    engine::Ref<engine::GameObject> categoryButtonTemplate;
    engine::Ref<engine::Transform> itemsContainer;
    engine::Ref<engine::GameObject> itemButtonTemplate;

    // What is listed now: the tabs' categories and the items of the open one.
    const std::vector<InventoryCategoryType>& tabs() const { return tabs_; }
    InventoryCategoryType shownCategory() const { return shown_; }
    std::vector<InventaryItemButton*> itemButtons() const;
    engine::GameObject* TabOf(InventoryCategoryType c) const;
    InventaryItemButton* ButtonOf(const std::string& templateName) const;
    bool isOpen() const { return window && window->activeInHierarchy(); }
    bool isLocked() const { return loadingLockPanel && loadingLockPanel->activeSelf(); }

    // When created: the instance and the pool's first button.
    void Awake() override;
    // Before the first frame: the tabs, the window closed; nothing of it outside the sandbox.
    void Start() override;
    void OnDestroy() override;

    // The call button: opens the window (the first tab's items the first time) or closes it.
    void Show();
    void CloseWidget();
    void ShawInventoryCallBtn(bool show);
    void ShawAllInventoryWidgetUI(bool show);
    void FillCategory(InventoryCategoryType category);
    void OnItemClick(const InventoryEntry* entry);

private:
    engine::Routine Unlock(float seconds);
    engine::GameObject* TakeButton();
    void ReturnButtons();

    std::vector<InventoryCategoryType> tabs_;
    std::vector<engine::Ref<engine::GameObject>> tabObjects_;
    std::vector<engine::Ref<engine::GameObject>> shownButtons_;
    std::vector<engine::Ref<engine::GameObject>> pool_;
    InventoryCategoryType shown_ = InventoryCategoryType::Props;
    bool filled_ = false;
    engine::RoutineHandle unlock_;
};

}  // namespace game
