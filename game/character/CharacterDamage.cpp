#include "game/character/CharacterDamage.h"

#include <algorithm>

#include "engine/core/GeneralUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RichText.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/CharacterAudioController.h"
#include "game/character/CharacterMatch.h"
#include "game/character/CharacterEvents.h"
#include "game/character/CharacterMotor.h"
#include "game/character/CharacterSync.h"
#include "game/character/DamageReciver2.h"
#include "game/character/BodyPartDmgReceiver.h"
#include "game/character/SpawnSight.h"
#include "game/data/StatisticsManager.h"
#include "game/net/MultiplayerController.h"
#include "game/vehicles/Vehicle.h"
#include "game/weapons/BaseWeaponScript.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/weapons/WeaponsMatch.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using engine::GeneralUtils;
using netservice::RpcTarget;

ENGINE_REGISTER(CharacterDamage) {}

NETWORK_RPCS(CharacterDamage) {
    t.Rpc("DamageRPC", &CharacterDamage::DamageRPC, netservice::RpcCaller::Anyone);
    t.Rpc("UpdateHP", &CharacterDamage::UpdateHP, netservice::RpcCaller::Owner);
    t.Rpc("RespawnRPC", &CharacterDamage::RespawnRPC, netservice::RpcCaller::Owner);
}

CharacterMotor* CharacterDamage::motor() const { return motor_.get(); }

void CharacterDamage::Awake() {
    motor_ = GetComponent<CharacterMotor>();
    ownReceiver_ = GetComponent<DamageReciver2>();
    // Full from the first moment, not from Start: the owner may tell a newcomer its state in the
    // frame it was made, and a copy may hear its owner's state in the frame it was built (calls
    // held to the room's grid arrive with the instantiate); Start must not undo that.
    FillHitPoints();
}

void CharacterDamage::FillHitPoints() {
    if (CharacterMotor* m = motor()) hitPoints = static_cast<float>(m->playerInfo.max_hp);
}

void CharacterDamage::DamageRPC(std::uint8_t dmg, int fromWhom, const netservice::NetworkMessageInfo& info) {
    OnDamage(dmg, fromWhom, info.sender);
    damageArrived.Raise(dmg, fromWhom, info.sender);
}

CharacterMotor* CharacterDamage::CharacterOfView(int viewId) {
    if (viewId == 0) return nullptr;
    netservice::Network* net = netservice::Network::Current();
    netservice::NetworkView* v = net ? net->FindView(viewId) : nullptr;
    if (!v) return nullptr;
    if (CharacterMotor* m = v->GetComponent<CharacterMotor>()) return m;
    // A vehicle's gun is its driver's.
    Vehicle* car = v->GetComponent<Vehicle>();
    return car ? car->myDriver.get() : nullptr;
}

void CharacterDamage::ApplyDamage(float val, int fromWhom) {
    CharacterMotor* m = motor();
    if (!m) return;
    // Riders of cars, helicopters, planes and horses are out of reach; motorbike riders are not.
    if (m->isInCar() && m->myCar() && m->myCar()->vehicleType != VehicleType::Moto) return;
    if (MultiplayerController::gameType.get() == GameMode::TeamFight)
        if (CharacterMotor* attacker = CharacterOfView(fromWhom); attacker && attacker->myTeam == m->myTeam) return;
    netservice::NetworkView* v = m->photonView();
    if (!v) return;
    const std::uint8_t dmg = GeneralUtils::ByteIt(val);
    v->RPC("DamageRPC", RpcTarget::All, dmg, fromWhom);
    if (dmg > 0 && fromWhom != 0 && !dying_ && hitPoints > 0) WeaponsMatch::DamageDealt->Raise(fromWhom);
}

// Any peer may report a hit, but only the owner of the attacker's view (the master for the
// room's own views) may say who dealt it; otherwise the hit counts as nobody's, so a peer
// cannot hand kills or assists to someone else.
int CharacterDamage::AttackerNamedBy(int fromWhom, int sendingActor) const {
    if (fromWhom == 0) return 0;
    netservice::Network* net = netservice::Network::Current();
    netservice::NetworkView* attacker = net ? net->FindView(fromWhom) : nullptr;
    if (!attacker) return 0;  // gone (the attacker left): nobody to name
    if (attacker->ownerActor() != sendingActor) {
        engine::Log::Warning("character view ", motor() ? motor()->ViewId() : 0, ": actor ", sendingActor,
                             " reported a hit by view ", fromWhom, " that is not its own; counted as nobody's");
        return 0;
    }
    // A vehicle's gun hits for its driver.
    if (Vehicle* car = attacker->GetComponent<Vehicle>())
        if (engine::GameObject* d = car->driverObject())
            if (auto* dv = d->GetComponent<netservice::NetworkView>()) return dv->ViewId();
    return fromWhom;
}

