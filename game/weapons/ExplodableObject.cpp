#include "game/weapons/ExplodableObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/weapons/PooledObject.h"
#include "game/weapons/WeaponsPoolManager.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using netservice::RpcCaller;
using netservice::RpcTarget;

ENGINE_REGISTER(ExplodableObject) {
    t.Field("hp", &ExplodableObject::hp).Range(0, 100000);
    t.Method("Explode", &ExplodableObject::Explode);
}
// Any peer may be the one whose own count ran out.
NETWORK_RPCS(ExplodableObject) { t.Rpc("Explode", &ExplodableObject::Explode, RpcCaller::Anyone); }

void ExplodableObject::ApplyDamage(float val, int) {
    if (hp <= 0 || exploded_ || isDestroyed()) return;
    hp -= val;
    if (hp > 0) return;
    netservice::NetworkView* view = GetComponent<netservice::NetworkView>();
    netservice::Network* net = netservice::Network::Current();
    if (view && net && net->inRoom()) view->RPC("Explode", RpcTarget::All);
    else Explode();  // no room: this peer is all there is
}

void ExplodableObject::Explode() {
    // Two peers may run out at about the same time; the prop blows up once.
    if (exploded_) return;
    exploded_ = true;
    hp = 0;
    WeaponsPoolManager* pool = WeaponsPoolManager::instance;
    if (pool && !pool->carExplosion.empty())
        explosion_ = engine::Templates::Instantiate(pool->carExplosion.name, transform()->position(), transform()->rotation());
    if (explosion_)
        if (PooledObject* fx = explosion_->GetComponent<PooledObject>()) fx->OnSpawn();
    StartRoutine(RemoveLater());
}

engine::Routine ExplodableObject::RemoveLater() {
    co_await engine::Seconds(RemoveAfter);
    netservice::NetworkView* view = GetComponent<netservice::NetworkView>();
    netservice::Network* net = netservice::Network::Current();
    // A map's own barrel is no networked object: every peer blew its copy up and removes it.
    if (view && net && net->inRoom() && !view->isSceneView()) {
        if (view->isMine()) net->Destroy(gameObject());
    } else {
        engine::Destroy(gameObject());
    }
}

}  // namespace game
