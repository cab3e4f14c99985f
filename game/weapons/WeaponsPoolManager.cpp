/*
 * Hands out projectiles and impact effects from object pools, choosing the template by bullet
 * type. Projectiles leave through SpawnBullet, which fills in the shooter's data, and this code
 * sets no return time for them. Effects take another path: each Show method spawns one, notes it
 * as the latest of its kind and enters it in returns_ with the time it is due back, and Update
 * recycles what has fallen due. Awake publishes the instance for its world, while Start makes the
 * pools, and does so in a running match alone.
 */
#include "game/weapons/WeaponsPoolManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/platform/pool/ObjectPool.h"
#include "game/weapons/WeaponsMatch.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;
namespace ObjectPool = engine::ObjectPool;

ENGINE_REGISTER(WeaponsPoolManager) {
    t.Field("SmallBulletTemplate", &WeaponsPoolManager::SmallBulletTemplate);
    t.Field("RifleBulletTemplate", &WeaponsPoolManager::RifleBulletTemplate);
    t.Field("ShotgunBulletTemplate", &WeaponsPoolManager::ShotgunBulletTemplate);
    t.Field("Missile1Template", &WeaponsPoolManager::Missile1Template);
    t.Field("BigMissileTemplate", &WeaponsPoolManager::BigMissileTemplate);
    t.Field("BigBullet2Template", &WeaponsPoolManager::BigBullet2Template);
    t.Field("grenadeTemplate", &WeaponsPoolManager::grenadeTemplate);
    t.Field("smokeGrenadeTemplate", &WeaponsPoolManager::smokeGrenadeTemplate);
    t.Field("singleTankBulletTemplate", &WeaponsPoolManager::singleTankBulletTemplate);
    t.Field("doubleTankBulletTemplate", &WeaponsPoolManager::doubleTankBulletTemplate);
    t.Field("blasterBulletBlueTemplate", &WeaponsPoolManager::blasterBulletBlueTemplate);
    t.Field("blasterBulletRedTemplate", &WeaponsPoolManager::blasterBulletRedTemplate);
    t.Field("grenadeBullet", &WeaponsPoolManager::grenadeBullet);
    t.Field("bulletHoleTemplate", &WeaponsPoolManager::bulletHoleTemplate);
    t.Field("bloodParticlesTemplate", &WeaponsPoolManager::bloodParticlesTemplate);
    t.Field("bulletParticlesTemplate", &WeaponsPoolManager::bulletParticlesTemplate);
    t.Field("missile1ExplosionTemplate", &WeaponsPoolManager::missile1ExplosionTemplate);
    t.Field("molotovExplosionTemplate", &WeaponsPoolManager::molotovExplosionTemplate);
    t.Field("smokExplosionTemplate", &WeaponsPoolManager::smokExplosionTemplate);
    t.Field("carFire", &WeaponsPoolManager::carFire);
    t.Field("carExplosion", &WeaponsPoolManager::carExplosion);
    t.Field("floorTriggerTemplate", &WeaponsPoolManager::floorTriggerTemplate);
    // Zero is within the range and means that holes are never entered for recycling, see
    // ShowBulletHole.
    t.Field("bulletHoleLifeTime", &WeaponsPoolManager::bulletHoleLifeTime).Range(0, 3600);
}

void WeaponsPoolManager::Awake() {
    instance = this;
    // Up to 256 effects can wait for their return before the list has to grow during play.
    returns_.reserve(256);
}

void WeaponsPoolManager::OnDestroy() {
    // If another manager has woken in this world since, instance points to that one and must stay.
    if (instance.get() == this) instance = nullptr;
}

void WeaponsPoolManager::Start() {
    // The flag is read once, here, so it has to be set before Start runs; setting it later makes
    // no pools.
    if (!WeaponsMatch::running.get()) return;
    for (const engine::TemplateRef* t :
         {&SmallBulletTemplate, &bloodParticlesTemplate, &bulletParticlesTemplate, &grenadeTemplate, &smokeGrenadeTemplate,
          &ShotgunBulletTemplate, &RifleBulletTemplate, &BigMissileTemplate, &carExplosion, &carFire, &Missile1Template,
          &blasterBulletBlueTemplate, &blasterBulletRedTemplate, &missile1ExplosionTemplate, &molotovExplosionTemplate,
          &smokExplosionTemplate})
        if (!t->empty()) ObjectPool::CreatePool(t->name, 1);
    // Says that Start got past the match check, not that each template has a pool: empty ones were
    // skipped above.
    poolsMade_ = true;
}

