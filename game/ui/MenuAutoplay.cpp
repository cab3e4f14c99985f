/*
 * Turns a plan into a queue of small steps and plays it from the end of the frame, at most one
 * step a frame. Each step looks its screen and button up afresh and returns false while something
 * is missing, covered or still changing, so waiting is simply being called again. A step that
 * returns true hands over to the next one; a step can also end the plan early by moving step_ to
 * the end. Clicks and typing are only queued here, so their effect is checked in a later frame.
 */
#include "game/ui/MenuAutoplay.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UiEventSystem.h"
#include "game/net/MultiplayerController.h"
#include "game/ui/AvaibleRoomRowItem.h"
#include "game/ui/EnterPasswordPanel.h"
#include "game/ui/GameConnectionScreen.h"
#include "game/ui/GameModeSelectionMenu.h"
#include "game/ui/GameTypeSelectScreen.h"
#include "game/ui/LoadSavedGameScreen.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/MapItemButton.h"
#include "game/ui/ScreenManager.h"
#include "game/data/ShopItem.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopItemButton.h"
#include "game/ui/ShopScreen.h"
#include "engine/core/Time.h"
#include "game/shop/HouseAds.h"
#include "game/shop/VideoAdsController.h"
#include "game/ui/FreeMoneyScreen.h"

