#include "apps/game/MatchReport.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/render/Camera.h"
#include "game/cameras/FPSCamera.h"
#include "game/cameras/KillerCamera.h"
#include "game/cameras/TPSCamera.h"
#include "game/character/CharacterLives.h"
#include "game/character/CharacterMotor.h"
#include "game/match/GameController.h"
#include "game/modes/BotController.h"
#include "game/modes/ShooterBot.h"
#include "game/modes/ZombieManager.h"
#include "game/ui/MenuReport.h"
#include "game/ui/match/CombatWidgets.h"
#include "game/ui/match/FinalTable.h"
#include "game/ui/match/ScreenReport.h"
#include "game/weapons/ExplosionEffect.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "netservice/client/Network.h"

namespace game {

namespace {
// Each life in game seconds: begun, ended (null while it lasts), by whom (a name as "name"
// gives it; null for no killer), the magazine and grenades it began with, the grenades it ended with.
nlohmann::json DescribeLives(const CharacterMotor* c) {
    nlohmann::json out = nlohmann::json::array();
    const CharacterLives* log = c ? c->GetComponent<CharacterLives>() : nullptr;
    if (!log) return out;
    for (const CharacterLives::Life& l : log->lives)
        out.push_back({{"spawnedAt", l.spawnedAt},
                       {"diedAt", l.diedAt >= 0 ? nlohmann::json(l.diedAt) : nlohmann::json(nullptr)},
                       {"killer", l.killer.empty() ? nlohmann::json(nullptr) : nlohmann::json(l.killer)},
                       {"killerViewId", l.killerViewId},
                       {"ammoAtSpawn", l.ammoAtSpawn >= 0 ? nlohmann::json(l.ammoAtSpawn) : nlohmann::json(nullptr)},
                       {"grenadesAtSpawn", l.grenadesAtSpawn},
                       {"smokeGrenadesAtSpawn", l.smokeGrenadesAtSpawn},
                       {"grenadesAtDeath", l.grenadesAtDeath >= 0 ? nlohmann::json(l.grenadesAtDeath) : nlohmann::json(nullptr)}});
    return out;
}
nlohmann::json Describe(const CharacterMotor* c) {
    if (!c) return nullptr;
    engine::Vector3 p = c->transform()->position();
    PlayerWeaponManager* weapons = c->playerWeaponManager();
    BaseWeaponScript* gun = weapons ? weapons->currentWeapon() : nullptr;
    const char* team = c->myTeam == TeamID::TeamA ? "TeamA" : c->myTeam == TeamID::TeamB ? "TeamB" : "None";
    return {{"viewId", c->ViewId()},
            {"name", c->playerInfo.name},
            {"team", team},
            {"hitPoints", c->playerInfo.hitPoints},
            {"position", {p.x, p.y, p.z}},
            {"heading", c->transform()->eulerAngles().y},
            {"grounded", c->IsGrounded()},
            {"kills", c->fragsCount()},
            {"deaths", c->playerInfo.deathCount},
            {"assists", c->playerInfo.killAssistsCount},
            {"score", c->playerInfo.score},
            {"gun", gun ? nlohmann::json(gun->gunId()) : nlohmann::json(nullptr)},
            {"gunActive", gun && gun->gameObject()->activeInHierarchy()},
            {"ammo", gun ? nlohmann::json(gun->ammo()) : nlohmann::json(nullptr)},
            {"reloading", gun && gun->isReloading},
            {"grenades", weapons ? weapons->grenadesCount : 0},
            {"smokeGrenades", weapons ? weapons->smokeGrenadesCount : 0},
            {"isBot", c->isBot},
            {"maxAmmo", gun ? nlohmann::json(gun->MAX_AMMO) : nlohmann::json(nullptr)},
            {"maxGrenades", weapons ? weapons->MAX_GRENADES : 0},
            {"lives", DescribeLives(c)}};
}
// The shooter bots among the players, with what their brains know: level, target, and how
// long each one's agent went without progress (the longest of any agent of the world beside).
nlohmann::json DescribeBots(const GameController* gc) {
    nlohmann::json out = nlohmann::json::array();
    if (!gc) return out;
    for (const auto& p : gc->OtherPlayers) {
        const CharacterMotor* c = p.get();
        if (!c || !c->isBot) continue;
        nlohmann::json b = Describe(c);
        const ShooterBot* brain = c->GetComponent<ShooterBot>();
        const engine::NavMeshAgent* agent = brain ? brain->agent() : nullptr;
        b["level"] = brain ? brain->level : -1;
        b["target"] = brain && brain->target() ? brain->target()->ViewId() : 0;
        b["owned"] = c->IsMine();
        b["onNavMesh"] = agent && agent->isOnNavMesh();
        b["longestStuckSeconds"] = agent ? agent->longestStuckSeconds() : 0.0f;
        b["stuckSeconds"] = agent ? agent->stuckSeconds() : 0.0f;
        if (agent && agent->hasDestination()) {
            const engine::Vector3 d = agent->destination();
            b["destination"] = {d.x, d.y, d.z};
        } else {
            b["destination"] = nullptr;
        }
        out.push_back(b);
    }
    return out;
}
// The explosions showing now, with where the main camera sees them (pixels from the top left).
nlohmann::json DescribeExplosions() {
    nlohmann::json out = nlohmann::json::array();
    engine::Camera* cam = engine::Camera::main();
    for (ExplosionEffect* e : engine::FindObjectsOfType<ExplosionEffect>()) {
        const engine::Vector3 p = e->transform()->position();
        nlohmann::json item = {{"name", e->gameObject()->name}, {"position", {p.x, p.y, p.z}}};
        if (cam) {
            const engine::Vector3 s = cam->WorldToScreenPoint(p);
            item["screen"] = {s.x, cam->pixelHeight() - s.y, s.z};
        }
        out.push_back(item);
    }
    return out;
}
const char* TeamName(TeamID t) { return t == TeamID::TeamA ? "TeamA" : t == TeamID::TeamB ? "TeamB" : "None"; }
nlohmann::json DescribeMatch(const GameController* gc) {
    if (!gc) return nullptr;
    return {{"running", gc->isJoinedRoom},
            {"matchIndex", gc->matchIndex},
            {"remainingTime", gc->TimeUntilTheEndOfLevel},
            {"matchesFinished", gc->matchesFinished},
            {"teamScores", {{"TeamA", gc->teamScores.TeamAScore}, {"TeamB", gc->teamScores.TeamBScore}}}};
}
nlohmann::json DescribeFinalTable() {
    const auto& last = FinalTable::lastShown.get();
    if (!last) return nullptr;
    nlohmann::json ranking = nlohmann::json::array();
    for (const auto& e : last->ranking)
        ranking.push_back({{"name", e.name}, {"viewId", e.viewId}, {"kills", e.kills}, {"team", TeamName(e.team)},
                           {"isMine", e.isMine}});
    nlohmann::json winner = nullptr;
    if (last->winner) winner = *last->winner == TeamID::None ? "Draw" : TeamName(*last->winner);
    // Whether the table is up now (the player has not played on yet).
    bool shown = false;
    for (auto* t : engine::FindObjectsOfType<FinalTable>()) shown = shown || t->gameObject()->activeInHierarchy();
    for (auto* t : engine::FindObjectsOfType<TeamFightFinalTable>()) shown = shown || t->gameObject()->activeInHierarchy();
    return {{"mode", last->mode == GameMode::TeamFight ? "TeamFight" : "PvP"},
            {"shown", shown},
            {"match", last->matchesFinished},
            {"ranking", ranking},
            {"winner", winner},
            {"rank", last->rank},
            {"reward", {{"coins", last->coins}, {"exp", last->exp}, {"paid", last->paid}}}};
}
// Which view the main camera shows: a first- or third-person view needs our character to look
// from; anything else is the scene's own overview.
nlohmann::json DescribeCamera(const GameController* gc) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return nullptr;
    const bool ours = gc && gc->OurPlayer;
    const char* view = "Overview";
    const FPSCamera* fps = cam->gameObject()->GetComponent<FPSCamera>();
    const TPSCamera* tps = cam->gameObject()->GetComponent<TPSCamera>();
    const KillerCamera* killer = cam->gameObject()->GetComponent<KillerCamera>();
    if (killer && killer->enabled() && killer->target) return {{"object", cam->gameObject()->name}, {"view", "Killer"}};
    if (ours && fps && fps->enabled() && fps->ourPlayer) view = "FirstPerson";
    else if (ours && tps && tps->enabled()) view = "ThirdPerson";
    return {{"object", cam->gameObject()->name}, {"view", view}};
}
// The survival: the wave, every bot with its hit points, where it is and its target, and
// how long any agent was stuck without progress.
nlohmann::json DescribeSurvival() {
    nlohmann::json s;
    ZombieManager* zm = ZombieManager::instance;
    s["wave"] = zm ? zm->currentWave : -1;
    nlohmann::json bots = nlohmann::json::array();
    for (BotController* b : engine::FindObjectsOfType<BotController>()) {
        engine::Vector3 p = b->transform()->position();
        const engine::NavMeshAgent* agent = b->agent.get();
        bots.push_back({{"name", b->gameObject()->name},
                        {"hp", b->hp},
                        {"dead", b->IsDead()},
                        {"attacking", b->isAttacking},
                        {"position", {p.x, p.y, p.z}},
                        {"target", b->targetPlayer ? b->targetPlayer->ViewId() : 0},
                        {"onNavMesh", agent && agent->enabled() && agent->isOnNavMesh()},
                        {"longestStuckSeconds", agent ? agent->longestStuckSeconds() : 0.0f}});
    }
    s["zombies"] = bots;
    engine::World* world = engine::World::Current();
    s["longestStuckSeconds"] = world ? engine::NavMeshWorld::Of(*world).longestStuckSeconds() : 0.0f;
    return s;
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
    r["gameTime"] = engine::Time::time();
    GameController* gc = GameController::instance;
    r["ourPlayer"] = gc ? Describe(gc->OurPlayer.get()) : nullptr;
    nlohmann::json others = nlohmann::json::array();
    if (gc)
        for (auto& p : gc->OtherPlayers)
            if (p) others.push_back(Describe(p.get()));
    r["otherPlayers"] = others;
    r["bots"] = DescribeBots(gc);
    engine::World* world = engine::World::Current();
    r["longestStuckSeconds"] = world ? engine::NavMeshWorld::Of(*world).longestStuckSeconds() : 0.0f;
    r["camera"] = DescribeCamera(gc);
    r["matchScreen"] = MatchScreenReport();
    r["combatHud"] = CombatHudReport();
    r["explosions"] = DescribeExplosions();
    r["match"] = DescribeMatch(gc);
    r["lastFinalTable"] = DescribeFinalTable();
    r["killerWindow"] = MyKillerWindow::instance.get() && MyKillerWindow::instance.get()->IsShown();
    r["survival"] = DescribeSurvival();
    AddMenuReport(r);  // screen, roomBrowser, gameType, and the room's mode and map
    return r.dump(2);
}

}  // namespace game
