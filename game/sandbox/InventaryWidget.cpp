/*
 * Builds the sandbox's item window and pools its buttons, so that changing tabs reuses them. Awake
 * seeds the pool, Start makes a tab for each category of the catalogue, and FillCategory gives
 * back the shown buttons, then takes one for each entry and wires its click. A click asks the
 * local PlayerInventaryManager for the item and raises a panel that a timed routine takes away.
 * That panel's active state is itself the lock, read through isLocked. Tabs and their objects are
 * matched by index, so their order must stay the same.
 */
#include "game/sandbox/InventaryWidget.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataModel.h"
#include "game/data/EnumText.h"
#include "game/data/InventoryEntry.h"
#include "game/data/ShopItem.h"
#include "game/localization/LocalizedLabel.h"
#include "game/match/GameController.h"
#include "game/sandbox/PlayerInventaryManager.h"
#include "game/sandbox/SandboxCatalogue.h"

namespace game {

// templateName and locked are left out here because FillCategory sets them on each fill.
ENGINE_REGISTER(InventaryItemButton) {
    t.Field("icon", &InventaryItemButton::icon);
    t.Field("nameText", &InventaryItemButton::nameText);
    t.Field("lockImg", &InventaryItemButton::lockImg);
}

ENGINE_REGISTER(InventaryWidget) {
    t.Field("window", &InventaryWidget::window);
    t.Field("callButton", &InventaryWidget::callButton);
    t.Field("loadingLockPanel", &InventaryWidget::loadingLockPanel);
    t.Field("categoriesTabsContainer", &InventaryWidget::categoriesTabsContainer);
    t.Field("categoryButtonTemplate", &InventaryWidget::categoryButtonTemplate);
    t.Field("itemsContainer", &InventaryWidget::itemsContainer);
    t.Field("itemButtonTemplate", &InventaryWidget::itemButtonTemplate);
    t.Method("Show", &InventaryWidget::Show);
    t.Method("CloseWidget", &InventaryWidget::CloseWidget);
}

namespace {
// Accepts null, so callers can pass unset references, and makes no call when the object is already
// in the wanted state.
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
const ShopItem* ShopEntryOf(const InventoryEntry* e) { return e ? e->GetComponent<ShopItem>() : nullptr; }
bool Locked(const InventoryEntry* e) { return e && SandboxCatalogue::Locked(*e); }
}  // namespace

void InventaryWidget::Awake() {
    instance = this;
    if (itemButtonTemplate) {
        // The template itself stays off and serves only as a pattern; copies are switched on when
        // they are used.
        SetOn(itemButtonTemplate.get(), false);
        engine::GameObject* first = engine::Instantiate(itemButtonTemplate.get(), itemsContainer ? itemsContainer.get() : transform());
        first->SetActive(false);
        pool_.emplace_back(first);
    }
}

void InventaryWidget::OnDestroy() {
    // Clears the pointer only while it still names this widget, so a late destroy does not wipe
    // out a successor's entry.
    if (instance.get() == this) instance = nullptr;
}

void InventaryWidget::Start() {
    SetOn(categoryButtonTemplate.get(), false);
    SetOn(loadingLockPanel.get(), false);
    // Filled even when the template or the data model is missing. tabObjects_ then stays empty,
    // which is why the loops over both lists test both sizes.
    tabs_ = SandboxCatalogue::Categories();
    const DataModel* data = DataModel::instance;
    if (categoryButtonTemplate && data)
        for (InventoryCategoryType c : tabs_) {
            engine::GameObject* tab = engine::Instantiate(categoryButtonTemplate.get(),
                                                          categoriesTabsContainer ? categoriesTabsContainer.get() : transform());
            tab->name = "Tab_" + EnumName(c);
            tab->transform()->SetLocalScale({1, 1, 1});
            tab->SetActive(true);
            // A category without a record here keeps the template's picture and label, but still
            // gets a working tab.
            for (const InventoryCategory& record : data->InventoryCategories)
                if (record.categoryType == c) {
                    if (auto* img = tab->GetComponent<engine::Image>(); img && !record.icon.empty()) img->sprite = record.icon;
                    // The window is closed yet: its children count as inactive.
                    if (auto* label = tab->GetComponentInChildren<engine::Text>(true)) {
                        std::string key = "inv_" + EnumName(c);
                        // The lower-cased name completes the label's key, so "Pets" gives
                        // "inv_pets". The unsigned parameter keeps the value within what tolower
                        // accepts.
                        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return std::tolower(ch); });
                        LocalizedLabel::SetKeyOn(label, key);
                    }
                }
            if (auto* b = tab->GetComponent<engine::Button>()) b->onClick.AddListener(this, [this, c] { FillCategory(c); });
            tabObjects_.emplace_back(tab);
        }
    // Closed first in any mode; the next line then shows the call button in the sandbox and hides
    // it elsewhere.
    CloseWidget();
    ShawAllInventoryWidgetUI(GameController::gameType() == GameMode::Sandbox);
}

// Hands out the first pooled button whose reference is still set and makes a new one when there is
// none. The object is read before erase, which invalidates the iterator. The template must be set;
// FillCategory checks that before calling.
engine::GameObject* InventaryWidget::TakeButton() {
    for (auto it = pool_.begin(); it != pool_.end(); ++it)
        if (*it) {
            engine::GameObject* o = it->get();
            pool_.erase(it);
            return o;
        }
    return engine::Instantiate(itemButtonTemplate.get(), itemsContainer ? itemsContainer.get() : transform());
}

