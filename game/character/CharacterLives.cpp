/*
 * Opens a record when the component wakes and at each respawn of its character, and closes the
 * last one at the death. The events are raised for every character, so both handlers first compare
 * the one they are given with their own motor.
 */
#include "game/character/CharacterLives.h"

#include "engine/core/Time.h"
#include "game/character/CharacterEvents.h"
#include "game/character/CharacterMotor.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(CharacterLives) {}

void CharacterLives::Awake() {
    motor_ = GetComponent<CharacterMotor>();
    CharacterEvents::PlayerCrashed->Subscribe(this, [this](CharacterMotor* who) { OnDied(who); });
    CharacterEvents::PlayerRespawned->Subscribe(this, [this](CharacterMotor* who) { OnRespawned(who); });
    // The first gun arrives with the first switch, after the character was made.
    if (PlayerWeaponManager* weapons = GetComponent<PlayerWeaponManager>())
        weapons->WeaponSwitched.Subscribe(this, [this] {
            // Only an open life with ammoAtSpawn still at -1 is filled in, so later switches leave
            // the first gun's numbers alone.
            if (!lives.empty() && lives.back().ammoAtSpawn < 0 && lives.back().diedAt < 0) TakeLoadout(lives.back());
        });
    Begin();
}

void CharacterLives::TakeLoadout(Life& life) const {
    const PlayerWeaponManager* weapons = GetComponent<PlayerWeaponManager>();
    if (!weapons) return;
    if (const BaseWeaponScript* gun = weapons->currentWeapon()) life.ammoAtSpawn = gun->ammo();
    life.grenadesAtSpawn = weapons->grenadesCount;
    life.smokeGrenadesAtSpawn = weapons->smokeGrenadesCount;
}

void CharacterLives::Begin() {
    Life life;
    life.spawnedAt = engine::Time::time();
    TakeLoadout(life);
    lives.push_back(life);
}

void CharacterLives::OnDied(CharacterMotor* who) {
    // A diedAt of 0 or more marks a closed life, so a second death event cannot overwrite its time
    // and killer.
    if (!who || who != motor_.get() || lives.empty() || lives.back().diedAt >= 0) return;
    Life& life = lives.back();
    life.diedAt = engine::Time::time();
    life.killerViewId = who->lastKillerId();
    if (const PlayerWeaponManager* weapons = GetComponent<PlayerWeaponManager>()) life.grenadesAtDeath = weapons->grenadesCount;
    netservice::Network* net = netservice::Network::Current();
    // An id of 0 is no player. A killer whose view is gone leaves the name empty, while
    // killerViewId keeps the id.
    netservice::NetworkView* v = net && who->lastKillerId() != 0 ? net->FindView(who->lastKillerId()) : nullptr;
    if (const CharacterMotor* killer = v ? v->GetComponent<CharacterMotor>() : nullptr) life.killer = killer->playerInfo.name;
}

void CharacterLives::OnRespawned(CharacterMotor* who) {
    if (who && who == motor_.get()) Begin();
}

}  // namespace game
