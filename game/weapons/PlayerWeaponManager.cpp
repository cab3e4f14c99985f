/*
 * Keeps one of the character's guns in hand and passes its switches, shots and throws to the other
 * peers. In a room the owner's request goes out as a remote call, and outside one the handler is
 * called directly, so both paths end in the same RPC method. Awake builds the list whose positions
 * are the gun numbers on the wire, then Start picks the stored gun and CreateWeapon makes it
 * current. A shot names no gun: it goes to whichever is current on the receiving peer, so the
 * switch has to arrive first.
 */
#include "game/weapons/PlayerWeaponManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/data/ShopItem.h"
#include "game/data/StorageController.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

ENGINE_REGISTER(PlayerWeaponManager) {
    t.Field("gunsContainer", &PlayerWeaponManager::gunsContainer);
    t.Field("MAX_GRENADES", &PlayerWeaponManager::MAX_GRENADES).Range(0, 99);
    t.Field("MAX_SMOKE_GRENADES", &PlayerWeaponManager::MAX_SMOKE_GRENADES).Range(0, 99);
}

// Callers name these handlers by string, as in the RPC calls below, so a name changed here must
// change there too.
NETWORK_RPCS(PlayerWeaponManager) {
    t.Rpc("CreateWeaponRPC", &PlayerWeaponManager::CreateWeaponRPC, netservice::RpcCaller::Owner);
    t.Rpc("ReloadR", &PlayerWeaponManager::ReloadR, netservice::RpcCaller::Owner);
    t.Rpc("PushBulletRPC", &PlayerWeaponManager::PushBulletRPC, netservice::RpcCaller::Owner);
    t.Rpc("ThrowBulletRPC", &PlayerWeaponManager::ThrowBulletRPC, netservice::RpcCaller::Owner);
}

void PlayerWeaponManager::Awake() {
    engine::GameObject* under = gunsContainer ? gunsContainer->gameObject() : gameObject();
    // AllPlayerGuns may have filled the list before this ran; without the clear each gun would be
    // listed twice.
    BoughtWeapons.clear();
    for (BaseWeaponScript* w : under->GetComponentsInChildren<BaseWeaponScript>(true)) BoughtWeapons.emplace_back(w);
    // One gun at a time: whatever is active now waits for the switch.
    for (auto& w : BoughtWeapons) w->gameObject()->SetActive(false);
    grenadesCount = MAX_GRENADES;
    smokeGrenadesCount = MAX_SMOKE_GRENADES;
}

netservice::NetworkView* PlayerWeaponManager::View() const { return GetComponent<netservice::NetworkView>(); }

bool PlayerWeaponManager::IsOurs() const {
    netservice::NetworkView* v = View();
    return v && v->isMine();
}

void PlayerWeaponManager::PushBulletForRPC(engine::Vector3 pos, engine::Vector3 rot, float timeSinceGameStart) {
    if (!IsOurs()) return;
    netservice::Network* net = netservice::Network::Current();
    netservice::NetworkView* view = View();
    // RpcTarget::All takes in the sender, so the owner's own shot also comes through
    // PushBulletRPC; firing here as well would double it.
    if (net && net->inRoom() && view) view->RPC("PushBulletRPC", netservice::RpcTarget::All, pos, rot, timeSinceGameStart);
    else PushBulletRPC(pos, rot, timeSinceGameStart);
}

void PlayerWeaponManager::ThrowBulletForRPC(engine::Vector3 pos, engine::Vector3 rot, float strength) {
    if (!IsOurs()) return;
    netservice::Network* net = netservice::Network::Current();
    netservice::NetworkView* view = View();
    if (net && net->inRoom() && view) view->RPC("ThrowBulletRPC", netservice::RpcTarget::All, pos, rot, strength);
    else ThrowBulletRPC(pos, rot, strength);
}

void PlayerWeaponManager::PushBulletRPC(engine::Vector3 pos, engine::Vector3 rot, float timeSinceGameStart) {
    BaseWeaponScript* w = currentWeapon();
    // With no current gun, or when CopyShotAllowed refuses, the shot is dropped.
    if (w && w->CopyShotAllowed()) w->ShootFromRPC(pos, rot, timeSinceGameStart);
}

void PlayerWeaponManager::ThrowBulletRPC(engine::Vector3 pos, engine::Vector3 rot, float strength) {
    BaseWeaponScript* w = currentWeapon();
    if (w && w->CopyShotAllowed()) w->ThrowFromRPC(pos, rot, strength);
}

