/*
 * Builds an indented JSON snapshot of the match as this peer sees it. The network, its room and
 * the controller may each be absent; the report then keeps the same keys with an empty name,
 * zeros, null or an empty list.
 */
#include "game/match/MatchReport.h"

#include <nlohmann/json.hpp>

#include "engine/core/Templates.h"
#include "game/character/CharacterMotor.h"
#include "game/match/GameController.h"
#include "netservice/client/Network.h"

namespace game {

namespace {
nlohmann::json Describe(const CharacterMotor* c) {
    // A missing character becomes JSON null, so ourPlayer keeps its key before the character
    // exists.
    if (!c) return nullptr;
    engine::Vector3 p = c->transform()->position();
    const char* team = c->myTeam == TeamID::TeamA ? "TeamA" : c->myTeam == TeamID::TeamB ? "TeamB" : "None";
    return {{"viewId", c->ViewId()},
            {"name", c->playerInfo.name},
            {"team", team},
            {"hitPoints", c->playerInfo.hitPoints},
            {"position", {p.x, p.y, p.z}},
            {"heading", c->transform()->eulerAngles().y},
            {"grounded", c->IsGrounded()}};
}
}  // namespace

std::string MatchReportJson() {
    nlohmann::json r;
    r["scene"] = engine::SceneManager::GetActiveScene().name;
    netservice::Network* net = netservice::Network::Current();
    const auto* room = net ? net->room() : nullptr;
    r["room"] = room ? room->name : "";
    r["playerCount"] = room ? room->PlayerCount() : 0;
    r["networkTime"] = net ? net->time() : 0.0;
    GameController* gc = GameController::instance;
    r["ourPlayer"] = gc ? Describe(gc->OurPlayer.get()) : nullptr;
    // An array from the start, so with nobody else the value is [] and not null.
    nlohmann::json others = nlohmann::json::array();
    if (gc)
        for (auto& p : gc->OtherPlayers)
            if (p) others.push_back(Describe(p.get()));
    r["otherPlayers"] = others;
    return r.dump(2);
}

}  // namespace game