void CharacterDamage::OnDamage(std::uint8_t dmg, int fromWhom, int sendingActor) {
    CharacterMotor* m = motor();
    if (!m) return;
    fromWhom = AttackerNamedBy(fromWhom, sendingActor);
    if (std::find(myDamagers.begin(), myDamagers.end(), fromWhom) == myDamagers.end())
        myDamagers.push_back(fromWhom);
    lastDamagedMeViewId = fromWhom;
    if (!m->IsMine()) return;
    // Dead, or respawned and not yet healed: nothing is taken and nothing announced.
    if (hitPoints <= 0) return;
    if (!HitWithinRate(fromWhom, sendingActor)) return;
    hitPoints = std::max(0.0f, hitPoints - dmg);
    CharacterEvents::DamagedBySomeone->Raise(m, fromWhom);
    SendHP();
}

// Our own peer's reports (zones, our own blasts) are not counted: only other peers can flood.
bool CharacterDamage::HitWithinRate(int fromWhom, int sendingActor) {
    netservice::Network* net = netservice::Network::Current();
    if (!net || sendingActor == net->localActor()) return true;
    auto [it, fresh] = hitBudgets_.try_emplace({sendingActor, fromWhom}, HitsPerSecond, HitBurst);
    if (it->second.Take(engine::Time::time())) return true;
    if (droppedHits_++ == 0)
        engine::Log::Warning("character view ", motor() ? motor()->ViewId() : 0, ": actor ", sendingActor,
                             " reports hits faster than ", HitsPerSecond, " a second; the rest are dropped");
    return false;
}

void CharacterDamage::SendHP() {
    CharacterMotor* m = motor();
    if (netservice::NetworkView* v = m ? m->photonView() : nullptr)
        v->RPC("UpdateHP", RpcTarget::All, GeneralUtils::ByteIt(hitPoints));
}

void CharacterDamage::ShowOwnHP() {
    if (CharacterMotor* m = motor(); m && m->IsLocalPlayer()) OwnHitPointsShown->Raise(m, hitPoints);
}

void CharacterDamage::UpdateHP(std::uint8_t newHP) {
    if (!motor()) return;
    hitPoints = newHP;
    if (newHP <= 0) {
        lastKillerId = lastDamagedMeViewId;
        OnDie();
    }
    ShowOwnHP();
}

void CharacterDamage::ApplyJoinState(float owners) { hitPoints = owners; }

void CharacterDamage::ApplyHeal(float val) {
    CharacterMotor* m = motor();
    if (!m || !m->IsMine()) return;
    hitPoints = std::min(hitPoints + val, float(m->playerInfo.max_hp));
    SendHP();
}

namespace {
// A player's name is shown as typed: a '<' of his opens no markup (EscapeRichText).
std::string Coloured(const CharacterMotor* c) {
    // White stands in for the team colour while no match is current.
    const engine::Color colour = CharacterMatch::current.get() ? CharacterMatch::current.get()->TeamColor(c->myTeam)
                                                               : engine::Color::white();
    return "<b><color=#" + GeneralUtils::ColorToHex(colour) + ">" + engine::EscapeRichText(c->playerInfo.name) + "</color></b>";
}
}  // namespace

std::string CharacterDamage::KillLine(const CharacterMotor* killer, const CharacterMotor* victim) {
    // With either side unknown the line is empty, and OnDie then neither keeps nor announces it; a
    // death dealt by nobody leaves no line.
    if (!killer || !victim) return {};
    return Coloured(killer) + " killed " + Coloured(victim);
}

