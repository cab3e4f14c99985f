#include "game/ui/MenuReport.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Selectable.h"
#include "game/data/EnumText.h"
#include "game/net/MultiplayerController.h"
#include "game/net/RoomProps.h"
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
    const bool panelShown = panel && panel->IsShown();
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
    for (const auto& item : s->mapItems)
        if (item) maps.push_back({{"map", EnumName(item->mapID)}, {"selected", item->selected()}});
    const MultiplayerController* mc = MultiplayerController::instance;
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
    const auto b = RoomProps::ReadByte(room->Property(key));
    if (!b) return "";
    return mode ? EnumName(static_cast<GameMode>(*b)) : EnumName(static_cast<MapID>(*b));
}

// The menu's shown labels with their boxes in pixels from the top-left: what a picture of the
// menu should show, in which language.
nlohmann::json MenuTexts(ScreenManager* m) {
    engine::Canvas* canvas = m ? m->GetComponent<engine::Canvas>() : nullptr;
    if (!canvas) return nullptr;
    const engine::Vector2 size = canvas->screenSize();
    nlohmann::json texts = nlohmann::json::array();
    for (const engine::CanvasNode& n : canvas->nodes()) {
        if (!n.rect || !n.rect->gameObject()->activeInHierarchy() || n.alpha <= 0.01f) continue;
        engine::GameObject* o = n.rect->gameObject();
        auto* t = o->GetComponent<engine::Text>();
        if (!t || t->text.empty()) continue;
        std::string path;
        for (engine::GameObject* p = o; p && p != m->gameObject();
             p = p->transform()->parent() ? p->transform()->parent()->gameObject() : nullptr)
            path = path.empty() ? p->name : p->name + "/" + path;
        const engine::Rect& s = n.rect->screenRect();
        texts.push_back({{"path", path}, {"rect", {s.x, size.y - s.yMax(), s.width, s.height}}, {"text", t->text},
                         {"font", t->font}});
    }
    return texts;
}
}  // namespace

void AddMenuReport(nlohmann::json& r) {
    ScreenManager* m = ScreenManager::instance;
    BaseScreen* current = m ? m->currentScreen.get() : nullptr;
    r["screen"] = current ? nlohmann::json(current->gameObject()->name) : nlohmann::json(nullptr);
    r["menuMessage"] = m ? m->shownMessage() : std::string();
    r["roomBrowser"] = Browser();
    r["gameType"] = GameType();
    r["menuTexts"] = MenuTexts(m);
    netservice::Network* net = netservice::Network::Current();
    const netservice::ClientRoom* room = net ? net->room() : nullptr;
    r["mode"] = RoomByteName(room, RoomProps::Mode, true);
    r["map"] = RoomByteName(room, RoomProps::Map, false);
}

}  // namespace game