void InventaryWidget::ReturnButtons() {
    for (auto& r : shownButtons_) {
        engine::GameObject* o = r.get();
        if (!o) continue;
        // Without this, a reused button would still ask for its former item along with the new
        // one.
        if (auto* b = o->GetComponent<engine::Button>()) b->onClick.RemoveAllListeners();
        o->SetActive(false);
        pool_.emplace_back(o);
    }
    shownButtons_.clear();
}

void InventaryWidget::FillCategory(InventoryCategoryType category) {
    if (!itemButtonTemplate) return;
    // Must come before any TakeButton, so that the old buttons are available again. Going from 12
    // items to 8 puts 12 back and takes 8, leaving the others hidden in the pool.
    ReturnButtons();
    shown_ = category;
    filled_ = true;
    // The open tab stands out.
    for (std::size_t i = 0; i < tabs_.size() && i < tabObjects_.size(); ++i)
        if (auto* img = tabObjects_[i] ? tabObjects_[i]->GetComponent<engine::Image>() : nullptr)
            img->color = tabs_[i] == category ? engine::Color{0.91f, 0.64f, 0.09f, 0.95f} : engine::Color{0.18f, 0.23f, 0.30f, 0.94f};
    for (const InventoryEntry* e : SandboxCatalogue::EntriesOf(category)) {
        engine::GameObject* o = TakeButton();
        o->transform()->SetParent(itemsContainer ? itemsContainer.get() : transform(), false);
        // Pooled buttons come back in no useful order among their siblings. Moving each to the end
        // as it is filled leaves them in the catalogue's order.
        o->transform()->SetAsLastSibling();
        o->transform()->SetLocalScale({1, 1, 1});
        o->name = "Item_" + e->templateName();
        o->SetActive(true);
        auto* item = o->GetComponent<InventaryItemButton>();
        const ShopItem* shop = ShopEntryOf(e);
        const bool locked = Locked(e);
        if (item) {
            item->templateName = e->templateName();
            item->locked = locked;
            if (item->icon) {
                // The shop's picture goes before the entry's own when it has one.
                item->icon->sprite = shop && !shop->icon.empty() ? shop->icon : e->itemIcon;
                item->icon->preserveAspect = true;
            }
            // A button of the pool may carry the last category's key: every fill sets its own.
            if (item->nameText) {
                if (!e->nameKey.empty()) LocalizedLabel::SetKeyOn(item->nameText.get(), e->nameKey);
                else item->nameText->text = e->templateName();
            }
            // Set both ways, because a pooled button may still show the lock of its former item.
            SetOn(item->lockImg.get(), locked);
        }
        // The listener keeps the bare pointer until ReturnButtons removes it, so the entry must
        // live at least that long.
        if (auto* b = o->GetComponent<engine::Button>()) b->onClick.AddListener(this, [this, e] { OnItemClick(e); });
        shownButtons_.emplace_back(o);
    }
}

std::vector<InventaryItemButton*> InventaryWidget::itemButtons() const {
    std::vector<InventaryItemButton*> out;
    for (const auto& r : shownButtons_)
        if (auto* b = r ? r->GetComponent<InventaryItemButton>() : nullptr) out.push_back(b);
    return out;
}

// Searches the open tab's buttons only: an item of another category gives null even though the
// catalogue has it.
InventaryItemButton* InventaryWidget::ButtonOf(const std::string& templateName) const {
    for (InventaryItemButton* b : itemButtons())
        if (b->templateName == templateName) return b;
    return nullptr;
}

engine::GameObject* InventaryWidget::TabOf(InventoryCategoryType c) const {
    for (std::size_t i = 0; i < tabs_.size() && i < tabObjects_.size(); ++i)
        if (tabs_[i] == c) return tabObjects_[i].get();
    return nullptr;
}

void InventaryWidget::Show() {
    if (!window) return;
    if (window->activeSelf()) {
        CloseWidget();
        return;
    }
    SetOn(window.get(), true);
    // Only the first opening fills the list; later ones show the tab that was last chosen.
    if (!filled_ && !tabs_.empty()) FillCategory(tabs_.front());
}

void InventaryWidget::CloseWidget() {
    SetOn(window.get(), false);
    // Closing also lifts the lock. A running Unlock is not stopped and later finds the panel
    // already off.
    SetOn(loadingLockPanel.get(), false);
}

void InventaryWidget::ShawInventoryCallBtn(bool show) { SetOn(callButton.get(), show); }

void InventaryWidget::ShawAllInventoryWidgetUI(bool show) {
    ShawInventoryCallBtn(show);
    // Hiding closes the window too, while showing brings back only the call button.
    if (!show) CloseWidget();
}

void InventaryWidget::OnItemClick(const InventoryEntry* entry) {
    // The catalogue is asked again instead of the button's `locked` flag, which dates from the
    // last fill.
    if (!entry || Locked(entry) || isLocked()) return;
    PlayerInventaryManager* m = PlayerInventaryManager::Local();
    if (!m) return;
    m->CreateItem(entry->templateName());
    const bool pet = entry->category == InventoryCategoryType::Pets;
    SetOn(loadingLockPanel.get(), true);
    // An earlier timer would cut the new lock short. Tap at 0 s, close and reopen the window, tap
    // again at 0.5 s: the old routine would lift the panel at 0.9 s instead of 1.4 s.
    StopRoutine(unlock_);
    unlock_ = StartRoutine(Unlock(pet ? PetLockSeconds : LockSeconds));
    // Switches off the window alone, since CloseWidget would drop the lock at once. Reopened
    // within the 3 s, the window still refuses taps.
    if (pet) SetOn(window.get(), false);
}

engine::Routine InventaryWidget::Unlock(float seconds) {
    co_await engine::Seconds(seconds);
    SetOn(loadingLockPanel.get(), false);
}

}  // namespace game
