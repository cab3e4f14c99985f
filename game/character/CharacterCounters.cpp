/*
 * Changes the match counters stored on the motor and spreads the news. Kills, assists, deaths,
 * revenge and the reset end in SynsProps, which raises the local event and, on the owner, sends
 * all four values to the others. On the receiving side CharacterSync reports the update and
 * Awake's handler raises the same event, so a display needs only one subscription.
 */
#include "game/character/CharacterCounters.h"

#include "engine/core/GeneralUtils.h"
#include "game/character/CharacterAudioController.h"
#include "game/character/CharacterMotor.h"
#include "game/character/CharacterSync.h"
#include "netservice/client/NetworkView.h"

namespace game {

using netservice::RpcTarget;

ENGINE_REGISTER(CharacterCounters) {}

// "SynsPropsR" is received by CharacterSync with the character's other remote calls.
void CharacterCounters::Awake() {
    motor_ = GetComponent<CharacterMotor>();
    if (auto* sync = GetComponent<CharacterSync>())
        sync->countersUpdated.Subscribe(this, [this] {
            if (CharacterMotor* m = motor()) CountersChanged->Raise(m);
        });
}

// Nothing is sent from here: the new score travels with the next SynsProps.
void CharacterCounters::AddScore(int score) {
    CharacterMotor* m = motor();
    if (!m) return;
    m->playerInfo.score += score;
    ScoreAdded->Raise(m, score);
}

void CharacterCounters::HandleMakeKill() {
    CharacterMotor* m = motor();
    if (!m) return;
    ++m->fragsCount;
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
    // -1 stands for no killer, so the same death cannot be matched with this killer again.
    m->lastKillerId = -1;
    ++m->fragsCount;
    SynsProps();
}

void CharacterCounters::SynsProps() {
    CharacterMotor* m = motor();
    if (!m) return;
    // Raised before the ownership check, so local listeners hear of the change on a copy as well.
    CountersChanged->Raise(m);
    netservice::NetworkView* v = networkView();
    // Copies stop here; only the owner's values go out.
    if (!v || !v->isMine()) return;
    using engine::GeneralUtils;
    v->RPC("SynsPropsR", RpcTarget::Others, GeneralUtils::ByteIt(static_cast<float>(m->fragsCount)),
           GeneralUtils::ByteIt(static_cast<float>(m->playerInfo.killAssistsCount)),
           GeneralUtils::ByteIt(static_cast<float>(m->playerInfo.deathCount)),
           GeneralUtils::ByteIt(static_cast<float>(m->playerInfo.score)));
}

void CharacterCounters::ResetFragsCount() {
    CharacterMotor* m = motor();
    if (!m) return;
    m->fragsCount = 0;
    m->playerInfo.killAssistsCount = 0;
    m->playerInfo.deathCount = 0;
    m->playerInfo.score = 0;
    SynsProps();
}

}  // namespace game
