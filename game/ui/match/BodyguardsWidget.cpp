/*
 * Lets the player pick one of the bodyguards he owns and shows which one is with him. Start builds
 * a button for each bought guard, OnClickMe opens or closes the list, and a press on a row goes to
 * CallGuard. The guard itself belongs to the player's CharacterMotor; this widget only remembers
 * in hadGuard_ that one was called, and Update compares that with the motor to notice when the
 * guard is gone. ids_ holds the guards that can be called and decides whether the call button is
 * offered.
 */
#include "game/ui/match/BodyguardsWidget.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterMotor.h"
#include "game/data/DataModel.h"
#include "game/data/ShopItem.h"
#include "game/match/GameController.h"

namespace game {

ENGINE_REGISTER(BodyguardsWidget) {
    t.Field("callButton", &BodyguardsWidget::callButton);
    t.Field("scroll", &BodyguardsWidget::scroll);
    t.Field("currentBodyguardIcon", &BodyguardsWidget::currentBodyguardIcon);
    t.Field("scrollContent", &BodyguardsWidget::scrollContent);
    t.Field("bodyguardButtonTemplate", &BodyguardsWidget::bodyguardButtonTemplate);
    t.Method("OnClickMe", &BodyguardsWidget::OnClickMe);
    t.Method("CloseWidget", &BodyguardsWidget::CloseWidget);
    t.Method("DestroyCurrentBodyguard", &BodyguardsWidget::DestroyCurrentBodyguard);
}

void BodyguardsWidget::Awake() { instance = this; }

void BodyguardsWidget::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

// Looked up on each use and not kept, since there may be no game controller or player at that
// moment; callers have to handle null.
CharacterMotor* BodyguardsWidget::OurPlayer() const {
    GameController* gc = GameController::instance;
    return gc ? gc->OurPlayer.get() : nullptr;
}

void BodyguardsWidget::Start() {
    if (scroll) scroll->SetActive(false);
    if (currentBodyguardIcon) currentBodyguardIcon->SetActive(false);
    // The template is only a pattern for the rows. It is switched off here, and each copy is
    // switched on again below.
    if (bodyguardButtonTemplate) bodyguardButtonTemplate->SetActive(false);
    DataModel* data = DataModel::instance;
    engine::GameObject* tpl = bodyguardButtonTemplate.get();
    if (data && tpl)
        for (auto& entry : data->Bodyguards) {
            ShopItem* item = entry ? entry->GetComponent<ShopItem>() : nullptr;
            // Skips empty entries, entries without a ShopItem and guards not bought yet.
            if (!item || !item->IsBought()) continue;
            engine::GameObject* o = engine::Instantiate(tpl, scrollContent ? scrollContent.get() : transform());
            o->name = "Guard_" + item->id;
            o->transform()->SetLocalScale({1, 1, 1});
            o->SetActive(true);
            if (auto* img = o->GetComponent<engine::Image>(); img && !item->icon.empty()) img->sprite = item->icon;
            if (auto* t = o->GetComponentInChildren<engine::Text>()) t->text = item->id;
            auto* b = o->GetComponent<engine::Button>();
            // A row without a Button cannot be pressed, so its guard is not added to ids_ and does
            // not count as callable.
            if (!b) continue;
            const std::string id = item->id;
            // The id is captured by value, because the listener runs long after this loop's
            // variables are gone.
            b->onClick.AddListener(this, [this, id] { CallGuard(id); });
            buttons.emplace_back(b);
            ids_.push_back(id);
        }
    // Ours: with no guard owned there is nothing to call.
    if (callButton) callButton->SetActive(!ids_.empty());
}

void BodyguardsWidget::OnClickMe() {
    if (!scroll) return;
    // A second click closes the list. This comes before the guard check, so an open list can be
    // closed in any case.
    if (scroll->activeSelf()) {
        scroll->SetActive(false);
        return;
    }
    CharacterMotor* me = OurPlayer();
    if (engine::GameObject* guard = me ? me->MyBodyguard() : nullptr) {
        engine::Log::Info("You already have a boduguard ", guard->name);
        return;
    }
    scroll->SetActive(true);
}

void BodyguardsWidget::CallGuard(const std::string& guardId) {
    // Closed first, so the list goes away whether or not the call succeeds.
    if (scroll) scroll->SetActive(false);
    CharacterMotor* me = OurPlayer();
    if (!me || !me->IsAlive()) return;
    me->CallBodyguard(guardId);
    // The motor decides whether a guard really came. Without one the widget stays in its state
    // before the call, and the call button is left as it was.
    if (!me->MyBodyguard()) return;
    hadGuard_ = true;
    if (currentBodyguardIcon) {
        currentBodyguardIcon->SetActive(true);
        if (auto* t = currentBodyguardIcon->GetComponentInChildren<engine::Text>()) t->text = guardId;
        DataModel* data = DataModel::instance;
        engine::GameObject* entry = data ? data->GetGuardByShopId(guardId) : nullptr;
        ShopItem* item = entry ? entry->GetComponent<ShopItem>() : nullptr;
        // The picture is looked for on the icon's first child only; with no child, no Image there
        // or no shop item, the old picture stays.
        engine::Transform* picture = currentBodyguardIcon->transform()->childCount() > 0 ? currentBodyguardIcon->transform()->GetChild(0) : nullptr;
        if (auto* img = picture ? picture->GetComponent<engine::Image>() : nullptr; img && item) img->sprite = item->icon;
    }
    if (callButton) callButton->SetActive(false);
}

void BodyguardsWidget::CloseWidget() {
    if (scroll) scroll->SetActive(false);
    if (callButton) callButton->SetActive(!ids_.empty());
}

// Dismisses the guard at the player's wish. Clearing hadGuard_ here means that Update has nothing
// left to notice, and the icon and button are reset at once.
void BodyguardsWidget::DestroyCurrentBodyguard() {
    engine::Log::Info("DestroyCurrentBodyguard");
    if (CharacterMotor* me = OurPlayer()) me->DestroyCurrentBodyguard();
    hadGuard_ = false;
    if (currentBodyguardIcon) currentBodyguardIcon->SetActive(false);
    if (scroll) scroll->SetActive(false);
    if (callButton) callButton->SetActive(!ids_.empty());
}

void BodyguardsWidget::Update() {
    // Nothing is polled until a call has succeeded. After that, a missing player counts the same
    // as a missing guard.
    if (!hadGuard_) return;
    CharacterMotor* me = OurPlayer();
    if (me && me->MyBodyguard()) return;
    // Killed and removed: the button comes back for the next call.
    hadGuard_ = false;
    if (currentBodyguardIcon) currentBodyguardIcon->SetActive(false);
    if (callButton) callButton->SetActive(!ids_.empty());
}

}  // namespace game
