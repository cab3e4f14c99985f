/*
 * Moves a projectile forward each frame and gives it back to the pool when its life runs out or it
 * touches something. Contact ends each copy through ShowBulletBoom, while damage is dealt only by
 * the copy flagged isOriginal, so a hit counts once.
 */
#include "game/weapons/BaseBulletScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/weapons/IDamageReciver.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(BaseBulletScript) {
    t.Field("speed", &BaseBulletScript::speed).Range(0, 10000);
    t.Field("damage", &BaseBulletScript::damage).Range(0, 10000);
    t.Field("bulletType", &BaseBulletScript::type);  // "type" names the component in data
    t.Field("isCollider", &BaseBulletScript::isCollider);
    t.Field("lifeTime", &BaseBulletScript::lifeTime).Range(0, 600);
    t.Field("targetLayers", &BaseBulletScript::targetLayers);
}

netservice::NetworkView* BaseBulletScript::ParentView() const {
    netservice::Network* net = netservice::Network::Current();
    return net ? net->FindView(parentViewID) : nullptr;
}

void BaseBulletScript::OnSpawn() {
    lifeCounter = 0;
    // Collider projectiles wait for OnTriggerEnter; the others get their ray hook at spawn, which
    // is empty in this class.
    if (!isCollider) RaycastForTarget();
}

void BaseBulletScript::UpdatePosition() {
    transform()->SetPosition(transform()->position() + transform()->forward() * (engine::Time::deltaTime() * speed));
}

bool BaseBulletScript::StepLife(float dt) {
    lifeCounter += dt;
    // With a lifeTime of 2 and steps of 0.5, the fourth step reaches 2 and recycles the
    // projectile.
    if (lifeCounter < lifeTime) return false;
    lifeCounter = 0;
    OnRecycle();
    return true;
}

void BaseBulletScript::Update() {
    UpdatePosition();
    StepLife(engine::Time::deltaTime());
}

void BaseBulletScript::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    if (other->CompareTag("Car")) {
        netservice::NetworkView* car = other->GetComponentInParent<netservice::NetworkView>();
        // Returning here skips ShowBulletBoom too, so the projectile flies on through the vehicle
        // that carries its parentViewID.
        if (car && car->ViewId() == parentViewID) return;  // the shooter's own vehicle
        if (isOriginal)
            if (IDamageReciver* r = other->GetComponentInParent<IDamageReciver>()) r->Damage(damage, parentViewID);
    }
    ShowBulletBoom();
}

void BaseBulletScript::ShowBulletBoom() { OnRecycle(); }

}  // namespace game
