/*
 * Gathers a snapshot of the running game into one nlohmann JSON object and returns it as text.
 * MatchReportJson drives it: it looks up the network, the world and the game controller, hands the
 * controller to the helpers that need it, and stores what each returns under its own key. The
 * helpers hold no state of their own; they read singletons and scene objects afresh on every call,
 * so a report is only as old as the call. Absence is encoded deliberately: a missing subject gives
 * null, a missing set of things an empty array, and some optional sections leave their key out.
 * The two Add functions differ from the rest in writing their keys straight into the shared root
 * object.
 */
#include "apps/game/MatchReport.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/device/Device.h"
#include "game/localization/LocalizatioManager.h"
#include "game/cameras/FPSCamera.h"
#include "game/cameras/KillerCamera.h"
#include "game/cameras/TPSCamera.h"
#include "game/character/CharacterLives.h"
#include "game/character/CharacterReads.h"
#include "game/match/GameController.h"
#include "game/modes/BotController.h"
#include "game/modes/Bodyguard.h"
#include "game/modes/CaptureFlagModeManager.h"
#include "game/modes/Flag.h"
#include "game/modes/ShooterBot.h"
#include "game/modes/ZombieManager.h"
#include "game/net/NetworkManager.h"
#include "game/data/EnumText.h"
#include "game/sandbox/GameSavingManager.h"
#include "game/sandbox/InventaryWidget.h"
#include "engine/ui/Image.h"
#include "game/sandbox/InventoryObject.h"
#include "game/sandbox/PlayerInventaryManager.h"
#include "game/sandbox/SandboxCatalogue.h"
#include "game/ui/MenuReport.h"
#include "game/ui/match/BodyguardsWidget.h"
#include "game/ui/match/CaptureFlagFinalTable.h"
#include "game/ui/NewGameBanner.h"
#include "game/ui/match/MyKillerWindow.h"
#include "game/cameras/CarCamera.h"
#include "game/cameras/HeliCamera.h"
#include "game/vehicles/HelicopterController.h"
#include "game/vehicles/PlaneController.h"
#include "engine/physics/Rigidbody.h"
#include "game/cameras/HorseCamera.h"
#include "game/cameras/MiniMapCamera.h"
#include "game/cameras/MouseOrbit2.h"
#include "game/ui/match/FinalTable.h"
#include "game/ui/match/TeamFightFinalTable.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/KickOutWindow.h"
#include "game/ui/match/ScreenReport.h"
#include "game/weapons/ExplosionEffect.h"
#include "game/vehicles/CarController.h"
#include "game/vehicles/HorseController.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "netservice/client/Network.h"