namespace game {

namespace {
// The world is checked before the instance is read, so outside a world this is null and the
// helpers below give null too.
ScreenManager* Manager() { return engine::World::Current() ? ScreenManager::instance.get() : nullptr; }
template <class S>
S* Showing(BaseScreen* screen) {
    // The screen counts only when it has the right type, is active and is the manager's current
    // one. One that merely exists in the scene gives null, which makes the steps wait for it.
    ScreenManager* m = Manager();
    auto* s = dynamic_cast<S*>(screen);
    return m && s && s->isActive && m->currentScreen.get() == screen ? s : nullptr;
}
MainMenuScreen* Menu() {
    ScreenManager* m = Manager();
    return m ? Showing<MainMenuScreen>(m->mainMenuScreen.get()) : nullptr;
}
GameTypeSelectScreen* GameType() {
    ScreenManager* m = Manager();
    return m ? Showing<GameTypeSelectScreen>(m->gameTypeSelectScreen.get()) : nullptr;
}
GameConnectionScreen* Browser() {
    ScreenManager* m = Manager();
    return m ? Showing<GameConnectionScreen>(m->gameConnectionScreen.get()) : nullptr;
}
LoadSavedGameScreen* SavedGames() {
    ScreenManager* m = Manager();
    return m ? Showing<LoadSavedGameScreen>(m->loadSavedGameScreen.get()) : nullptr;
}
ShopScreen* Shop() {
    ScreenManager* m = Manager();
    return m ? Showing<ShopScreen>(m->shopScreen.get()) : nullptr;
}
FreeMoneyScreen* FreeCoins() {
    ScreenManager* m = Manager();
    return m ? Showing<FreeMoneyScreen>(m->freeMoneyScreen.get()) : nullptr;
}
// Null when the current ad network is of another type; the steps that need a house ad then keep
// waiting.
HouseAds* HouseAd() { return dynamic_cast<HouseAds*>(engine::AdsNetwork::current.get().get()); }
constexpr double CloseVideoAfterSeconds = 2.0;
engine::Button* ButtonOn(engine::Component* c) { return c ? c->GetComponent<engine::Button>() : nullptr; }
}  // namespace

// Matches the whole word, case included; any other text, the empty one too, gives nullopt.
std::optional<AutoplayButton> MenuAutoplay::Parse(const std::string& text) {
    if (text == "offline") return AutoplayButton::Offline;
    if (text == "teamfight") return AutoplayButton::TeamFight;
    if (text == "browser") return AutoplayButton::Browser;
    if (text == "create") return AutoplayButton::Create;
    if (text == "join") return AutoplayButton::Join;
    if (text == "shop") return AutoplayButton::Shop;
    if (text == "freecoins") return AutoplayButton::FreeCoins;
    return std::nullopt;
}

// Only builds the queue; nothing is pressed until OnDraw runs. The steps capture this and read
// plan_ when they run, so the object must stay at its address for as long as they are kept.
MenuAutoplay::MenuAutoplay(AutoplayPlan plan) : plan_(std::move(plan)) {
    switch (plan_.what) {
    case AutoplayButton::TeamFight:
        steps_.push_back([this] { return Menu() && Press(Menu()->teamFightButton.get()); });
        break;
    case AutoplayButton::Offline:
        // The shopping steps with stay false end back on the main menu, which the offline press
        // after them needs.
        if (!plan_.buy.empty()) AddShopping(false);
        steps_.push_back([this] { return Menu() && Press(Menu()->offlineButton.get()); });
        AddModeAndMap();
        steps_.push_back([this] { return GameType() && Press(GameType()->createButton.get()); });
        if (plan_.shopAfterMatch) {
            // OnDraw sets leftMenu_ in a frame without a ScreenManager and runs no step in such a
            // frame. After a match this step can therefore pass at the earliest when a manager is
            // there again.
            steps_.push_back([this] { return leftMenu_; });
            steps_.push_back([this] {
                engine::Transform* t = Menu() ? Menu()->transform()->Find("ShopButton") : nullptr;
                return t && Press(t->gameObject()->GetComponent<engine::Button>());
            });
        }
        break;
    case AutoplayButton::FreeCoins:
        AddShopping(true);
        AddFreeCoins();
        break;
    case AutoplayButton::Shop:
        AddShopping(true);
        break;
    case AutoplayButton::Browser:
        steps_.push_back([this] { return Menu() && Press(Menu()->roomsButton.get()); });
        break;
    case AutoplayButton::Create:
        steps_.push_back([this] { return Menu() && Press(Menu()->roomsButton.get()); });
        steps_.push_back([this] {
            GameConnectionScreen* b = Browser();
            return b && !b->busy() && Press(b->createNewGameButton.get());
        });
        AddModeAndMap();
        if (plan_.size)
            steps_.push_back([this] {
                GameTypeSelectScreen* s = GameType();
                if (!s) return false;
                // With maxPlayersCount 8, a wanted 12 becomes 8 and a wanted 0 becomes 1. From a
                // playersCount of 4 the way to 8 is four presses of plus, each decided on the
                // count then shown.
                const int want = std::clamp(*plan_.size, 1, s->maxPlayersCount);
                // Warned about only when the count has arrived, in the same call that finishes the
                // step, so the line is logged once and not once per press.
                if (want != *plan_.size && s->playersCount == want)
                    engine::Log::Warning("autoplay: the screen offers rooms of 1 to ", s->maxPlayersCount, ", not ",
                                         *plan_.size, "; making one of ", want);
                if (s->playersCount == want) return true;
                Press(s->playersCount < want ? s->plusButton.get() : s->minusButton.get());
                return false;  // looked at again once the press is handled
            });
        if (!plan_.title.empty())
            AddTyping([] { return GameType() ? GameType()->gameTitleInput.get() : nullptr; }, plan_.title);
        if (!plan_.password.empty())
            AddTyping([] { return GameType() ? GameType()->passwordInput.get() : nullptr; }, plan_.password);
        steps_.push_back([this] { return GameType() && Press(GameType()->createButton.get()); });
        break;
    case AutoplayButton::LoadGame:
        steps_.push_back([this] { return Menu() && Press(Menu()->roomsButton.get()); });
        steps_.push_back([this] {
            GameConnectionScreen* b = Browser();
            engine::Transform* saved = b && !b->busy() ? b->transform()->Find("SavedGamesButton") : nullptr;
            return saved && Press(saved->gameObject()->GetComponent<engine::Button>());
        });
        steps_.push_back([this] {
            LoadSavedGameScreen* s = SavedGames();
            if (!s) return false;
            // The listing is looked up once the screen shows: a row that is found is pressed until
            // the press goes in, while a missing one gives up at once.
            if (engine::GameObject* row = s->RowOf(plan_.room)) return Press(row->GetComponent<engine::Button>());
            engine::Log::Warning("autoplay: no saved game \"", plan_.room, "\" is listed");
            // Moving step_ to the end drops whatever is left of the plan. pressed() is true from
            // then on, so it tells that no step is left, not that each one did its work.
            step_ = steps_.size();
            return false;
        });
        break;
    case AutoplayButton::Join:
        steps_.push_back([this] { return Menu() && Press(Menu()->roomsButton.get()); });
        steps_.push_back([this] {
            GameConnectionScreen* b = Browser();
            // While the browser is busy neither a row nor the page button is pressed; the step
            // just comes round again.
            if (!b || b->busy()) return false;
            if (AvaibleRoomRowItem* row = b->RowOf(plan_.room)) return Press(ButtonOn(row));
            if (b->PageCount() > 1) Press(b->nextPageButton.get());  // it may stand on another page
            return false;
        });
        // The window opens in the frame the row's press is handled: a frame later it is there or not.
        steps_.push_back([seen = false]() mutable { return std::exchange(seen, true); });
        // With the row pressed in frame N, the click is handled in N+1, the wait before this
        // returns false in N+1 and true in N+2, and the window is looked for in N+3. This is
        // decided once: either the typing steps follow or the plan ends.
        steps_.push_back([this] {
            GameConnectionScreen* b = Browser();
            EnterPasswordPanel* panel = b ? b->roomPasswordWindow.get() : nullptr;
            if (!panel || !panel->IsShown()) {
                step_ = steps_.size();  // an open room: joined by the row's press
                return false;
            }
            return true;
        });
        AddTyping(
            [] {
                GameConnectionScreen* b = Browser();
                return b && b->roomPasswordWindow ? b->roomPasswordWindow->passInput.get() : nullptr;
            },
            plan_.password);
        steps_.push_back([this] {
            GameConnectionScreen* b = Browser();
            return b && b->roomPasswordWindow && Press(b->roomPasswordWindow->joinButton.get());
        });
        break;
    }
}

// Queues up to five steps that depend on each other: open the shop, find and press the item, buy
// it, apply it, go back. The last four are added only when the plan names an item.
void MenuAutoplay::AddShopping(bool stay) {
    steps_.push_back([this] {
        ScreenManager* m = Manager();
        engine::GameObject* shopButton = nullptr;
        if (MainMenuScreen* menu = Menu())
            if (engine::Transform* t = menu->transform()->Find("ShopButton")) shopButton = t->gameObject();
        return m && shopButton && Press(shopButton->GetComponent<engine::Button>());
    });
    // Without an item the plan stops in the open shop whatever stay says, since the way back is
    // added further down. Offline calls this only with an item set.
    if (plan_.buy.empty()) return;
    // Row after row, until one lists the item.
    steps_.push_back([this, tried = 0]() mutable {
        // Numbers that complete the names of the category buttons, in the order they are tried:
        // the first entry looks for "Cat0Button", the third for "Cat10Button".
        static constexpr int rows[] = {0, 1, 10, 6, 7, 11};
        ShopController* c = ShopController::instance;
        if (!Shop() || !c) return false;
        // Asked before the counter is touched, so once the item is listed no other category is
        // opened, even if its button has to wait to be pressed.
        if (ShopItemButton* b = c->ButtonOf(plan_.buy)) return Press(ButtonOn(b));
        // tried counts calls with the shop up, 30 for each row. Rows are opened at tried 0, 30,
        // 60, 90, 120 and 150, and at 180 the quotient is 6, past the last of the six entries, so
        // the search ends.
        if (tried / 30 >= static_cast<int>(std::size(rows))) {
            engine::Log::Warning("autoplay: no shop row lists ", plan_.buy);
            step_ = steps_.size();
            return false;
        }
        // The category is pressed only in the first of its 30 calls; the others give the new row
        // time to list its buttons. After the increment tried is 1, 31, 61 and so on, so dividing
        // by 30 still gives the same row.
        if (tried++ % 30 == 0)
            if (engine::Transform* cat = Shop()->transform()->Find("Categories/Cat" + std::to_string(rows[tried / 30]) + "Button"))
                Press(cat->gameObject()->GetComponent<engine::Button>());
        return false;
    });
    steps_.push_back([this] {
        ShopController* c = ShopController::instance;
        // The press on the item has to be handled first. Until the controller's selected item is
        // the wanted one, the buy and apply buttons may belong to another item.
        if (!Shop() || !c || !c->lastSelectedShopItem || c->lastSelectedShopItem->id != plan_.buy) return false;
        if (c->lastSelectedShopItem->IsBought()) return true;
        // A press on buy does not finish the step; only IsBought in a later call does. With
        // neither buy nor apply shown the item counts as locked, and the plan goes on without it.
        if (c->buyShown()) Press(c->BuyButton->GetComponent<engine::Button>());
        else if (!c->applyShown()) {
            engine::Log::Warning("autoplay: ", plan_.buy, " is locked; not bought");
            return true;
        }
        return false;
    });
    steps_.push_back([this] {
        ShopController* c = ShopController::instance;
        if (!Shop() || !c) return false;
        // An item with no apply button showing, such as a locked one, passes straight through, so
        // the way back is still taken.
        if (c->applyShown() && c->ApplyButton) Press(c->ApplyButton->GetComponent<engine::Button>());
        return true;
    });
    if (stay) return;
    steps_.push_back([this] {
        ShopScreen* s = Shop();
        // Done only when the main menu is the current screen, not as soon as the shop has gone.
        // Until the shop closes, the back button is pressed again.
        if (!s) return Menu() != nullptr;
        if (engine::Transform* back = s->transform()->Find("BackButton")) Press(back->gameObject()->GetComponent<engine::Button>());
        return false;
    });
}

void MenuAutoplay::AddFreeCoins() {
    steps_.push_back([this] {
        engine::Transform* t = Shop() ? Shop()->transform()->Find("FreeCoinsButton") : nullptr;
        return t && Press(t->gameObject()->GetComponent<engine::Button>());
    });
    // The screen listens from its second frame on; the video is pressed for once it has loaded
    // (a press before that shows the screen's failure window).
    steps_.push_back([this, frames = 0]() mutable {
        VideoAdsController* v = VideoAdsController::instance;
        // The order of the tests matters: frames grows only while the free-coins screen is up.
        // Calls 1, 2 and 3 fail on the count, and the fourth is the first that can pass, provided
        // the ad unit has loaded by then.
        return FreeCoins() && ++frames > 3 && HouseAd() && v && HouseAd()->IsLoaded(v->currentRewardedAdUnitId);
    });
    if (plan_.watch.empty()) return;  // the screen as it is before the press
    steps_.push_back([this] {
        engine::Transform* t = FreeCoins() ? FreeCoins()->transform()->Find("MainWindow/WatchButton") : nullptr;
        return t && Press(t->gameObject()->GetComponent<engine::Button>());
    });
    // The press alone is not enough: the plan goes on, or ends, only once the ad reports something
    // showing.
    steps_.push_back([] { return HouseAd() && !HouseAd()->showing().empty(); });
    // For a text other than "close", "full" included, the plan is over here and the video runs on
    // by itself.
    if (plan_.watch != "close") return;
    steps_.push_back([this, since = -1.0]() mutable {
        HouseAds* ad = HouseAd();
        if (!ad || ad->showing().empty()) return true;  // over already
        const double now = engine::Time::timeAsDouble();
        // -1 marks that the clock has not started. If the video is first seen at 10.0 s, calls
        // before 12.0 s return false and the close button is pressed from 12.0 s on.
        if (since < 0) since = now;
        if (now - since < CloseVideoAfterSeconds) return false;
        engine::GameObject* panel = engine::GameObject::Find(HouseAds::PanelTemplate);
        engine::Transform* close = panel ? panel->transform()->Find("Window/CloseButton") : nullptr;
        return close && Press(close->gameObject()->GetComponent<engine::Button>());
    });
}

// The mode is settled before the map, because a mode brings its own first map and would replace
// one picked earlier.
void MenuAutoplay::AddModeAndMap() {
    if (plan_.mode)
        steps_.push_back([this] {
            GameTypeSelectScreen* s = GameType();
            GameModeSelectionMenu* menu = s ? s->gameModeSelectionMenu.get() : nullptr;
            if (!menu) return false;
            // Both the menu's highlight and the controller's value must agree, so the step does
            // not pass on a half-applied choice. If the wanted mode is already set, nothing is
            // pressed.
            if (menu->selectedMode() == *plan_.mode && MultiplayerController::gameType.get() == *plan_.mode) return true;
            Press(menu->ButtonOf(*plan_.mode));
            return false;  // done once the press is handled and the mode shows
        });
    if (plan_.map)
        steps_.push_back([this] {
            GameTypeSelectScreen* s = GameType();
            MapItemButton* item = s ? s->MapItemOf(*plan_.map) : nullptr;
            if (!item) return false;
            // The button's highlight and the screen's own selection must both name this item;
            // until then it is pressed again.
            if (item->selected() && s->SelectedMapItem() == item) return true;
            Press(ButtonOn(item));
            return false;
        });
}

// The field comes as a function because it may not exist yet when the queue is built; each step
// calls it anew. The text is copied into its step.
void MenuAutoplay::AddTyping(std::function<engine::InputField*()> field, std::string text) {
    // A press on the field focuses it; the text and Return go in the frame after.
    steps_.push_back([field] {
        engine::InputField* f = field();
        if (!f || !f->gameObject()->activeInHierarchy()) return false;
        engine::World* world = engine::World::Current();
        engine::UiEventSystem& events = engine::UiEventSystem::Of(*world);
        // Layout runs before the centre is taken, so the click lands where the field is now and
        // not where it was before the last change.
        events.LayoutAll();
        const auto* rect = f->GetComponent<engine::RectTransform>();
        if (!rect || !rect->laidOut()) return false;
        const engine::Vector2 at = engine::ScriptedPointer::CenterOf(rect);
        const engine::UiRaycastHit hit = events.Raycast(at);
        // The ray may hit a child of the field, so the nearest InputField above the hit object is
        // compared. Anything else on top makes the step wait.
        if (!hit || hit.gameObject->GetComponentInParent<engine::InputField>() != f) return false;
        engine::ScriptedPointer(events).Click(at);
        return true;
    });
    steps_.push_back([field, text] {
        engine::InputField* f = field();
        // Text goes to the event system and not to a field, so it must not be sent before this
        // field has the focus.
        if (!f || !f->isFocused()) return false;
        engine::UiEventSystem& events = engine::UiEventSystem::Of(*engine::World::Current());
        events.SubmitText(text);
        events.SubmitKey(engine::UiKey::Return);
        return true;
    });
}

// True means the window is up, even if its button was missing or could not be pressed yet; the
// caller then holds the plan back for this frame. Manager() must not be null, which OnDraw checks
// first.
bool MenuAutoplay::AnswerQuestion(const char* window, const char* button) {
    engine::Transform* w = Manager()->transform()->Find(window);
    if (!w || !w->gameObject()->activeInHierarchy()) return false;
    engine::Transform* b = w->Find(button);
    if (b) Press(b->gameObject()->GetComponent<engine::Button>());
    return true;
}

// True means that the click has been queued, not that the button has reacted. Null is accepted, so
// callers can pass the result of a lookup directly, and a false result changes nothing and can be
// tried again.
bool MenuAutoplay::Press(engine::Button* button) {
    if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) return false;
    engine::UiEventSystem& events = engine::UiEventSystem::Of(*engine::World::Current());
    // Positions are brought up to date first; a button made or moved in this frame would otherwise
    // have no box or an old one.
    events.LayoutAll();
    const auto* rect = button->GetComponent<engine::RectTransform>();
    if (!rect || !rect->laidOut()) return false;
    const engine::Vector2 at = engine::ScriptedPointer::CenterOf(rect);
    // Only a press a finger could make: nothing (a loading window, a panel) may cover the button.
    const engine::UiRaycastHit hit = events.Raycast(at);
    // A hit on the button's label or picture counts too, since the nearest Button above the hit
    // object is compared.
    if (!hit || hit.gameObject->GetComponentInParent<engine::Button>() != button) return false;
    engine::Log::Info("autoplay: pressing ", button->gameObject()->name);
    engine::ScriptedPointer(events).Click(at);
    return true;
}

void MenuAutoplay::OnDraw() {
    if (!Manager()) leftMenu_ = true;  // a match scene has no menu
    // Without a manager the plan is paused, not dropped: step_ keeps its place until a menu is
    // back.
    if (step_ >= steps_.size() || !Manager()) return;
    // The questions over the menu get a player's answer first: consent given, rating later.
    if (AnswerQuestion("MainMenuScreen/AdConsent/Window", "YesButton") || AnswerQuestion("RatePrompt/Shade", "Window/LaterButton"))
        return;
    // One step a frame at most, so a queued press can be handled before the next step looks at the
    // screen.
    if (steps_[step_]()) ++step_;
}

}  // namespace game
