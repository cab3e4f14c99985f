/*
 * Keeps a character's match counters and mirrors them from its owner to the copies. The kill,
 * assist, death and revenge calls each change a counter and end in SynsProps, which announces the
 * change here and then sends all four totals. Copies overwrite their numbers with these totals
 * instead of adding to them. AddScore stands apart: it raises only ScoreAdded, and its points
 * travel with the next SynsProps.
 */
#include "game/character/CharacterCounters.h"

#include "engine/core/GeneralUtils.h"
#include "game/character/CharacterAudioController.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "netservice/client/NetworkView.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using netservice::RpcTarget;

ENGINE_REGISTER(CharacterCounters) {}

NETWORK_RPCS(CharacterCounters) { t.Rpc("SynsPropsR", &CharacterCounters::SynsPropsR, netservice::RpcCaller::Owner); }

CharacterMotor* CharacterCounters::motor() const { return motor_.get(); }

void CharacterCounters::Awake() { motor_ = GetComponent<CharacterMotor>(); }

void CharacterCounters::SynsPropsR(std::uint8_t killsCount, std::uint8_t assistsCount, std::uint8_t deathsCount,
                                   std::uint8_t score) {
    CharacterMotor* m = motor();
    if (!m) return;
    fragsCount = killsCount;
    m->playerInfo.killAssistsCount = assistsCount;
    m->playerInfo.deathCount = deathsCount;
    this->score = score;
    CountersChanged->Raise(m);
}

// Sets kills and score alone and raises no CountersChanged; assists and deaths are not touched
// here.
void CharacterCounters::ApplyJoinState(int frags, int owners) {
    fragsCount = frags;
    score = owners;
}

void CharacterCounters::AddScore(int points) {
    CharacterMotor* m = motor();
    if (!m) return;
    score += points;
    ScoreAdded->Raise(m, points);
}

void CharacterCounters::HandleMakeKill() {
    CharacterMotor* m = motor();
    if (!m) return;
    ++fragsCount;
    SynsProps();
    if (m->IsLocalPlayer() && m->characterAudioController) m->characterAudioController->PlayMakeKillSound();
}

void CharacterCounters::HandleMakeKillAssist() {
    CharacterMotor* m = motor();
    if (!m) return;
    ++m->playerInfo.killAssistsCount;
    SynsProps();
}

void CharacterCounters::HandleMyDeath() {
    CharacterMotor* m = motor();
    if (!m) return;
    ++m->playerInfo.deathCount;
    SynsProps();
}

void CharacterCounters::HandleRevenge() {
    CharacterMotor* m = motor();
    if (!m) return;
    if (CharacterDamage* d = GetComponent<CharacterDamage>()) d->ForgetKiller();
    // The revenge is counted as a kill right here, so calling HandleMakeKill for the same death
    // would count it twice.
    ++fragsCount;
    SynsProps();
}

void CharacterCounters::SynsProps() {
    CharacterMotor* m = motor();
    if (!m) return;
    // Raised before the ownership test, so listeners on this peer hear of the change even where
    // nothing may be sent.
    CountersChanged->Raise(m);
    netservice::NetworkView* v = networkView();
    if (!v || !v->isMine()) return;
    using engine::GeneralUtils;
    // The order must match SynsPropsR's parameters: all four are bytes, so two swapped counters
    // would still fit.
    v->RPC("SynsPropsR", RpcTarget::Others, GeneralUtils::ByteIt(static_cast<float>(fragsCount)),
           GeneralUtils::ByteIt(static_cast<float>(m->playerInfo.killAssistsCount)),
           GeneralUtils::ByteIt(static_cast<float>(m->playerInfo.deathCount)),
           GeneralUtils::ByteIt(static_cast<float>(score)));
}

void CharacterCounters::ResetFragsCount() {
    CharacterMotor* m = motor();
    if (!m) return;
    fragsCount = 0;
    m->playerInfo.killAssistsCount = 0;
    m->playerInfo.deathCount = 0;
    score = 0;
    SynsProps();
}

}  // namespace game