namespace game {

namespace {
// Each life in game seconds: begun, ended (null while it lasts), by whom (a name as "name"
// gives it; null for no killer), the magazine and grenades it began with, the grenades it ended with.
nlohmann::json DescribeLives(const CharacterMotor* c) {
    // Made an array from the start, so a character without a log, or with an empty one, reports []
    // and a reader can loop over it without testing for null.
    nlohmann::json out = nlohmann::json::array();
    const CharacterLives* log = c ? character::ObjectOf(c)->GetComponent<CharacterLives>() : nullptr;
    if (!log) return out;
    // A negative number marks a value that was not recorded, and zero is a real one, hence the
    // tests with >= 0. A diedAt of -1 becomes null, while an ammoAtSpawn of 0 stays 0, an empty
    // magazine.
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
// The common entry for a character, used for our player, for the others and as the base of each
// bot's entry, so a key added here shows up in all three. A null character gives JSON null.
nlohmann::json Describe(const CharacterMotor* c) {
    if (!c) return nullptr;
    engine::Vector3 p = character::TransformOf(c)->position();
    // Both the weapon manager and the current weapon may be absent. Without a gun, "gun", "ammo"
    // and "maxAmmo" are null and "gunActive" and "reloading" are false; without a manager the
    // grenade counts and "maxGrenades" fall to 0.
    PlayerWeaponManager* weapons = character::WeaponsOf(c);
    BaseWeaponScript* gun = weapons ? weapons->currentWeapon() : nullptr;
    const char* team = character::TeamOf(c) == TeamID::TeamA ? "TeamA" : character::TeamOf(c) == TeamID::TeamB ? "TeamB" : "None";
    // The nested braces decide the JSON type: a list made up wholly of pairs that start with a
    // string becomes an object, any other list an array. That is why {p.x, p.y, p.z} comes out as
    // a three-number array.
    return {{"viewId", character::ViewIdOf(c)},
            {"name", character::InfoOf(c).name},
            {"team", team},
            {"hitPoints", character::HitPointsOf(c)},
            {"position", {p.x, p.y, p.z}},
            {"heading", character::TransformOf(c)->eulerAngles().y},
            {"grounded", character::IsGrounded(c)},
            // The view id of what he rides, or none.
            {"vehicle", character::IsInVehicle(c) && character::SittingVehicleViewIdOf(c) != -1 ? nlohmann::json(character::SittingVehicleViewIdOf(c)) : nlohmann::json()},
            {"kills", character::KillsOf(c)},
            {"deaths", character::InfoOf(c).deathCount},
            {"assists", character::InfoOf(c).killAssistsCount},
            {"score", character::ScoreOf(c)},
            {"gun", gun ? nlohmann::json(gun->gunId()) : nlohmann::json(nullptr)},
            {"gunActive", gun && gun->gameObject()->activeInHierarchy()},
            {"ammo", gun ? nlohmann::json(gun->ammo()) : nlohmann::json(nullptr)},
            {"reloading", gun && gun->isReloading},
            {"grenades", weapons ? weapons->grenadesCount : 0},
            {"smokeGrenades", weapons ? weapons->smokeGrenadesCount : 0},
            {"isBot", character::IsBot(c)},
            {"maxAmmo", gun ? nlohmann::json(gun->MAX_AMMO) : nlohmann::json(nullptr)},
            {"maxGrenades", weapons ? weapons->MAX_GRENADES : 0},
            {"lives", DescribeLives(c)}};
}
// The shooter bots among the players, with what their brains know: level, target, and how
// long each one's agent went without progress (the longest of any agent of the world beside).
nlohmann::json DescribeBots(const GameController* gc) {
    nlohmann::json out = nlohmann::json::array();
    // No controller means no player list to walk, so the answer is an empty array and not null.
    if (!gc) return out;
    for (const auto& p : gc->OtherPlayers) {
        const CharacterMotor* c = p.get();
        if (!character::IsBot(c)) continue;
        // Starts from the full character entry and adds to it, so a bot appears both here and
        // under "otherPlayers"; the shared "viewId" ties the two entries together.
        nlohmann::json b = Describe(c);
        const ShooterBot* brain = character::ObjectOf(c)->GetComponent<ShooterBot>();
        // The agent is reached through the brain, so a bot without a ShooterBot component has
        // neither. It then reports level -1, target 0, onNavMesh false and stuck times of 0, and a
        // reader should look at the level before trusting those zeros.
        const engine::NavMeshAgent* agent = brain ? brain->agent() : nullptr;
        b["level"] = brain ? brain->level : -1;
        b["target"] = brain ? character::ViewIdOf(brain->target()) : 0;
        b["owned"] = character::IsMine(c);
        b["onNavMesh"] = agent && agent->isOnNavMesh();
        b["longestStuckSeconds"] = agent ? agent->longestStuckSeconds() : 0.0f;
        b["stuckSeconds"] = agent ? agent->stuckSeconds() : 0.0f;
        // The destination is read only once the agent says it has one. In every other case the key
        // is still written, as null, so the entry has the same keys for each bot.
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
// Every guard on this peer: whose it is, its hit points and the name of the one it fights.
nlohmann::json DescribeBodyguards() {
    nlohmann::json list = nlohmann::json::array();
    for (Bodyguard* g : Bodyguard::All()) {
        // Owner and enemy are each tested before their names are read, so a guard with neither is
        // still listed, with null in both places.
        CharacterMotor* owner = g->Owner();
        engine::GameObject* enemy = g->myEnemy ? g->myEnemy->gameObject() : nullptr;
        const engine::Vector3 p = g->transform()->position();
        list.push_back({{"name", g->gameObject()->name},
                        {"owner", owner ? nlohmann::json(character::ObjectOf(owner)->name) : nlohmann::json(nullptr)},
                        {"hitPoints", g->hp},
                        {"enemy", enemy ? nlohmann::json(enemy->name) : nlohmann::json(nullptr)},
                        {"attacking", g->isAttacking},
                        {"position", {p.x, p.y, p.z}}});
    }
    return list;
}

// One entry for each ExplosionEffect found in the scene. "screen" is present only when there is a
// main camera, so its absence means there was no view to project into, not that the explosion was
// out of sight.
nlohmann::json DescribeExplosions() {
    nlohmann::json out = nlohmann::json::array();
    engine::Camera* cam = engine::Camera::main();
    for (ExplosionEffect* e : engine::FindObjectsOfType<ExplosionEffect>()) {
        const engine::Vector3 p = e->transform()->position();
        nlohmann::json item = {{"name", e->gameObject()->name}, {"position", {p.x, p.y, p.z}}};
        if (cam) {
            const engine::Vector3 s = cam->WorldToScreenPoint(p);
            // Turns the height over, from measured up from the bottom to measured down from the
            // top: with a camera 720 pixels high, a point at y 700 is reported at 20. The third
            // number is the projection's z, passed on unchanged.
            item["screen"] = {s.x, cam->pixelHeight() - s.y, s.z};
        }
        out.push_back(item);
    }
    return out;
}
// Any value other than the two teams reads "None". DescribeFinalTable therefore has to test for
// TeamID::None itself before calling this, or a draw would be reported as "None".
const char* TeamName(TeamID t) { return t == TeamID::TeamA ? "TeamA" : t == TeamID::TeamB ? "TeamB" : "None"; }
nlohmann::json DescribeMatch(const GameController* gc) {
    if (!gc) return nullptr;
    // "running" says that the controller has joined a room; it is not worked out from the clock,
    // so read it together with "remainingTime".
    return {{"running", gc->isJoinedRoom},
            {"matchIndex", gc->matchIndex},
            {"remainingTime", gc->TimeUntilTheEndOfLevel},
            {"matchesFinished", gc->matchesFinished},
            {"teamScores", {{"TeamA", gc->teamScores.TeamAScore}, {"TeamB", gc->teamScores.TeamBScore}}}};
}
nlohmann::json DescribeFinalTable() {
    // The result is kept apart from the table's window, so it can be reported while no table is
    // up; "shown" below tells the two cases apart. Null when there is no result to report.
    const auto& last = FinalTable::lastShown.get();
    if (!last) return nullptr;
    nlohmann::json ranking = nlohmann::json::array();
    for (const auto& e : last->ranking)
        ranking.push_back({{"name", e.name}, {"viewId", e.viewId}, {"kills", e.kills}, {"team", TeamName(e.team)},
                           {"isMine", e.isMine}});
    // Three outcomes: null when the result carries no winning team, "Draw" when it carries
    // TeamID::None, and otherwise the team's name.
    nlohmann::json winner = nullptr;
    if (last->winner) winner = *last->winner == TeamID::None ? "Draw" : TeamName(*last->winner);
    // Whether the table is up now (the player has not played on yet).
    bool shown = false;
    // Each mode may use a different table class, so all three are searched, and one active object
    // among them is enough. Looking only for FinalTable would depend on the other two being
    // derived from it.
    for (auto* t : engine::FindObjectsOfType<FinalTable>()) shown = shown || t->gameObject()->activeInHierarchy();
    for (auto* t : engine::FindObjectsOfType<TeamFightFinalTable>()) shown = shown || t->gameObject()->activeInHierarchy();
    for (auto* t : engine::FindObjectsOfType<CaptureFlagFinalTable>()) shown = shown || t->gameObject()->activeInHierarchy();
    // "PvP" is the fallback: every mode other than the two team modes named here is reported under
    // it.
    const char* mode = last->mode == GameMode::TeamFight ? "TeamFight" : last->mode == GameMode::CaptureFlag ? "CaptureFlag" : "PvP";
    nlohmann::json flags = nullptr;
    // The pair is ordered, team A first: (3, 1) becomes TeamA 3 and TeamB 1. When the result
    // carries no team scores, "captures" stays null, which differs from a 0 to 0 result.
    if (last->teamScores) flags = {{"TeamA", last->teamScores->first}, {"TeamB", last->teamScores->second}};
    return {{"mode", mode},
            {"captures", flags},
            {"shown", shown},
            {"match", last->matchesFinished},
            {"ranking", ranking},
            {"winner", winner},
            {"rank", last->rank},
            {"reward", {{"coins", last->coins}, {"exp", last->exp}, {"paid", last->paid}}}};
}
// The sandbox's placed items on this peer (who holds each: the holder's view id, 0 for nobody)
// and the titles of the profile's saved games.
nlohmann::json DescribeSandbox() {
    nlohmann::json items = nlohmann::json::array();
    for (InventoryObject* o : SandboxCatalogue::Items()) {
        const engine::Vector3 p = o->transform()->position();
        items.push_back({{"template", o->templateName()},
                         {"category", EnumName(o->category)},
                         {"position", {p.x, p.y, p.z}},
                         {"selectedBy", o->selectedBy()}});
    }
    // "items" and "savedGames" are always written. "catalogue" and "held" below are added only
    // when their widget or local manager exists, so a missing "held" means there is no manager,
    // while a null one means that nothing is held.
    nlohmann::json out = {{"items", items}, {"savedGames", GameSavingManager::GetSavedGamesList()}};
    // The catalogue as the player sees it: open or not, its tabs and the listed items.
    if (const InventaryWidget* w = InventaryWidget::instance) {
        nlohmann::json tabs = nlohmann::json::array(), listed = nlohmann::json::array();
        for (InventoryCategoryType c : w->tabs()) tabs.push_back(EnumName(c));
        // Lists the widget's current buttons and not the whole catalogue, so the result belongs to
        // the tab given as "tab". A button without an icon image gets an empty string as its icon.
        for (const InventaryItemButton* b : w->itemButtons())
            listed.push_back({{"template", b->templateName}, {"locked", b->locked},
                              {"icon", b->icon ? b->icon->sprite.id : std::string()}});
        out["catalogue"] = {{"open", w->isOpen()}, {"tab", EnumName(w->shownCategory())}, {"tabs", tabs}, {"items", listed}};
    }
    if (const PlayerInventaryManager* m = PlayerInventaryManager::Local())
        out["held"] = m->currentItemObject ? nlohmann::json(m->currentItemObject->templateName()) : nlohmann::json(nullptr);
    return out;
}

// Capture the flag's flags: whose, home, carried or dropped, by whom, where.
nlohmann::json DescribeFlags() {
    nlohmann::json out = nlohmann::json::array();
    for (Flag* f : engine::FindObjectsOfType<Flag>()) {
        const engine::Vector3 p = f->transform()->position();
        const Flag::State s = f->state();
        // "dropped" is what remains after the other two states, so a new value in Flag::State
        // would be reported as dropped until it is given its own case here.
        const char* state = s == Flag::State::Home ? "home" : s == Flag::State::Carried ? "carried" : "dropped";
        // The flag's owner counts as its carrier only while the state is Carried; in the other
        // states whatever owner() holds is left out of the report.
        const CharacterMotor* carrier = s == Flag::State::Carried ? f->owner() : nullptr;
        out.push_back({{"team", TeamName(f->myTeam)},
                       {"state", state},
                       {"carrier", character::ViewIdOf(carrier)},
                       {"position", {p.x, p.y, p.z}}});
    }
    return out;
}
nlohmann::json DescribeCaptures() {
    // The scores as the mode's manager holds them now. The "captures" inside the last final table
    // come from that stored result instead, so the two can differ. Null when no such manager
    // exists.
    const CaptureFlagModeManager* m = CaptureFlagModeManager::instance;
    if (!m) return nullptr;
    return {{"TeamA", m->teamAScore}, {"TeamB", m->teamBScore}};
}
// Which view the main camera shows: a first- or third-person view needs our character to look
// from; anything else is the scene's own overview.
nlohmann::json DescribeCamera(const GameController* gc) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return nullptr;
    // Only the first- and third-person views below depend on this. The killer, vehicle and orbit
    // views are judged by their own component and target, with or without a character of ours.
    const bool ours = gc && gc->OurCharacter();
    const engine::Vector3 p = cam->transform()->position(), e = cam->transform()->eulerAngles();
    // Where it stands and how it looks, so a picture's checks can find things in it.
    nlohmann::json out = {{"object", cam->gameObject()->name}, {"position", {p.x, p.y, p.z}},
                          {"euler", {e.x, e.y, e.z}}, {"fieldOfView", cam->fieldOfView}};
    // Stays in force unless a branch below replaces it, so a camera whose view scripts are all
    // disabled or lack a target is reported as "Overview".
    const char* view = "Overview";
    const FPSCamera* fps = cam->gameObject()->GetComponent<FPSCamera>();
    const TPSCamera* tps = cam->gameObject()->GetComponent<TPSCamera>();
    const KillerCamera* killer = cam->gameObject()->GetComponent<KillerCamera>();
    const CarCamera* carCam = cam->gameObject()->GetComponent<CarCamera>();
    const HeliCamera* heliCam = cam->gameObject()->GetComponent<HeliCamera>();
    const HorseCamera* horseCam = cam->gameObject()->GetComponent<HorseCamera>();
    const MouseOrbit2* orbit = cam->gameObject()->GetComponent<MouseOrbit2>();
    // The first match wins, so the order is a priority: if KillerCamera and FPSCamera were both
    // enabled with their targets set, the view would be "Killer". Vehicle views likewise come
    // before the first- and third-person ones. A new view has to be placed with this in mind.
    if (killer && killer->enabled() && killer->target) {
        view = "Killer";
    } else if (carCam && carCam->enabled() && carCam->target) {
        // Cars and planes share the CarCamera component, so the view's name is taken from what the
        // camera follows: a target with a PlaneController gives "Plane", any other "Car".
        view = carCam->target->GetComponent<PlaneController>() ? "Plane" : "Car";
    } else if (heliCam && heliCam->enabled() && heliCam->Target) {
        view = "Heli";
    } else if (horseCam && horseCam->enabled() && horseCam->target) {
        view = "Horse";
        // Written for the horse view only, so a reader must not expect "distance" at this level in
        // the others; the orbit branch puts its own inside "orbit".
        out["distance"] = horseCam->distance;
    } else if (ours && fps && fps->enabled() && fps->ourPlayer) {
        view = "FirstPerson";
    } else if (ours && tps && tps->enabled()) {
        view = "ThirdPerson";
    } else if (orbit && orbit->enabled() && orbit->target) {
        // Still the scene's overview, turned by the mouse about its pivot.
        out["orbit"] = {{"distance", orbit->shownDistance}, {"yaw", orbit->x}, {"pitch", orbit->y}};
    }
    out["view"] = view;
    return out;
}
// The overhead map's camera: on or off, whom it follows, where it stands and its place on the
// screen (fractions, from the bottom left).
nlohmann::json DescribeMiniMap() {
    const MiniMapCamera* m = MiniMapCamera::instance;
    if (!m) return nullptr;
    // The map's camera component is looked up separately from the script that steers it, and may
    // be missing. In that case "on" is false and "rect" is left out, while the rest is still
    // reported.
    const engine::Camera* c = m->GetComponent<engine::Camera>();
    const auto* targetView = m->target ? m->target->GetComponent<netservice::NetworkView>() : nullptr;
    const engine::Vector3 p = m->transform()->position();
    // "on" needs the script enabled, its object active in the hierarchy and the camera itself
    // enabled; any one of them switched off makes it false. "target" is null both when nothing is
    // followed and when the followed object has no NetworkView.
    nlohmann::json out = {{"object", m->gameObject()->name},
                          {"on", m->enabled() && m->gameObject()->activeInHierarchy() && c && c->enabled()},
                          {"target", targetView ? nlohmann::json(targetView->ViewId()) : nlohmann::json()},
                          {"height", m->height},
                          {"position", {p.x, p.y, p.z}}};
    if (c) out["rect"] = {c->rect.x, c->rect.y, c->rect.width, c->rect.height};
    return out;
}
// Every vehicle here: its kind, view, pose, speed, hit points and driver's view id (or none);
// for cars, motorbikes and tanks also the template they are made from.
nlohmann::json DescribeVehicles() {
    nlohmann::json out = nlohmann::json::array();
    for (Vehicle* v : engine::FindObjectsOfType<Vehicle>()) {
        const engine::Vector3 p = v->transform()->position();
        // Both casts give null for other kinds of vehicle, and the code below relies on that to
        // choose where the speed comes from and which extra keys are written.
        const auto* car = dynamic_cast<const CarController*>(v);
        const auto* horse = dynamic_cast<const HorseController*>(v);
        // An empty seat and a driver object without a NetworkView both end as a null "driver".
        engine::GameObject* d = v->driverObject();
        const auto* dv = d ? d->GetComponent<netservice::NetworkView>() : nullptr;
        // "Car" stands if no name in the enum's table has this vehicle's value. The loop does not
        // stop at a match, so if two names shared a value the later one would be reported.
        std::string kind = "Car";
        for (const auto& [name, value] : engine::EnumNames<VehicleType>::get())
            if (value == static_cast<int>(v->vehicleType)) kind = name;
        // The aircraft's speed is their body's (on a copy, kinematic, that is 0: read the owner's).
        float speed = car ? car->speed() : horse ? horse->speed() : 0.0f;
        // Reached only by vehicles that are neither car nor horse. With no body, or a kinematic
        // one, the speed keeps the 0 it was given above; otherwise it is the length of the
        // velocity, so a body moving at (3, 0, 4) reports 5, with no sign for direction.
        if (!car && !horse)
            if (auto* rb = v->GetComponent<engine::Rigidbody>(); rb && !rb->isKinematic) speed = rb->velocity().magnitude();
        nlohmann::json entry = {{"kind", kind},
                                {"viewId", v->ViewId()},
                                {"position", {p.x, p.y, p.z}},
                                {"speed", speed},
                                {"heading", v->transform()->eulerAngles().y},
                                {"hitPoints", v->hp()},
                                {"highest", v->highest()},
                                {"driver", dv ? nlohmann::json(dv->ViewId()) : nlohmann::json()}};
        // The vehicle types know no tank (it drives as a car): a ground vehicle's template names it.
        if (car && !car->carName.empty()) entry["template"] = car->carName;
        // "liftForce" appears for helicopters and planes, "throttle" for planes alone. For other
        // vehicles the keys are absent, not zero.
        if (const auto* heli = dynamic_cast<const HelicopterController*>(v)) entry["liftForce"] = heli->liftForce;
        if (const auto* plane = dynamic_cast<const PlaneController*>(v)) {
            entry["liftForce"] = plane->liftForce;
            entry["throttle"] = plane->throttle();
        }
        out.push_back(entry);
    }
    return out;
}
// The survival: the wave, every bot with its hit points, where it is and its target, and
// how long any agent was stuck without progress.
nlohmann::json DescribeSurvival() {
    // Always gives an object, in other modes too: with no ZombieManager the wave is -1, and with
    // no BotController in the scene "zombies" is an empty array.
    nlohmann::json s;
    ZombieManager* zm = ZombieManager::instance;
    s["wave"] = zm ? zm->currentWave : -1;
    nlohmann::json bots = nlohmann::json::array();
    for (BotController* b : engine::FindObjectsOfType<BotController>()) {
        engine::Vector3 p = b->transform()->position();
        // Unlike the entry for shooter bots, "onNavMesh" here also asks that the agent be enabled,
        // so a bot whose agent is switched off reports false wherever it stands.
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
    // Asked of the whole world's navigation and not of the bots listed above, so it can be larger
    // than each of their own figures. It is the same reading that the root of the report carries
    // under the same name.
    s["longestStuckSeconds"] = world ? engine::NavMeshWorld::Of(*world).longestStuckSeconds() : 0.0f;
    return s;
}
}  // namespace

// The chat as drawn (markup removed), the kick window's rows, why we last left a room.
static void AddChatReport(nlohmann::json& r) {
    // Filled only from a GameWindow that exists; otherwise "chat" is still written, as an empty
    // array.
    nlohmann::json chat = nlohmann::json::array();
    if (GameWindow* window = GameWindow::instance)
        for (const auto& slot : window->chatLines) {
            // A line counts as drawn when it has text and its parent object is active in the
            // hierarchy. Text left in a line under a hidden parent is therefore not reported. The
            // parent is fetched only from a slot that is set.
            engine::Transform* parent = slot ? slot->transform()->parent() : nullptr;
            if (slot && !slot->text.empty() && parent && parent->gameObject()->activeInHierarchy())
                chat.push_back(engine::StripRichText(slot->text));
        }
    r["chat"] = chat;
    nlohmann::json rows = nlohmann::json::array();
    // The rows are read only while the window is shown, so an empty "kickList" can mean a closed
    // window as well as one without rows. Rows without a name text are skipped, and a missing
    // index text becomes an empty string.
    if (KickOutWindow* kick = KickOutWindow::instance; kick && kick->shown())
        for (const auto& row : kick->rows)
            if (row && row->playerNameText)
                rows.push_back({{"index", row->indexText ? row->indexText->text : ""},
                                {"name", row->playerNameText->text},
                                {"viewId", row->viewId}});
    r["kickList"] = rows;
    // An empty string means that no reason is recorded and is reported as null; otherwise the
    // reason is wrapped in an object. The banner below uses the same convention but is given as a
    // plain string.
    const std::string& left = KickOutWindow::lastLeaveReason.get();
    r["lastLeave"] = left.empty() ? nlohmann::json(nullptr) : nlohmann::json{{"reason", left}};
    r["remoteConfig"] = {{"state", NetworkManager::state.get()}, {"reason", NetworkManager::reason.get()}};
    const std::string& banner = NewGameBanner::shownId.get();
    r["banner"] = banner.empty() ? nlohmann::json(nullptr) : nlohmann::json(banner);
}

// Works in any scene, with or without a match: the network, room, controller and world are each
// tested before use, and a default takes their place. The default JSON type keeps its keys sorted,
// so the order of the assignments does not show in the text; it matters only if two of them write
// the same key, when the later one stays.
std::string MatchReportJson() {
    nlohmann::json r;
    r["scene"] = engine::SceneManager::GetActiveScene().name;
    netservice::Network* net = netservice::Network::Current();
    // Outside a room, or with no network at all, the room's name is an empty string and the player
    // count 0. The network's clock is read separately, so it is still reported when there is a
    // network but no room.
    const auto* room = net ? net->room() : nullptr;
    r["room"] = room ? room->name : "";
    r["playerCount"] = room ? room->PlayerCount() : 0;
    r["networkTime"] = net ? net->time() : 0.0;
    r["gameTime"] = engine::Time::time();
    GameController* gc = GameController::instance;
    // Null both without a controller and when the controller has no character for us, since
    // Describe turns a null character into JSON null.
    r["ourPlayer"] = gc ? Describe(gc->OurCharacter()) : nullptr;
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
    r["vehicles"] = DescribeVehicles();
    r["miniMap"] = DescribeMiniMap();
    r["bodyguards"] = DescribeBodyguards();
    // The key exists only when the picker widget does, so test for its presence before reading it.
    if (BodyguardsWidget* w = BodyguardsWidget::instance) r["bodyguardPicker"] = w->listed();
    r["match"] = DescribeMatch(gc);
    r["lastFinalTable"] = DescribeFinalTable();
    r["flags"] = DescribeFlags();
    r["captures"] = DescribeCaptures();
    // A plain true or false: a window that does not exist counts as not shown.
    r["killerWindow"] = MyKillerWindow::instance.get() && MyKillerWindow::instance.get()->IsShown();
    r["survival"] = DescribeSurvival();
    AddChatReport(r);
    r["sandbox"] = DescribeSandbox();
    // Takes the root object itself and adds several keys at its top level, so a key chosen
    // elsewhere in this function must not clash with the ones it writes.
    AddMenuReport(r);  // screen, roomBrowser, gameType, and the room's mode and map
    r["language"] = LocalizatioManager::LanguageCode(LocalizatioManager::currentLangKey);
    r["deviceTier"] = {{"weak", Device::isWeakDevice()},
                       {"switchedOff", Device::switchedOff.get()},
                       {"memoryMB", Device::systemMemorySize()},
                       {"chip", Device::graphicsDeviceName()},
                       {"lowDepthBuffer", Device::IsLowDepthBuffer()}};
    // Indented by two spaces. With its default settings dump throws on a string that is not valid
    // UTF-8, which applies to every name and chat line gathered above, and it writes a float that
    // is NaN or infinite as null.
    return r.dump(2);
}

}  // namespace game