// Returns a reference in every case. A kind without a projectile gets the shared empty template,
// so callers test empty() rather than a pointer.
const engine::TemplateRef& WeaponsPoolManager::TemplateOf(BulletType bulletType) const {
    static const engine::TemplateRef none;
    switch (bulletType) {
        case BulletType::SmallBullet: return SmallBulletTemplate;
        case BulletType::Missile1: return Missile1Template;
        case BulletType::BigBullet2: return BigBullet2Template;
        // Grenade and GrenadeBullet share the launcher's round; grenadeTemplate is pooled in Start
        // but is not reachable through a bullet type.
        case BulletType::Grenade: return grenadeBullet;
        case BulletType::SingleTank1: return singleTankBulletTemplate;
        case BulletType::DoubleTank1: return doubleTankBulletTemplate;
        case BulletType::ShotgunBullet: return ShotgunBulletTemplate;
        case BulletType::GrenadeBullet: return grenadeBullet;
        case BulletType::RifleBullet: return RifleBulletTemplate;
        case BulletType::BigMissile: return BigMissileTemplate;
        case BulletType::BlasterBulletBlue: return blasterBulletBlueTemplate;
        case BulletType::BlasterBulletRed: return blasterBulletRedTemplate;
        default: return none;  // BigBullet, thrown objects and smoke have no projectile
    }
}

// Returns null when the type has no template or the pool yields nothing. An object that lacks
// BaseBulletScript is still returned, since CreateBullet does the check for the component its
// caller wants.
engine::GameObject* WeaponsPoolManager::SpawnBullet(BulletType bulletType, Vector3 pos, Quaternion rot, int parentID,
                                                    bool isOriginal) {
    const engine::TemplateRef& t = TemplateOf(bulletType);
    if (t.empty()) {
        engine::Log::Error("bullet pool: no projectile for bullet type ", int(bulletType));
        return nullptr;
    }
    engine::GameObject* o = ObjectPool::Spawn(t.name, pos, rot);
    if (!o) return nullptr;
    // A pooled projectile may still carry its last shooter's values, so both are overwritten
    // before OnSpawn below, which can then rely on them.
    if (BaseBulletScript* b = o->GetComponent<BaseBulletScript>()) {
        b->parentViewID = parentID;
        b->isOriginal = isOriginal;
    }
    if (PooledObject* p = o->GetComponent<PooledObject>()) p->OnSpawn();
    return o;
}

// OnSpawn has already run on the object by now. CreateBullet returns null after this call, so its
// caller never holds the recycled projectile.
void WeaponsPoolManager::NotOfTheKindAsked(engine::GameObject* o, BulletType bulletType) {
    engine::Log::Error("bullet pool: the template of bullet type ", int(bulletType), " (", o->name,
                       ") is not the kind of projectile asked for");
    ObjectPool::Recycle(o);
}

namespace {
// Gives an effect taken from the pool its OnSpawn call; callers set the pose first, so that
// OnSpawn finds the effect where it will be seen.
void Replay(engine::GameObject* fx) {
    if (PooledObject* p = fx->GetComponent<PooledObject>()) p->OnSpawn();
}
}  // namespace

Quaternion WeaponsPoolManager::FacingAlong(Vector3 dir) {
    const Vector3 up = dir.normalized();
    if (up.sqrMagnitude() == 0) return Quaternion::identity();
    // Along world up the look rotation has no heading of its own; world forward gives it one.
    const Vector3 lookUp = std::fabs(up.y) > 0.999f ? Vector3::forward() : Vector3::up();
    // First the forward axis is laid along the direction, then the next line tips the up axis onto
    // it. For a floor normal (0, 1, 0), q has forward (0, 1, 0) and up (0, 0, 1); the tip turns up
    // into (0, 1, 0) and forward into (0, 0, -1).
    Quaternion q = Quaternion::LookRotation(up, lookUp);
    return Quaternion::FromToRotation(q * Vector3::up(), up) * q;
}