void PlayerWeaponManager::Start() {
    // A bot's brain chooses its gun; nothing of the profile is read or written for it.
    if (!IsOurs() || botDriven) return;
    SelectWeapon(SelectedGunId());
    for (auto& w : BoughtWeapons)
        if (w) StorageController::SetTempWeaponAmmo(w->gunId(), w->ammo());
    grenadesCount = MAX_GRENADES;
    smokeGrenadesCount = MAX_SMOKE_GRENADES;
}

// The skin: the shop item on the character, else the template it was made from (the match
// renames the object after the player).
std::string PlayerWeaponManager::PlayerId() const {
    if (ShopItem* item = GetComponent<ShopItem>()) return item->id;
    netservice::NetworkView* v = View();
    return v && !v->templateName().empty() ? v->templateName() : gameObject()->name;
}

// A gun without a ShopItem counts as not owned, as does null, so weapon stepping and the list of
// bought guns pass over it.
bool PlayerWeaponManager::Owned(const BaseWeaponScript* w) {
    const ShopItem* item = w ? w->GetComponent<ShopItem>() : nullptr;
    return item && item->IsBought();
}

int PlayerWeaponManager::OwnedCount() const {
    return static_cast<int>(std::count_if(BoughtWeapons.begin(), BoughtWeapons.end(), [](auto& w) { return Owned(w.get()); }));
}

// The first match wins if two guns share an id; -1 means none has it.
int PlayerWeaponManager::IndexOf(std::string_view gunId) const {
    for (std::size_t i = 0; i < BoughtWeapons.size(); ++i)
        if (BoughtWeapons[i] && BoughtWeapons[i]->gunId() == gunId) return static_cast<int>(i);
    return -1;
}

std::string PlayerWeaponManager::SelectedGunId() {
    // The fallbacks below call front(), which is undefined on an empty list.
    if (BoughtWeapons.empty()) return {};
    const std::string player = PlayerId();
    std::string stored = StorageController::GetPlayerSelectedGun(player);
    if (stored.empty()) {
        stored = BoughtWeapons.front()->gunId();
        StorageController::SetPlayerSelectedGun(player, stored);
    } else if (IndexOf(stored) < 0) {
        auto owned = std::find_if(BoughtWeapons.begin(), BoughtWeapons.end(), [](auto& w) { return Owned(w.get()); });
        stored = (owned != BoughtWeapons.end() ? *owned : BoughtWeapons.front())->gunId();
        StorageController::SetPlayerSelectedGun(player, stored);
    } else if (!Owned(BoughtWeapons[static_cast<std::size_t>(IndexOf(stored))].get())) {
        // Here the stored choice is left alone, unlike in the two cases above: with guns A, B and
        // C, only B owned and C stored, B is returned while the profile still names C.
        auto owned = std::find_if(BoughtWeapons.begin(), BoughtWeapons.end(), [](auto& w) { return Owned(w.get()); });
        if (owned != BoughtWeapons.end()) return (*owned)->gunId();
    }
    return stored;
}

// An id that names no gun here is ignored, and the current gun stays in hand.
void PlayerWeaponManager::SelectWeapon(std::string_view weaponID) {
    const int i = IndexOf(weaponID);
    if (i >= 0) SelectWeapon(i);
}

void PlayerWeaponManager::SelectWeapon(int index) {
    if (gun && gun->activeSelf()) gun->SetActive(false);
    // The index travels as one byte. The clamp turns 300 into 255 and -1 into 0, where a bare cast
    // would wrap them to 44 and 255; CreateWeapon still checks the result against the list.
    const std::uint8_t wire = static_cast<std::uint8_t>(std::clamp(index, 0, 255));
    netservice::Network* net = netservice::Network::Current();
    netservice::NetworkView* view = View();
    if (net && net->inRoom() && view) view->RPC("CreateWeaponRPC", netservice::RpcTarget::All, wire);
    else CreateWeaponRPC(wire);  // no room: this peer is all there is
}

void PlayerWeaponManager::SelectWeaponById(int id) {
    CurrentWeaponIndex = id;
    SelectWeapon(id);
}

