// The match scene's one source of projectiles and impact effects: pools per template made
// when the match starts, projectiles by BulletType, and sparks, explosions, smoke, blood and
// bullet holes that go back to their pool after a fixed time.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reflection.h"
#include "engine/core/Vector3.h"
#include "engine/core/WorldLocal.h"
#include "engine/physics/RaycastHit.h"
#include "game/data/GameEnums.h"
#include "game/weapons/BaseBulletScript.h"

namespace game {

class WeaponsPoolManager : public engine::Behaviour {
    ENGINE_COMPONENT(WeaponsPoolManager, engine::Behaviour)

    static inline engine::WorldLocal<WeaponsPoolManager*> instance{nullptr};

    static constexpr float SparksTime = 1;
    static constexpr float ShotgunSparksTime = 2.7f;
    static constexpr float ExplosionTime = 2.7f;
    static constexpr float SmokeTime = 6;
    static constexpr float BloodTime = 1;

    engine::TemplateRef SmallBulletTemplate, RifleBulletTemplate, ShotgunBulletTemplate, Missile1Template,
        BigMissileTemplate, BigBullet2Template, grenadeTemplate, smokeGrenadeTemplate, singleTankBulletTemplate,
        doubleTankBulletTemplate, blasterBulletBlueTemplate, blasterBulletRedTemplate, grenadeBullet, bulletHoleTemplate,
        bloodParticlesTemplate, bulletParticlesTemplate, missile1ExplosionTemplate, molotovExplosionTemplate,
        smokExplosionTemplate, carFire, carExplosion, floorTriggerTemplate;
    // Holes are left behind for this long, then recycled, so a long match does not pile them up.
    float bulletHoleLifeTime = 12;

    void Awake() override;
    // Before the first frame, in a match only: the pools.
    void Start() override;
    void OnDestroy() override;
    // Each frame: effects whose time is up go back to their pools.
    void Update() override;

    // The template of a kind; empty for a kind that has none.
    const engine::TemplateRef& TemplateOf(BulletType bulletType) const;
    template <class T>
    T* CreateBullet(BulletType bulletType, engine::Vector3 pos, engine::Quaternion rot, int parentID, bool isOriginal) {
        engine::GameObject* o = SpawnBullet(bulletType, pos, rot, parentID, isOriginal);
        if (!o) return nullptr;
        T* it = o->GetComponent<T>();
        if (!it) NotOfTheKindAsked(o, bulletType);
        return it;
    }
    BaseBulletScript* Shoot(BulletType bulletType, engine::Vector3 pos, engine::Quaternion rot, int parentID,
                            bool isOriginal) {
        return CreateBullet<BaseBulletScript>(bulletType, pos, rot, parentID, isOriginal);
    }
    void ShowBulletHitFX(engine::Vector3 pos, engine::Vector3 flowDir, BulletType bulletType);
    void ShowBloodParticles(engine::Vector3 pos, engine::Vector3 flowDir);
    void ShowBulletHole(const engine::RaycastHit& hitInfo);
    static constexpr const char* HoleAnchorName = "BulletHoleAnchor";
    static engine::Transform* HoleAnchor(engine::Transform* on);
    void RecycleAfterTime(engine::GameObject* go, float time);

    // A rotation whose up axis is `dir` and whose forward leans along it; sound for any `dir`,
    // straight up (a floor's normal) and straight down included.
    static engine::Quaternion FacingAlong(engine::Vector3 dir);
    bool poolsMade() const { return poolsMade_; }
    // The effect, blood and hole placed last.
    engine::GameObject* lastHitFX() const { return lastFX_.get(); }
    engine::GameObject* lastBlood() const { return lastBlood_.get(); }
    engine::GameObject* lastHole() const { return lastHole_.get(); }

private:
    // A template without the component its caller needs goes straight back, so it does not
    // lie in the scene with nobody to fly or recycle it.
    void NotOfTheKindAsked(engine::GameObject* o, BulletType bulletType);
    engine::GameObject* SpawnBullet(BulletType bulletType, engine::Vector3 pos, engine::Quaternion rot, int parentID,
                                    bool isOriginal);
    engine::Ref<engine::GameObject> lastFX_, lastBlood_, lastHole_;
    bool poolsMade_ = false;
    struct Return {
        engine::Ref<engine::GameObject> go;
        float at = 0;
    };
    std::vector<Return> returns_;
};

}  // namespace game
