// The character's guns: every gun under the container (one active at a time), the choice per
// character skin, the switch on every peer ("CreateWeaponRPC", one byte: the index in the
// list, which is the same on every peer because every peer builds the character from the
// same template), the point the local player's guns aim at, and the grenade counts.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "game/weapons/BaseWeaponScript.h"

namespace netservice {
class NetworkView;
}

namespace game {

class PlayerWeaponManager : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerWeaponManager, engine::Behaviour)

    engine::Ref<BaseWeaponScript> CurrentWeapon;
    engine::Ref<engine::GameObject> gun;
    int CurrentWeaponIndex = 0;
    // Raised after every switch (the animation's weapon index, the first-person camera's seat).
    engine::Event<> WeaponSwitched;
    // Every gun under the container, bought or not, in hierarchy order.
    std::vector<engine::Ref<BaseWeaponScript>> BoughtWeapons;
    engine::Vector3 bulletTargetPoint;  // written by the cameras each frame
    // On a copy, where its owner aims, asked at each shot (filled in by the character's sync):
    // its guns fire there as the owner's fire at bulletTargetPoint. Empty: along the barrel.
    std::function<engine::Vector3()> copyAimQuery;
    engine::Ref<engine::Transform> gunsContainer;
    int grenadesCount = 0;
    int smokeGrenadesCount = 0;
    int MAX_GRENADES = 3;
    int MAX_SMOKE_GRENADES = 1;
    // A bot carries these guns (the character says so when it is created): its owner's peer
    // fires them with authority, but the profile's gun choice and ammunition and the HUD stay
    // the local player's.
    bool botDriven = false;

    // Set by the character's animation when its clips raise the shot, reload-end and throw
    // events; until then the guns keep that time themselves.
    bool animationDriven = false;
    // The character is in its attack (the start of shooting arrived and no stop since); the
    // animation answers it through attackModeQuery when it drives the guns.
    bool attackHeld = false;
    std::function<bool()> attackModeQuery;
    bool IsInAttackMode() const { return attackModeQuery ? attackModeQuery() : attackHeld; }
    // A character carries these guns (set by the motor): a shot or a throw takes its muzzle
    // pose from the owner on every peer. False on a gun rack: the gun fires where it is.
    bool carriedByCharacter = false;
    // The end of the attack, the character's own (filled in by the motor).
    std::function<void()> stopShooting;
    // On the owner: the shot or throw to every peer ("PushBulletRPC" / "ThrowBulletRPC"), or
    // here at once outside a room.
    void PushBulletForRPC(engine::Vector3 pos, engine::Vector3 rot, float timeSinceGameStart);
    void ThrowBulletForRPC(engine::Vector3 pos, engine::Vector3 rot, float strength);
    // Remote-call handlers: the current gun fires the owner's shot or throw.
    void PushBulletRPC(engine::Vector3 pos, engine::Vector3 rot, float timeSinceGameStart);
    void ThrowBulletRPC(engine::Vector3 pos, engine::Vector3 rot, float strength);

    // When created: the gun list, full grenade counts.
    void Awake() override;
    // Before the first frame, on the owner: the stored choice of this skin.
    void Start() override;

    BaseWeaponScript* currentWeapon() const { return CurrentWeapon.get(); }
    int GunCount() const { return static_cast<int>(BoughtWeapons.size()); }
    int OwnedCount() const;
    // The id of the shop item on the character (the skin).
    std::string PlayerId() const;
    // The stored gun of this skin. None stored: the first gun is stored. A stored id that names
    // no gun here falls back to the first owned gun, which is stored instead; one that names a
    // gun not owned (a stale or edited profile) gives the first owned gun, so that a match never
    // hands out a gun that was not bought.
    std::string SelectedGunId();

    void SelectWeapon(std::string_view weaponID);
    void SelectWeapon(int index);
    void SelectWeaponById(int id);
    // The next (+1) or previous (-1) gun that is owned, wrapping at the ends.
    void SelectNextWeapon(int sign);
    // Remote-call handler: the switch on this peer.
    void CreateWeaponRPC(std::uint8_t weaponId);
    // A newcomer's state names the owner's gun; false: that index names no gun here.
    bool CreateWeapon(std::uint8_t weaponId);
    // Every gun of the character, bought or not (built here if the manager has not woken yet).
    const std::vector<engine::Ref<BaseWeaponScript>>& AllPlayerGuns();
    // A new list of the guns whose shop item is bought.
    std::vector<BaseWeaponScript*> AllPlayerBoughtGuns();
    // Menu and shop previews: local, unreplicated.
    void EquipGun(std::string_view gunId);
    void EquipSelectedGun();
    void HideCurrentGun();
    void HideCurrentGun(bool hide);
    // The character respawned: the gun shown again, the grenades full.
    void OnRespawn();
    float WeaponIndexForAnimator() const { return CurrentWeapon ? CurrentWeapon->animIndex : 0.0f; }
    // "ReloadR" while the guns time their own reloads: keeps the attack only for guns that
    // resume after a reload, and starts the reload of the current gun.
    void ReloadR();

    static bool Owned(const BaseWeaponScript* w);

private:
    int IndexOf(std::string_view gunId) const;
    netservice::NetworkView* View() const;
    bool IsOurs() const;
};

}  // namespace game