void PlayerWeaponManager::SelectNextWeapon(int sign) {
    const int n = GunCount();
    if (n == 0 || sign == 0) return;
    int i = CurrentWeaponIndex;
    // Guns that are not bought are stepped over; with none other owned the current one stays.
    for (int step = 0; step < n; ++step) {
        // With four guns of which 0 and 3 are owned, a step forward from 3 wraps to 0 and stops,
        // and one from 0 passes 1 and 2 and stops at 3. With none owned, four steps lead back to
        // the start.
        i += sign > 0 ? 1 : -1;
        if (i < 0) i = n - 1;
        if (i >= n) i = 0;
        if (Owned(BoughtWeapons[static_cast<std::size_t>(i)].get())) break;
    }
    // Written now rather than left to CreateWeapon, so that a second step taken before the call
    // comes back starts from this gun.
    CurrentWeaponIndex = i;
    SelectWeapon(i);
}

bool PlayerWeaponManager::CreateWeapon(std::uint8_t weaponId) {
    // Checked before anything is changed, so a refused index leaves this method's state as it was.
    if (weaponId >= BoughtWeapons.size() || !BoughtWeapons[weaponId]) return false;
    // Only the owner's index follows the switch; on a copy, CurrentWeapon and gun tell which one
    // is in hand.
    if (IsOurs()) CurrentWeaponIndex = weaponId;
    if (gun) gun->SetActive(false);
    BaseWeaponScript* w = BoughtWeapons[weaponId].get();
    gun = w->gameObject();
    CurrentWeapon = w;
    // Set before the gun is activated, so that its OnEnable already finds the view of its carrier.
    w->parentView = View();
    gun->SetActive(true);
    // Raised last, when the new gun is current and active for whoever listens.
    WeaponSwitched.Raise();
    return true;
}

void PlayerWeaponManager::CreateWeaponRPC(std::uint8_t weaponId) {
    if (!CreateWeapon(weaponId))
        engine::Log::Error("character ", gameObject()->name, ": gun index ", int(weaponId), " names no gun; switch ignored");
}

const std::vector<engine::Ref<BaseWeaponScript>>& PlayerWeaponManager::AllPlayerGuns() {
    if (BoughtWeapons.empty()) {
        engine::GameObject* under = gunsContainer ? gunsContainer->gameObject() : gameObject();
        for (BaseWeaponScript* w : under->GetComponentsInChildren<BaseWeaponScript>(true)) BoughtWeapons.emplace_back(w);
    }
    return BoughtWeapons;
}

std::vector<BaseWeaponScript*> PlayerWeaponManager::AllPlayerBoughtGuns() {
    std::vector<BaseWeaponScript*> bought;
    for (auto& w : AllPlayerGuns())
        if (Owned(w.get())) bought.push_back(w.get());
    return bought;
}

// Activates the matching gun and deactivates the others in one pass, with no remote call. Unlike
// CreateWeapon it neither sets parentView nor raises WeaponSwitched.
void PlayerWeaponManager::EquipGun(std::string_view gunId) {
    for (std::size_t i = 0; i < BoughtWeapons.size(); ++i) {
        BaseWeaponScript* w = BoughtWeapons[i].get();
        if (!w) continue;
        const bool it = w->gunId() == gunId;
        w->gameObject()->SetActive(it);
        if (it) {
            CurrentWeapon = w;
            gun = w->gameObject();
            CurrentWeaponIndex = static_cast<int>(i);
        }
    }
}

void PlayerWeaponManager::EquipSelectedGun() { EquipGun(SelectedGunId()); }

void PlayerWeaponManager::HideCurrentGun() {
    // Shooting is stopped while the gun is still active. The overload with a flag only shows or
    // hides the gun and leaves an attack running.
    if (CurrentWeapon) CurrentWeapon->StopShooting();
    if (gun) gun->SetActive(false);
}

void PlayerWeaponManager::HideCurrentGun(bool hide) {
    if (gun) gun->SetActive(!hide);
}

void PlayerWeaponManager::OnRespawn() {
    if (gun) gun->SetActive(true);
    grenadesCount = MAX_GRENADES;
    smokeGrenadesCount = MAX_SMOKE_GRENADES;
}

void PlayerWeaponManager::ReloadR() {
    if (animationDriven) return;  // the animation's handler of the same call does it
    BaseWeaponScript* w = CurrentWeapon.get();
    // The attack flag is settled before the reload starts; with no current gun it is cleared and
    // nothing reloads.
    attackHeld = attackHeld && w && w->continueSootAfterReload;
    if (w) w->OnReload();
}

}  // namespace game
