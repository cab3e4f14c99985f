/*
 * Plays a character the way a player would: on the peer that owns it, each frame it picks a gun,
 * looks for an enemy, aims, fires and walks by setting the motor's look point, trigger and
 * movement direction. Look chooses target_, which Aim, Fight and Walk share. Aim runs before
 * Fight, which fires only when aligned_ is set, and before Walk, which expresses the path's
 * direction relative to the body's new heading. The navigation agent plans the way but does not
 * move the body. In capture the flag, FlagObjective supplies a goal that comes before pursuit and
 * roaming.
 */
#include "game/modes/ShooterBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/RandomSeeds.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/Physics.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "game/character/CharacterSync.h"
#include "game/match/ArenaScript.h"
#include "game/match/AmmoGenerator.h"
#include "game/match/ArenaBonus.h"
#include "game/match/GameController.h"
#include "game/modes/Flag.h"
#include "game/modes/FlagPoint.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "netservice/client/NetworkView.h"

namespace game {

using engine::Mathf;
using engine::Vector3;

ENGINE_REGISTER(ShooterBot) { t.Field("level", &ShooterBot::level).Range(0, ShooterBot::Levels - 1); }

CharacterMotor* ShooterBot::motor() const { return motor_.get(); }
CharacterMotor* ShooterBot::target() const { return target_.get(); }

// The level is clamped first, so a number out of range gets the nearest skill: -1 plays as 0, and
// anything above the top as the top.
ShooterBot::Skill ShooterBot::SkillOf(int level) {
    switch (std::clamp(level, 0, Levels - 1)) {
        case 0: return {0.7f, 6.0f, 240.0f};
        case 1: return {0.45f, 3.5f, 360.0f};
        default: return {0.25f, 1.5f, 540.0f};
    }
}

namespace {
// Yaw in degrees, measured from +Z towards +X: a point straight along +X is at 90.
float Heading(Vector3 from, Vector3 to) { return std::atan2(to.x - from.x, to.z - from.z) * Mathf::Rad2Deg; }
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

void ShooterBot::Awake() {
    motor_ = GetComponent<CharacterMotor>();
    damage_ = GetComponent<CharacterDamage>();
    if (auto* view = GetComponent<netservice::NetworkView>()) {
        const auto& data = view->instantiationData();
        // The level comes with the data the character was created with, so it replaces the
        // registered field's value. Data that is too short, or of another type, leaves the field
        // as it was.
        if (data.size() > CharacterMotor::BotLevelDatum)
            if (const std::uint8_t* l = data[CharacterMotor::BotLevelDatum].Get<std::uint8_t>())
                level = std::clamp(static_cast<int>(*l), 0, Levels - 1);
    }
    // Characters do not hide each other; walls, ground and props do.
    sightMask_ = ~(static_cast<std::uint32_t>(engine::LayerMask::GetMask({"Player"})) | engine::Physics::IgnoreRaycastLayer);
}

void ShooterBot::Start() {
    GameController::MatchFinidhed->Subscribe(this, [this] {
        // Ownership is tested when the match ends, not when subscribing, so the peer that owns the
        // bot at that moment runs the rest.
        if (CharacterMotor* m = motor(); m && m->IsMine()) StartRoutine(RestAfterMatch());
    });
}

engine::Routine ShooterBot::RestAfterMatch() {
    // Stopping comes before the pause because Update returns early for a paused bot, and a held
    // trigger or a movement direction would otherwise stay set.
    StopAll();
    if (CharacterMotor* m = motor()) m->EnterPauseMode();
    co_await engine::Seconds(MatchRest);
    // The motor is fetched again after the wait: by then it may be gone or belong to another peer,
    // which must not reset it from here.
    CharacterMotor* m = motor();
    if (!m || !m->IsMine()) co_return;
    m->OutFromPauseMode();
    m->ResetOnPlayAgain();
}

Vector3 ShooterBot::eyes() const {
    const float k = transform()->localScale().y;
    return transform()->position() + Vector3{0, EyeHeight * k, 0};
}

// Counts from the moment the present target was chosen; later looks that confirm the same target
// do not restart it.
float ShooterBot::TargetSeenFor() const { return target_ ? engine::Time::time() - seenSince_ : 0.0f; }

// Outside team modes everyone else alive is an enemy. In a team mode only a shared team spares the
// other, and a bot with no team spares nobody. Paused characters and those in cars are left alone.
bool ShooterBot::IsEnemy(const CharacterMotor& other) const {
    const CharacterMotor* me = motor();
    if (!me || &other == me || !other.IsAlive() || other.isPaused || other.isInCar()) return false;
    if (const auto* d = other.GetComponent<CharacterDamage>(); d && d->dead()) return false;
    return !(CharacterMatch::IsTeamMode() && me->myTeam != TeamID::None && other.myTeam == me->myTeam);
}

// Casts one ray from the eyes to the other's chest, both heights scaled with the body. The ray
// ends at the chest, so a wall behind the other does not count.
bool ShooterBot::CanSee(const CharacterMotor& other) const {
    const Vector3 from = eyes();
    const Vector3 to = other.transform()->position() + Vector3{0, ChestHeight * other.transform()->localScale().y, 0};
    const Vector3 d = to - from;
    const float distance = d.magnitude();
    if (distance > SightRange) return false;
    // At practically no distance there is no direction to divide out, and nothing can stand
    // between.
    if (distance < 1e-3f) return true;
    return !engine::Physics::Raycast(from, d / distance, distance, sightMask_);
}

void ShooterBot::Update() {
    CharacterMotor* m = motor();
    if (!m || !m->IsMine()) return;
    if (!seeded_) {
        random_.seed(engine::RandomSeeds::Next());
        seeded_ = true;
    }
    if (!agent_) {
        // The map's mesh (its bake, or built now) when no bot asked for it yet.
        engine::NavMeshWorld::Of(world()).RequestBuild();
        agent_ = gameObject()->AddComponent<engine::NavMeshAgent>();
        // The agent serves as a planner only: Walk reads its desired velocity and the motor does
        // the moving. If the agent also wrote the position or rotation, the two would pull the
        // body apart.
        agent_->updatePosition = false;
        agent_->updateRotation = false;
        agent_->stoppingDistance = 0.5f;
    }
    const float now = engine::Time::time();
    if (m->isPaused) return;
    if ((damage_ && damage_->dead()) || !m->IsAlive()) {
        WhileDead(now);
        return;
    }
    // Cleared on every living frame, so the next death starts its own respawn delay and may ask
    // again.
    deadSince_ = -1;
    respawnAsked_ = false;
    Think(now);
}

void ShooterBot::OnDisable() {
    target_ = nullptr;
    chasing_ = false;
}

// Lets go of everything the bot holds down. The roam mark goes together with the path, since Walk
// takes hasRoamGoal_ to mean that the agent's destination is a roaming place.
void ShooterBot::StopAll() {
    CharacterMotor* m = motor();
    if (!m) return;
    m->moveNormalDir = {};
    if (m->isNowShooting) m->StopShooting();
    if (agent_) agent_->ResetPath();
    hasRoamGoal_ = false;
    target_ = nullptr;
}

void ShooterBot::WhileDead(float now) {
    // A negative deadSince_ means this death has not been handled yet, so the bot is stopped once,
    // on the first dead frame.
    if (deadSince_ < 0) {
        deadSince_ = now;
        StopAll();
    }
    // Back as a player comes back from his killer window; once, until the respawn arrives.
    if (damage_ && damage_->dead() && !respawnAsked_ && now - deadSince_ >= RespawnDelay) {
        respawnAsked_ = true;
        damage_->Respawn();
    }
}

void ShooterBot::ChooseGun() {
    CharacterMotor* m = motor();
    PlayerWeaponManager* w = m ? m->playerWeaponManager() : nullptr;
    if (!w || w->currentWeapon() || w->BoughtWeapons.empty()) return;
    // Any gun of the catalogue: a bot owns nothing in the player's shop.
    std::vector<int> guns;
    for (int i = 0; i < w->GunCount(); ++i)
        if (const BaseWeaponScript* g = w->BoughtWeapons[static_cast<std::size_t>(i)].get(); g && g->weaponClass == WeaponClass::Gun)
            guns.push_back(i);
    // Keeps the draw below valid when no entry is a gun: size() - 1 of an empty list would wrap
    // round to a huge index.
    if (guns.empty()) guns.push_back(0);
    m->SelectWeapon(guns[std::uniform_int_distribution<std::size_t>(0, guns.size() - 1)(random_)]);
}

void ShooterBot::Think(float now) {
    ChooseGun();
    // Sight costs a ray for each candidate, so it is checked once per SightPeriod, while aiming,
    // firing and walking go on every frame with the target last found.
    if (now >= nextLook_) {
        nextLook_ = now + SightPeriod;
        Look(now);
    }
    Aim(now);
    PlayerWeaponManager* w = motor()->playerWeaponManager();
    Fight(now, w ? w->currentWeapon() : nullptr);
    Walk(now);
}

// Keeps the present target while it stays a visible enemy, even if a nearer one turns up. Once it
// is lost, its position at that check becomes the place to chase, and a new target is sought in
// the same call.
void ShooterBot::Look(float now) {
    CharacterMotor* m = motor();
    GameController* gc = GameController::instance;
    if (!gc) return;
    CharacterMotor* current = target_.get();
    if (current && !(IsEnemy(*current) && CanSee(*current))) {
        lastSeenAt_ = current->transform()->position();
        lostAt_ = now;
        chasing_ = true;
        target_ = nullptr;
        current = nullptr;
    }
    if (current) {
        lastSeenAt_ = current->transform()->position();
        return;
    }
    const Vector3 here = transform()->position();
    const float facing = transform()->eulerAngles().y;
    CharacterMotor* best = nullptr;
    // Starts at the sight range, so only candidates closer than that compete. A flag carrier's
    // distance is scaled by 0.4: at 50 he ranks as if at 20 and beats an enemy at 25. CanSee still
    // measures his true distance.
    float bestDistance = SightRange;
    for (CharacterMotor* other : gc->AllPlayers()) {
        if (!other || !IsEnemy(*other)) continue;
        float d = Vector3::Distance(here, other->transform()->position());
        // Whoever carries a flag is the one to stop or to cover.
        for (const auto& f : ModeFlags())
            if (f && f->state() == Flag::State::Carried && f->myOwner.get() == other) d *= 0.4f;
        if (d >= bestDistance) continue;
        // Beside and ahead; what hurt it last it turns to, wherever that stood.
        const bool attacker = other->ViewId() != 0 && other->ViewId() == m->lastDamagedMeViewId();
        if (!attacker && std::fabs(Mathf::DeltaAngle(facing, Heading(here, other->transform()->position()))) > FieldOfView / 2)
            continue;
        if (!CanSee(*other)) continue;
        best = other;
        bestDistance = d;
    }
    if (best) {
        target_ = best;
        // The reaction time in Fight runs from here, so each newly chosen target is met with a
        // fresh delay.
        seenSince_ = now;
        lastSeenAt_ = best->transform()->position();
        chasing_ = false;
    }
}

void ShooterBot::TurnTowards(float heading, float dt) {
    // The turn is limited by frame time: at 360 degrees a second, a frame of 0.02 seconds turns
    // the body by at most 7.2 degrees.
    const float yaw = Mathf::MoveTowardsAngle(transform()->eulerAngles().y, heading, SkillOf(level).turnSpeed * dt);
    transform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
}

// Turns the body towards the target, the walking direction or the last seen place, in that order,
// then gives the motor and the weapon manager one common look point.
void ShooterBot::Aim(float now) {
    CharacterMotor* m = motor();
    const float dt = engine::Time::deltaTime();
    const Vector3 from = eyes();
    Vector3 aim;
    if (CharacterMotor* t = target_.get()) {
        // The error is held for AimDrift seconds instead of being drawn every frame, so the aim
        // wanders rather than trembles.
        if (now >= nextDrift_) {
            nextDrift_ = now + AimDrift;
            std::uniform_real_distribution<float> u(-1.0f, 1.0f);
            aimError_ = {u(random_), u(random_) * 0.5f, u(random_)};
        }
        const Vector3 chest = t->transform()->position() + Vector3{0, ChestHeight * t->transform()->localScale().y, 0};
        // Turns an angle into a length at the target's distance: 3.5 degrees at 20 units gives
        // about 1.22, which is the largest miss along X and Z; the height misses by half that at
        // most.
        const float spread = std::tan(SkillOf(level).aimError * Mathf::Deg2Rad) * Vector3::Distance(from, chest);
        aim = chest + aimError_ * spread;
        TurnTowards(Heading(from, aim), dt);
        // Measured against the point with its error included, so a bot counts as aligned while it
        // is about to miss.
        aligned_ = std::fabs(Mathf::DeltaAngle(transform()->eulerAngles().y, Heading(from, aim))) <= AimTolerance;
    } else {
        aligned_ = false;
        const Vector3 v = agent_ ? agent_->desiredVelocity() : Vector3{};
        if (v.sqrMagnitude() > 0.01f) TurnTowards(std::atan2(v.x, v.z) * Mathf::Rad2Deg, dt);
        else if (chasing_) TurnTowards(Heading(from, lastSeenAt_), dt);
        aim = from + transform()->forward() * 20.0f;
    }
    // Where the body faces the look goes, as the first-person camera turns a player.
    const float distance = std::max(1.0f, Vector3::Distance(from, aim));
    const float yaw = transform()->eulerAngles().y * Mathf::Deg2Rad;
    // Until the body has turned far enough, the look point lies straight ahead of it, at the aim's
    // distance and height, so the bot does not look or shoot sideways out of its own body.
    Vector3 look = aligned_ ? aim : from + Vector3{std::sin(yaw), 0, std::cos(yaw)} * distance + Vector3{0, aim.y - from.y, 0};
    m->SetTargetAndLookPoint(look, CamMode::TPSnormal);
    if (PlayerWeaponManager* w = m->playerWeaponManager()) w->bulletTargetPoint = look;
    lookPoint_ = look;
    looking_ = true;
}

// Tilts the upper body towards the look point. It runs after Update, where Aim has set that point
// for this frame.
void ShooterBot::LateUpdate() {
    CharacterMotor* m = motor();
    if (!m || !m->IsMine()) return;
    if (!spine_) {
        auto* sync = m->GetComponent<CharacterSync>();
        spine_ = sync ? sync->spineBone.get() : nullptr;
        if (!spine_) return;
        // The rest pose is stored once and each frame's tilt is applied to it; tilting the current
        // rotation instead would add up frame after frame.
        spineRest_ = spine_->localRotation();
    }
    float pitch = 0;
    if (looking_ && m->IsAlive() && !m->isPaused) {
        const Vector3 d = lookPoint_ - eyes();
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        // A look point 5 ahead and 5 up gives 45 degrees, applied below as -45; steeper looks stop
        // at 60 either way.
        pitch = Mathf::Clamp(std::atan2(d.y, std::max(flat, 0.01f)) * Mathf::Rad2Deg, -60.0f, 60.0f);
    }
    // Aim must set this again each frame; a frame without aiming, as when dead or paused, brings
    // the spine back to rest.
    looking_ = false;
    // Up is a lean back: a positive turn about the local X axis tilts forward and down.
    spine_->SetLocalRotation(spineRest_ * engine::Quaternion::Euler(-pitch, 0, 0));
}

// Reloading comes before shooting. With a magazine of 30, a bot without a target reloads below 10
// rounds, while one with a target waits until it is empty.
void ShooterBot::Fight(float now, BaseWeaponScript* gun) {
    CharacterMotor* m = motor();
    CharacterMotor* t = target_.get();
    if (!gun) return;
    // The reload button: an empty magazine, or a low one with nobody about.
    if (!gun->isReloading && (gun->ammo() <= 0 || (!t && gun->ammo() < gun->MAX_AMMO / 3))) {
        if (m->isNowShooting) m->StopShooting();
        gun->Reload();
        return;
    }
    const bool reacted = t && now - seenSince_ >= SkillOf(level).reactionTime;
    const bool fire = reacted && aligned_ && !gun->isReloading;
    if (!fire) {
        if (m->isNowShooting) m->StopShooting();
        return;
    }
    // A gun that fires once a press is pressed again; one that fires while held is held.
    const float tap = std::max({gun->shootDuration, gun->shotInterval, 0.3f});
    if (!m->isNowShooting) {
        m->StartShoot();
        // The motor may not have started shooting, so the press is timed only when it did.
        if (m->isNowShooting) lastTrigger_ = now;
    } else if (!gun->isLoopShooting && now - lastTrigger_ >= tap) {
        // This only releases the trigger; the next frame that still wants to fire finds
        // isNowShooting cleared and presses again.
        m->StopShooting();
    }
    PlayerWeaponManager* w = m->playerWeaponManager();
    // The target is certainly set here, because fire requires reacted, which requires a target.
    const float d = Vector3::Distance(transform()->position(), t->transform()->position());
    if (w && w->grenadesCount > 0 && now >= nextGrenade_ && d >= GrenadeMinRange && d <= GrenadeMaxRange) {
        // The wait is stretched at random: a period of 10 seconds would become 7 to 15, so bots do
        // not throw in step.
        nextGrenade_ = now + GrenadePeriod * std::uniform_real_distribution<float>(0.7f, 1.5f)(random_);
        m->ThrowGrenade();
    }
}

// Gathers where players tend to be worth meeting: bonuses, ammunition points and the spawn points
// of all sides. The list is built anew on each call, so it holds the bonuses present now.
std::vector<Vector3> ShooterBot::PlacesOfInterest() const {
    std::vector<Vector3> out;
    for (ArenaBonus* b : engine::FindObjectsOfType<ArenaBonus>()) out.push_back(b->transform()->position());
    for (AmmoGenerator* g : engine::FindObjectsOfType<AmmoGenerator>())
        for (const auto& p : g->respawnPoints)
            if (p) out.push_back(p->position());
    if (ArenaScript* arena = ArenaScript::instance)
        for (const auto* list : {&arena->RespawnPoints, &arena->TeanARespawnPoints, &arena->TeanBRespawnPoints})
            for (const auto& p : *list)
                if (p) out.push_back(p->position());
    return out;
}

bool ShooterBot::Roam() {
    const std::vector<Vector3> places = PlacesOfInterest();
    if (places.empty() || !agent_) return false;
    std::uniform_int_distribution<std::size_t> pick(0, places.size() - 1);
    // Four draws at most. A place too near or out of reach uses one up, so this can fail although
    // places exist; Walk then tries again on a later plan.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const Vector3 p = places[pick(random_)];
        if (Flat(p, transform()->position()) < Arrived * 2) continue;
        if (agent_->SetDestination(p)) return hasRoamGoal_ = true;
    }
    return hasRoamGoal_ = false;
}

// Picks one reason to move, in this order: a fight at close range, the flag goal, the target, the
// place where a target was lost, and last a roaming place. The agent's velocity then becomes the
// motor's movement direction.
void ShooterBot::Walk(float now) {
    CharacterMotor* m = motor();
    engine::NavMeshAgent* a = agent_.get();
    if (!a) return;
    a->speed = m->currentSpeed;
    CharacterMotor* t = target_.get();
    const Vector3 here = transform()->position();
    bool strafing = false;
    Vector3 goal;
    bool carrying = false;
    // During a detour FlagObjective is not called, so guarding_ and holding_ keep older values;
    // they are read only together with objective.
    const bool objective = now >= detourUntil_ && FlagObjective(now, goal, carrying);
    // On its way to a flag, a point or a carrier it does not stop to fight: it shoots on the way.
    const bool pressOn = objective && !guarding_ && !holding_;
    if (t && !pressOn && Vector3::Distance(here, t->transform()->position()) <= EngageDistance) {
        // Near enough: it stands its ground and steps from side to side.
        a->isStopped = true;
        strafing = true;
        if (now >= nextStrafe_) {
            nextStrafe_ = now + std::uniform_real_distribution<float>(0.8f, 2.0f)(random_);
            // One of -0.7, 0 and 0.7: left, standing or right, kept until the next draw.
            strafe_ = std::uniform_int_distribution<int>(-1, 1)(random_) * 0.7f;
        }
    } else {
        a->isStopped = false;
        // Destinations are chosen again at most every PlanPeriod (the agent itself plans the
        // way to the one it has on), or at once on arrival.
        const bool due = now >= nextPlan_;
        auto plan = [&] { nextPlan_ = now + PlanPeriod; };
        if (objective && holding_) {
            chasing_ = false;
            a->isStopped = true;
        } else if (objective) {
            chasing_ = false;
            // A new path is asked for when there is none, when the present one is only a roam, or
            // when the goal has moved by more than 1: a shift of 0.5 keeps the path. The period
            // starts anew even if planning fails, so an unreachable goal is not retried every
            // frame.
            if (due && (!a->hasPath() || hasRoamGoal_ || Flat(a->destination(), goal) > 1.0f)) {
                plan();
                if (a->SetDestination(goal)) hasRoamGoal_ = false;
                else if (!hasRoamGoal_ || !a->hasPath()) Roam();
            }
        } else if (t) {
            const Vector3 at = t->transform()->position();
            // A moving enemy is allowed a shift of 2 before the way is planned again.
            if (due && (!a->hasPath() || hasRoamGoal_ || Flat(a->destination(), at) > 2.0f)) {
                plan();
                // An enemy off the mesh (on a roof, in the air) is not walked to: it roams on.
                if (a->SetDestination(at)) hasRoamGoal_ = false;
                else if (!hasRoamGoal_ || !a->hasPath()) Roam();
            }
        } else if (chasing_ && now - lostAt_ < MemorySeconds) {
            if (Flat(here, lastSeenAt_) < Arrived) {
                chasing_ = false;
            } else if (due && (!a->hasPath() || hasRoamGoal_ || Flat(a->destination(), lastSeenAt_) > 1.0f)) {
                plan();
                if (a->SetDestination(lastSeenAt_)) hasRoamGoal_ = false;
                else chasing_ = false;
            }
        } else {
            chasing_ = false;
        }
        // Tested after the branches above, so a chase given up in this frame turns into roaming at
        // once.
        if (!objective && !t && !chasing_) {
            const bool arrived = hasRoamGoal_ && a->hasPath() && a->remainingDistance() < Arrived;
            // Arrival does not wait for the planning period; a missing path does.
            if (arrived || (due && (!hasRoamGoal_ || !a->hasPath()))) {
                plan();
                Roam();
            }
        }
        // Held up: a jump as a player would try, then another way.
        if (a->stuckSeconds() > 1.0f && now - lastJump_ > 1.5f) {
            lastJump_ = now;
            m->Jump();
            // Sidesteps for 0.6 seconds along with the jump. The step takes effect below through
            // nextStrafe_, although the bot is not strafing in a fight.
            strafe_ = std::uniform_int_distribution<int>(0, 1)(random_) ? 0.8f : -0.8f;
            nextStrafe_ = now + 0.6f;
        }
        if (a->stuckSeconds() > 4.0f && (!t || objective) && now - lastDetour_ > 2.0f) {
            lastDetour_ = now;
            // The mode's goal waits while it takes another way.
            if (objective) detourUntil_ = now + DetourSeconds;
            Roam();
        }
    }
    const Vector3 v = a->isStopped ? Vector3{} : a->desiredVelocity();
    // World velocity becomes the body's own sideways and forward parts: a bot facing +X and
    // heading along +X gets {0, 1}. Only the direction is passed on, as the agent's speed was
    // itself taken from the motor.
    Vector3 local = v.sqrMagnitude() > 1e-4f ? transform()->InverseTransformDirection(v.normalized()) : Vector3{};
    float x = local.x, y = local.z;
    // The sidestep is added to the walk, so a step of 0.7 on {0, 1} gives {0.7, 1}; the clamp
    // keeps the sideways part within one.
    if (strafing || now < nextStrafe_) x = std::clamp(x + strafe_, -1.0f, 1.0f);
    m->moveNormalDir = {x, y};
}

// The scene's flags and points, found once: they live as long as the map.
const std::vector<engine::Ref<Flag>>& ShooterBot::ModeFlags() {
    if (!flagsFound_ && GameController::gameType() == GameMode::CaptureFlag) {
        flagsFound_ = true;
        for (Flag* f : engine::FindObjectsOfType<Flag>()) flags_.emplace_back(f);
        // points_ is filled here as well, so FlagObjective has to call this before it reads the
        // points.
        for (FlagPoint* p : engine::FindObjectsOfType<FlagPoint>()) points_.emplace_back(p);
    }
    return flags_;
}

// About a third of a team's bots guard their flag while it is home.
bool ShooterBot::Guards() const {
    const CharacterMotor* m = motor();
    // The choice follows from the view id, so it needs no agreement between bots: ids 3, 6 and 9
    // guard, 4 and 5 do not.
    return m && m->ViewId() % 3 == 0;
}

// Returns whether the mode gives the bot a goal. The order of the tests is the priority: bring a
// carried flag in, recover our dropped one, go after its carrier, guard or escort, and last fetch
// the enemy flag.
bool ShooterBot::FlagObjective(float now, Vector3& goal, bool& carrying) {
    guarding_ = false;
    holding_ = false;
    CharacterMotor* m = motor();
    if (!m || GameController::gameType() != GameMode::CaptureFlag || m->myTeam == TeamID::None) return false;
    Flag *ours = nullptr, *theirs = nullptr;
    for (const auto& f : ModeFlags())
        if (f) (f->myTeam == m->myTeam ? ours : theirs) = f.get();
    const FlagPoint *ourPoint = nullptr, *theirPoint = nullptr;
    for (const auto& p : points_)
        if (p) (p->team == m->myTeam ? ourPoint : theirPoint) = p.get();
    // Both flags and both points are needed, as the branches below use them without further tests.
    if (!ours || !theirs || !ourPoint || !theirPoint) return false;
    const Vector3 here = transform()->position();
    auto carrierOf = [](Flag* f) { return f->state() == Flag::State::Carried ? f->myOwner.get() : nullptr; };
    // With a flag, enemy or our own dropped one, it goes to its point: a capture or a return.
    if (carrierOf(theirs) == m || carrierOf(ours) == m) {
        carrying = true;
        goal = ourPoint->transform()->position();
        return true;
    }
    if (ours->state() == Flag::State::Dropped) {
        goal = ours->transform()->position();
        return true;
    }
    if (CharacterMotor* thief = carrierOf(ours)) {
        const Vector3 at = thief->transform()->position();
        // A near carrier is followed directly; with a distant one the bot heads for the other
        // team's point, where an enemy has to bring our flag to score.
        goal = Flat(here, at) < ChaseCarrierDistance ? at : theirPoint->transform()->position();
        return true;
    }
    if (Guards() || carrierOf(theirs)) {
        // Round its base: a guard, or cover for a team mate bringing the enemy flag home.
        if (now >= nextGuardSpot_) {
            // The spot is kept for a whole GuardPeriod; a new one each frame would shift the goal
            // and make Walk plan again and again.
            nextGuardSpot_ = now + GuardPeriod;
            std::uniform_real_distribution<float> u(-GuardRadius, GuardRadius);
            guardSpot_ = ourPoint->transform()->position() + Vector3{u(random_), 0, u(random_)};
        }
        goal = guardSpot_;
        guarding_ = true;
        return true;
    }
    goal = theirs->transform()->position();
    // A flag on its base is taken by two at least: alone it waits short of it for a team mate,
    // though not for ever.
    if (theirs->state() == Flag::State::Home && Flat(here, goal) < GatherDistance && Flat(here, goal) > GatherDistance - 12) {
        int mates = 0;
        if (GameController* gc = GameController::instance)
            for (CharacterMotor* c : gc->AllPlayers())
                if (c && c != m && c->myTeam == m->myTeam && c->IsAlive() && Flat(here, c->transform()->position()) < 12) ++mates;
        if (mates == 0) {
            if (waitingSince_ < 0) waitingSince_ = now;
            // When the wait runs out the goal stays the flag but holding_ turns false, so Walk
            // moves on. waitingSince_ is kept meanwhile, or the bot would stop again on the next
            // frame.
            holding_ = now - waitingSince_ < GatherSeconds;
            return true;
        }
    }
    // Reached with a team mate near, or outside the ring: the next lonely wait counts from its own
    // start.
    waitingSince_ = -1;
    return true;
}

}  // namespace game