void CharacterDamage::OnDie() {
    CharacterMotor* m = motor();
    if (!m) return;
    const bool mine = m->IsMine();
    dying_ = true;
    if (mine && m->isInCar() && m->myCar()) {
        if (m->IsLocalPlayer() && GetOutOfCarRequested->count() > 0) GetOutOfCarRequested->Raise(m);
        else m->OnLeaveCar(m->myCar());
    }
    // Every peer writes the kill line, so the killer reads his kill on his own screen.
    if (const std::string line = KillLine(CharacterOfView(lastDamagedMeViewId), m); !line.empty()) {
        std::vector<std::string>& kept = KillLines.get();
        kept.push_back(line);
        if (kept.size() > KeptKillLines) kept.erase(kept.begin());
        KillLineWritten->Raise(line);
    }
    if (mine) {
        if (PlayerWeaponManager* weapons = m->playerWeaponManager(); weapons && weapons->currentWeapon())
            weapons->currentWeapon()->ResetAmmoCount();
        m->StopShooting();
    }
    if (m->characterController) m->characterController->SetEnabled(false);
    EnableBodyParts(false);
    if (m->IsLocalPlayer() && m->characterAudioController) m->characterAudioController->PlayDeathSound();
    if (m->characterAnimation) m->characterAnimation->OnDie();
    // The match credits the kill, assist or revenge for its own player from this.
    CharacterEvents::PlayerCrashed->Raise(m);
    m->isNowShooting = false;
    ShowHUDRequested->Raise(m, false);
    StartRoutine(DyingRoutine());
}

engine::Routine CharacterDamage::DyingRoutine() {
    co_await engine::Seconds(KillerCameraDelay);
    CharacterMotor* m = motor();
    // The killer is shown to the local player; a bot's brain brings it back by itself.
    if (m && m->IsLocalPlayer()) {
        netservice::Network* net = netservice::Network::Current();
        if (netservice::NetworkView* killer = net ? net->FindView(lastKillerId) : nullptr)
            KillerCameraRequested->Raise(m, killer->transform());
    }
    co_await engine::Seconds(DyingRest);
}

// The body parts' colliders go with the character's own: a body takes no bullets.
void CharacterDamage::EnableBodyParts(bool on) {
    for (BodyPartDmgReceiver* part : GetComponentsInChildren<BodyPartDmgReceiver>(true))
        if (engine::Collider* c = part->GetComponent<engine::Collider>()) c->SetEnabled(on);
}

CharacterMotor* CharacterDamage::LastKiller() const {
    return motor() ? CharacterOfView(lastKillerId) : nullptr;
}

void CharacterDamage::AddExp(int exp) {
    if (motor() && motor()->IsLocalPlayer()) StatisticsManager::AddExp(exp);
}

void CharacterDamage::Respawn() {
    CharacterMotor* m = motor();
    if (!m || !m->IsMine()) return;
    gameObject()->SetActive(true);
    // Refilled before the call, which may run here at once: the new life begins full.
    if (PlayerWeaponManager* weapons = m->playerWeaponManager(); weapons && weapons->currentWeapon())
        weapons->currentWeapon()->ResetAmmoCount();
    if (netservice::NetworkView* v = m->photonView()) v->RPC("RespawnRPC", RpcTarget::All);
}

void CharacterDamage::RespawnRPC() {
    gameObject()->SetActive(true);
    StartRoutine(RespawnRoutine());
}

engine::Routine CharacterDamage::RespawnRoutine() {
    CharacterMotor* m = motor();
    if (!m) co_return;
    dying_ = false;
    lastDamagedMeViewId = 0;
    if (m->characterAnimation) m->characterAnimation->OnRespawn();
    if (m->characterController) m->characterController->SetEnabled(true);
    EnableBodyParts(true);
    if (m->IsMine())
        if (engine::Transform* p = SpawnSight::Choose(m, m->myTeam)) m->transform()->SetPosition(p->position());
    if (PlayerWeaponManager* weapons = m->playerWeaponManager()) weapons->OnRespawn();
    CharacterEvents::PlayerRespawned->Raise(m);
    co_await engine::Seconds(RespawnProtection);
    m = motor();
    if (!m) co_return;
    if (m->IsMine()) {
        if (ownReceiver_) ownReceiver_->Heal(float(m->playerInfo.max_hp));
        else ApplyHeal(float(m->playerInfo.max_hp));
    }
    ShowHUDRequested->Raise(m, true);
}

}  // namespace game
