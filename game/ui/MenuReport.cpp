/*
 * Writes a snapshot of the menu, the shop and the current room into the run's JSON report, read
 * from the live objects at the moment of the call. Each part is built by its own helper, and a
 * part whose screen or controller does not exist becomes null while its key stays. Room mode and
 * map come from the network room and not from the menu, and are empty text without one.
 */
#include "game/ui/MenuReport.h"

#include "game/ui/AdsReport.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Selectable.h"
#include "game/data/EnumText.h"
#include "game/net/MultiplayerController.h"
#include "game/net/RoomProps.h"
#include "game/shop/ProfileReport.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopItemButton.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/data/ShopItem.h"
#include "game/ui/AvaibleRoomRowItem.h"
#include "game/ui/EnterPasswordPanel.h"
#include "game/ui/GameConnectionScreen.h"
#include "game/ui/GameTypeSelectScreen.h"
#include "game/ui/MapItemButton.h"
#include "game/ui/ScreenManager.h"
#include "netservice/client/Network.h"

namespace game {

namespace {
nlohmann::json Browser() {
    GameConnectionScreen* s = GameConnectionScreen::instance;
    if (!s) return nullptr;
    nlohmann::json rows = nlohmann::json::array();
    // Covers only the rooms of the page now open. What is reported comes from the listing, so a
    // room whose row object is missing still appears, with "clickable" false.
    for (const netservice::RoomListing* r : s->PageRooms()) {
        AvaibleRoomRowItem* row = s->RowOf(r->name);
        const auto* button = row ? row->GetComponent<engine::Selectable>() : nullptr;
        rows.push_back({{"name", AvaibleRoomRowItem::ShownName(r->name)},
                        {"mode", AvaibleRoomRowItem::ModeText(*r)},
                        {"map", AvaibleRoomRowItem::MapText(*r)},
                        {"players", r->playerCount},
                        {"maxPlayers", r->maxPlayers},
                        {"locked", AvaibleRoomRowItem::IsLocked(*r)},
                        {"clickable", button && button->IsInteractable()}});
    }
    const EnterPasswordPanel* panel = s->roomPasswordWindow.get();
    // The other password fields are tied to this, so a closed window reports null and false and
    // not what it last held.
    const bool panelShown = panel && panel->IsShown();
    // A browser that exists but is hidden is reported in full as well; "shown" tells the two
    // apart. The page counts from 1 here, so pageIndex 0 is page 1.
    return {{"shown", s->isActive},
            {"page", s->pageIndex + 1},
            {"pages", s->PageCount()},
            {"rows", rows},
            {"busy", s->busy()},
            {"failedToJoin", s->FailedToJoinShown()},
            {"creationFailed", s->CreationFailedShown()},
            {"passwordPanel",
             {{"shown", panelShown},
              {"room", panelShown && panel->room ? nlohmann::json(panel->room->name) : nlohmann::json(nullptr)},
              {"wrongPassword", panelShown && panel->IsWrongPasswordShown()},
              {"waiting", panelShown && panel->waitingForAnswer()}}}};
}

nlohmann::json GameType() {
    ScreenManager* m = ScreenManager::instance;
    auto* s = m ? dynamic_cast<GameTypeSelectScreen*>(m->gameTypeSelectScreen.get()) : nullptr;
    if (!s) return nullptr;
    nlohmann::json maps = nlohmann::json::array();
    // "selected" is the highlight on the button, while "map" below is the controller's choice.
    // Having both lets a reader see when they disagree.
    for (const auto& item : s->mapItems)
        if (item) maps.push_back({{"map", EnumName(item->mapID)}, {"selected", item->selected()}});
    const MultiplayerController* mc = MultiplayerController::instance;
    // The mode and map in this part are what the menu has chosen, which may differ from the room's
    // own values at the top level of the report.
    return {{"shown", s->isActive},
            {"offline", s->offlineGame},
            {"mode", EnumName(MultiplayerController::gameType.get())},
            {"map", mc ? nlohmann::json(EnumName(mc->selectedMapID)) : nlohmann::json(nullptr)},
            {"maps", maps},
            {"playersCount", s->playersCount},
            {"maxPlayersCount", s->maxPlayersCount},
            {"title", s->gameTitleInput ? s->gameTitleInput->text() : std::string()}};
}

// The room's own properties, not the menu's choice: what every peer in it plays.
std::string RoomByteName(const netservice::ClientRoom* room, const char* key, bool mode) {
    if (!room) return "";
    // A missing or unreadable property gives the same empty text as having no room.
    const auto b = RoomProps::ReadByte(room->Property(key));
    if (!b) return "";
    // The byte itself does not tell which enum it belongs to, so the flag must fit the key: true
    // with the mode key, false with the map key.
    return mode ? EnumName(static_cast<GameMode>(*b)) : EnumName(static_cast<MapID>(*b));
}
nlohmann::json Shop() {
    ShopController* s = ShopController::instance;
    if (!s) return nullptr;
    nlohmann::json items = nlohmann::json::array();
    // "locked" comes from the item and "lockShown" from its button, so the picture can be checked
    // against the data. Empty slots and buttons without an item are left out.
    for (auto& b : s->shopItemButtons)
        if (b && b->item) items.push_back({{"id", b->item->id}, {"price", b->item->price}, {"bought", b->item->IsBought()},
                                           {"locked", b->item->IsLocked()}, {"lockShown", b->lockShown()}});
    auto name = [](engine::GameObject* o) { return o ? nlohmann::json(o->name) : nlohmann::json(nullptr); };
    // Things not set at present, such as the selected item, gun, vehicle or bodyguard, are null
    // and not empty text.
    return {{"mode", EnumName(s->productMode)},
            {"items", items},
            {"selected", s->lastSelectedShopItem ? nlohmann::json(s->lastSelectedShopItem->id) : nlohmann::json(nullptr)},
            {"buyShown", s->buyShown()},
            {"applyShown", s->applyShown()},
            {"character", name(s->playerShopPreview.get())},
            {"characterShown", s->playerShopPreview && s->playerShopPreview->activeInHierarchy()},
            {"gun", s->PreviewWeapons() && s->PreviewWeapons()->currentWeapon()
                        ? nlohmann::json(s->PreviewWeapons()->currentWeapon()->gunId()) : nlohmann::json(nullptr)},
            {"vehicle", name(s->shopCarHolder.get())},
            {"bodyguard", name(s->guardHolder.get())}};
}

// The menu's shown labels with their boxes in pixels from the top-left: what a picture of the
// menu should show, in which language. Walked from the canvas down, so rows made since the last
// layout are there too.
void MenuTextsBelow(engine::Transform* t, const std::string& path, float screenHeight, nlohmann::json& out) {
    for (engine::Transform* child : t->children()) {
        engine::GameObject* o = child->gameObject();
        // An inactive object ends the walk down its branch, since nothing below it can be active
        // in the hierarchy either.
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        // The canvas itself is not part of the path: the first level gives "MainMenuScreen", the
        // next "MainMenuScreen/ShopButton".
        const std::string here = path.empty() ? o->name : path + "/" + o->name;
        auto* text = o->GetComponent<engine::Text>();
        auto* rect = o->GetComponent<engine::RectTransform>();
        // Empty labels and those without a layout are not listed, but their children are still
        // walked.
        if (text && !text->text.empty() && rect && rect->laidOut()) {
            const engine::Rect& s = rect->screenRect();
            // The screen box is measured from the bottom, so its upper edge is turned round: with
            // a screen height of 720 and yMax 700, the reported top is 20.
            out.push_back({{"path", here}, {"rect", {s.x, screenHeight - s.yMax(), s.width, s.height}},
                           {"text", text->text}, {"font", text->font}});
        }
        MenuTextsBelow(child, here, screenHeight, out);
    }
}

nlohmann::json MenuTexts(ScreenManager* m) {
    // The canvas is looked for on the manager's own object; its height is what the boxes are
    // flipped against.
    engine::Canvas* canvas = m ? m->GetComponent<engine::Canvas>() : nullptr;
    if (!canvas) return nullptr;
    nlohmann::json texts = nlohmann::json::array();
    MenuTextsBelow(m->transform(), "", canvas->screenSize().y, texts);
    return texts;
}
}  // namespace

void AddMenuReport(nlohmann::json& r) {
    ScreenManager* m = ScreenManager::instance;
    BaseScreen* current = m ? m->currentScreen.get() : nullptr;
    // The name of the screen's object, not of its class.
    r["screen"] = current ? nlohmann::json(current->gameObject()->name) : nlohmann::json(nullptr);
    r["menuMessage"] = m ? m->shownMessage() : std::string();
    r["roomBrowser"] = Browser();
    r["gameType"] = GameType();
    r["menuTexts"] = MenuTexts(m);
    // Asked for apart from the menu, so the room's mode and map are also reported in a scene
    // without a ScreenManager.
    netservice::Network* net = netservice::Network::Current();
    const netservice::ClientRoom* room = net ? net->room() : nullptr;
    r["mode"] = RoomByteName(room, RoomProps::Mode, true);
    r["map"] = RoomByteName(room, RoomProps::Map, false);
    r["profile"] = ProfileReport();
    r["shop"] = Shop();
    AddAdsReport(r);
}

}  // namespace game