// The switch picks the template, its time on show and whether it is turned. flowDir matters just
// for the kinds that set face; a type that is not listed shows nothing.
void WeaponsPoolManager::ShowBulletHitFX(Vector3 pos, Vector3 flowDir, BulletType bulletType) {
    const engine::TemplateRef* t = nullptr;
    float time = 0;
    bool face = false;
    switch (bulletType) {
        case BulletType::SmallBullet:
        case BulletType::BigBullet:
        case BulletType::BigBullet2:
        case BulletType::RifleBullet:
        case BulletType::BlasterBulletBlue:
        case BulletType::BlasterBulletRed: t = &bulletParticlesTemplate, time = SparksTime, face = true; break;
        // Shotgun sparks use the same template as other bullets but stay unrotated and last 2.7
        // seconds instead of 1.
        case BulletType::ShotgunBullet: t = &bulletParticlesTemplate, time = ShotgunSparksTime; break;
        case BulletType::Missile1:
        case BulletType::Grenade:
        case BulletType::SingleTank1:
        case BulletType::DoubleTank1:
        case BulletType::GrenadeBullet:
        case BulletType::BigMissile: t = &missile1ExplosionTemplate, time = ExplosionTime; break;
        case BulletType::SmokeGrenade: t = &smokExplosionTemplate, time = SmokeTime; break;
        default: return;
    }
    if (t->empty()) return;
    engine::GameObject* fx = ObjectPool::Spawn(t->name, pos, Quaternion::identity());
    if (!fx) return;
    // Turned before Replay, so OnSpawn already sees the final rotation.
    if (face) fx->transform()->SetRotation(FacingAlong(flowDir));
    Replay(fx);
    lastFX_ = fx;
    RecycleAfterTime(fx, time);
}

void WeaponsPoolManager::ShowBloodParticles(Vector3 pos, Vector3 flowDir) {
    if (bloodParticlesTemplate.empty()) return;
    engine::GameObject* fx = ObjectPool::Spawn(bloodParticlesTemplate.name, pos, FacingAlong(flowDir));
    if (!fx) return;
    Replay(fx);
    lastBlood_ = fx;
    RecycleAfterTime(fx, BloodTime);
}

// What a hole hangs from so that it moves with the object hit and keeps its own size: the
// collider's transform, or on a scaled one an unscaled anchor under it. A plain child of the
// ground (84 x 1 x 84) grew 84 times: a near-black strip metres long on the grass.
engine::Transform* WeaponsPoolManager::HoleAnchor(engine::Transform* on) {
    if (!on) return nullptr;
    const Vector3 s = on->lossyScale();
    auto unit = [](float v) { return std::fabs(v - 1.0f) < 1e-3f; };
    // A scale within a thousandth of 1 on each axis counts as unscaled, and the hole hangs from
    // the collider itself.
    if (unit(s.x) && unit(s.y) && unit(s.z)) return on;
    if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f || std::fabs(s.z) < 1e-6f) return nullptr;  // flat: no frame
    // Holes on the same collider share one anchor, found again by its name, so repeated hits do
    // not add a new child each time.
    if (engine::Transform* a = on->Find(HoleAnchorName)) return a;
    engine::Transform* a = engine::GameObject::Create(HoleAnchorName, on)->transform();
    a->SetLocalPosition(Vector3::zero());
    a->SetLocalRotation(engine::Quaternion::identity());
    // The inverse scale cancels the parent's: under (84, 1, 84) the anchor gets (1/84, 1, 1/84),
    // which multiplies out to 1 on each axis. It is worked out once, when the anchor is made.
    a->SetLocalScale({1 / s.x, 1 / s.y, 1 / s.z});
    return a;
}

void WeaponsPoolManager::ShowBulletHole(const engine::RaycastHit& hitInfo) {
    if (bulletHoleTemplate.empty()) return;
    // A hit without a collider, or on a flat one, leaves the anchor null, and the hole is spawned
    // with no parent.
    engine::Transform* on = HoleAnchor(hitInfo.collider ? hitInfo.collider->transform() : nullptr);
    engine::GameObject* hole = ObjectPool::Spawn(bulletHoleTemplate.name, hitInfo.point, FacingAlong(hitInfo.normal), on);
    if (!hole) return;
    lastHole_ = hole;
    if (bulletHoleLifeTime > 0) RecycleAfterTime(hole, bulletHoleLifeTime);
}

// A list rather than a routine per effect: a steady stream of impacts allocates nothing.
void WeaponsPoolManager::RecycleAfterTime(engine::GameObject* go, float time) {
    // Stores the moment of return, not the time left, so Update has nothing to count down.
    if (go) returns_.push_back({go, engine::Time::time() + time});
}

void WeaponsPoolManager::Update() {
    const float now = engine::Time::time();
    // Removal moves the last entry into the gap and leaves i where it is, so the moved entry is
    // tested next. With due times 5, 9, 6 and now at 7, the 5 goes, the 6 takes its slot and goes
    // too, and the 9 stays. The order of the list is lost, which is harmless as each entry has its
    // own time.
    for (std::size_t i = 0; i < returns_.size();) {
        if (returns_[i].at > now) {
            ++i;
            continue;
        }
        // An effect destroyed meanwhile (with the object it stuck to) is skipped.
        if (engine::GameObject* o = returns_[i].go.get()) ObjectPool::Recycle(o);
        returns_[i] = std::move(returns_.back());
        returns_.pop_back();
    }
}

}  // namespace game
