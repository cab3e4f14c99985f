#include "game/character/CharacterSync.h"

#include "engine/core/GeneralUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/CharacterCounters.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "game/movesync/PoseBuffer.h"
#include "game/weapons/BaseWeaponScript.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "netservice/client/Network.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using engine::GeneralUtils;
using engine::Quaternion;
using engine::Vector3;
using netservice::RpcCaller;
using netservice::RpcTarget;

ENGINE_REGISTER(CharacterSync) {
    t.Field("spineBone", &CharacterSync::spineBone);
}

// Only the character's owner speaks for it; a hit is reported by whoever saw it.
NETWORK_RPCS(CharacterSync) {
    t.Rpc("UpdStateOnNew", &CharacterSync::UpdStateOnNew, RpcCaller::Owner);
    t.Rpc("UpdStateOnNew2", &CharacterSync::UpdStateOnNew2, RpcCaller::Owner);
}

CharacterMotor* CharacterSync::motor() const { return motor_.get(); }

void CharacterSync::Awake() {
    motor_ = GetComponent<CharacterMotor>();
    animation_ = GetComponent<CharacterAnimation>();
    if (netservice::NetworkView* v = networkView()) v->Observe(this);
    // A newcomer learns the owner's gun by its index in the weapon manager's list.
    if (PlayerWeaponManager* w = GetComponent<PlayerWeaponManager>()) {
        engine::Ref<PlayerWeaponManager> weapons = w;
        createWeapon = [weapons](std::uint8_t gunId) { return weapons && weapons->CreateWeapon(gunId); };
        currentGunIndex = [weapons]() -> std::uint8_t {
            return weapons ? GeneralUtils::ByteIt(float(weapons->CurrentWeaponIndex)) : 0;
        };
        // Asked only on the peers that show a copy (the owner aims with his camera or brain).
        engine::Ref<CharacterSync> self = this;
        w->copyAimQuery = [self]() { return self ? self->OwnersAimPoint() : Vector3{}; };
    }
}

double CharacterSync::NetworkTime() const {
    netservice::Network* net = netservice::Network::Current();
    return net ? net->time() : 0.0;
}

// The 0.2 is single precision widened, as every peer computes it.
double CharacterSync::myNetworkTime() const { return NetworkTime() - double(InterpolationBackTime); }

void CharacterSync::OnSerializeNetworkView(netservice::Stream& stream, const netservice::NetworkMessageInfo&) {
    if (stream.isWriting()) Write(stream);
    else Read(stream);
}

void CharacterSync::Write(netservice::Stream& stream) {
    CharacterMotor* m = motor();
    if (!m) return;
    // The send ticks lie on a grid of the same 0.125 s, so two ticks can be up to one frame
    // closer than that; within a frame they still count as 0.125 s apart.
    const float now = engine::Time::unscaledTime();
    // At a frame time of 0.02 s the limit is 0.1049 s: a tick 0.11 s after the last write goes
    // out, one after 0.10 s leaves the stream without values. Unscaled time keeps this rate the
    // same when game time is slowed or stopped.
    if (now - lastSendTime < SendInterval - engine::Time::unscaledDeltaTime() - 1e-4f) return;
    lastSendTime = now;
    const Vector3 p = transform()->position();
    // Hundredths fit a short up to about 327 units from the origin on each axis; 12.34 travels as
    // 1234 and Read multiplies it by 0.01. Angles use tenths, so 359.9 degrees becomes 3599.
    stream.SendNext(GeneralUtils::ShortIt(p.x * 100));
    stream.SendNext(GeneralUtils::ShortIt(p.y * 100));
    stream.SendNext(GeneralUtils::ShortIt(p.z * 100));
    stream.SendNext(GeneralUtils::ShortIt(transform()->eulerAngles().y * 10));
    stream.SendNext(GeneralUtils::ShortIt(m->moveNormalDir.x * 100));
    stream.SendNext(GeneralUtils::ShortIt(m->moveNormalDir.y * 100));
    // The aiming pose travels only when it changed by more than about 3 degrees, so copies
    // hold still while the owner's aim trembles.
    if (engine::Transform* spine = spineBone.get()) {
        const Vector3 angles = spine->eulerAngles();
        if ((angles - bufSpineAngles).sqrMagnitude() > SpineRefreshSqr) bufSpineAngles = angles;
    }
    // Sent even when the pose is unchanged or there is no spine bone, since Read accepts a state
    // only with all nine values.
    stream.SendNext(GeneralUtils::ShortIt(bufSpineAngles.x * 10));
    stream.SendNext(GeneralUtils::ShortIt(bufSpineAngles.y * 10));
    stream.SendNext(GeneralUtils::ShortIt(bufSpineAngles.z * 10));
}

void CharacterSync::Read(netservice::Stream& stream) {
    std::int16_t v[StateValues];
    bool whole = stream.Count() == StateValues;
    // All values are read into v before any field is touched, so a state of the wrong count or
    // type changes nothing. Only the first one dropped by this component is logged.
    for (int i = 0; whole && i < StateValues; ++i) whole = stream.ReceiveNext(v[i]);
    if (!whole) {
        if (!badStreamLogged_)
            engine::Log::Warning("character view ", networkView() ? networkView()->ViewId() : 0, ": a state of ",
                                 stream.Count(), " values that are not nine shorts dropped");
        badStreamLogged_ = true;
        return;
    }
    recivedPlayerPos = {v[0] * 0.01f, v[1] * 0.01f, v[2] * 0.01f};
    recivedPlayerRotY = v[3] * 0.1f;
    // Walk input takes effect on arrival, while position, heading and spine wait in the buffer for
    // their moment.
    if (CharacterMotor* m = motor()) m->moveNormalDir = {v[4] * 0.01f, v[5] * 0.01f};
    cloneSpineEules = {v[6] * 0.1f, v[7] * 0.1f, v[8] * 0.1f};
    // The time is that of arrival here, not of the owner's write. Records stay oldest first; four
    // of them 0.125 s apart span 0.375 s, enough to reach back past the 0.2 s that LateUpdate asks
    // for.
    BufferedPositions.push_back(BufferRecord{recivedPlayerPos, NetworkTime(), cloneSpineEules, recivedPlayerRotY});
    if (BufferedPositions.size() > BufferSize) BufferedPositions.erase(BufferedPositions.begin());
}

// Shows one record without blending. Of the body's rotation only the heading is replicated, so the
// copy keeps its own x and z angles.
void CharacterSync::PlaceAt(const BufferRecord& r) {
    transform()->SetPosition(r.pos);
    const Vector3 e = transform()->eulerAngles();
    transform()->SetRotation(Quaternion::Euler(e.x, r.eulerY, e.z));
    SetSpineTarget(r.spineEulers);
}

// The animation poses the spine after its own step.
void CharacterSync::SetSpineTarget(Vector3 e) {
    spineTarget = e;
    if (CharacterAnimation* anim = animation_.get()) anim->SetSpineEulers(e);
}

void CharacterSync::LateUpdate() {
    if (isMine() || BufferedPositions.empty()) return;
    if (CharacterMotor* m = motor(); m && m->isInCar()) return;  // the seat carries it
    Follow();
}

// A copy's own arms do not hold the gun where the owner's crosshair is, so its shots would
// land elsewhere than the owner's (sparks where he drew blood): they aim where his look ray,
// cast from the copy's eyes, meets the world, as his camera's ray does on his peer. The look is
// the copy's heading pitched by the spine's replicated pitch, which the owner's camera or brain
// bends by his look's.
Vector3 CharacterSync::OwnersAimPoint() const {
    const float k = transform()->localScale().y;
    const Vector3 eye = transform()->position() + Vector3{0, EyeHeight * k, 0};
    // The heading is the owner's; the spine's pitch is his look's (the pose's own twist is not).
    const Vector3 look = Quaternion::Euler(spineTarget.x, transform()->eulerAngles().y, 0) * Vector3::forward();
    const std::uint32_t mask = static_cast<std::uint32_t>(engine::LayerMask::GetMask({"Default", "Player", "Vehicle", "Ground"}).value);
    for (const engine::RaycastHit& h : engine::Physics::RaycastAll(eye, look, CopyAimDistance, engine::LayerMask(mask),
                                                                    engine::QueryTriggerInteraction::Collide)) {
        const engine::Transform* t = h.collider ? h.collider->transform() : nullptr;
        if (t && (t == transform() || t->IsChildOf(transform()))) continue;  // its own body
        return h.point;
    }
    return eye + look * CopyAimDistance;
}

void CharacterSync::Follow() {
    if (BufferedPositions.size() == 1) {
        PlaceAt(BufferedPositions.front());
        return;
    }
    bufNetworkTime = myNetworkTime();
    const PoseBufferSpot spot = SpotInPoseBuffer(BufferedPositions, bufNetworkTime);
    index = spot.index;
    if (index < 0) return;  // nothing that old yet: stay where it is
    if (!spot.between) {
        PlaceAt(BufferedPositions.back());
        return;
    }
    const BufferRecord& a = BufferedPositions[index];
    const BufferRecord& b = BufferedPositions[index + 1];
    const float u = spot.u;
    transform()->SetPosition(a.pos + (b.pos - a.pos) * engine::Mathf::Clamp01(u));
    const Vector3 e = transform()->eulerAngles();
    q1 = Quaternion::Euler(e.x, a.eulerY, e.z);
    q2 = Quaternion::Euler(e.x, b.eulerY, e.z);
    transform()->SetRotation(Quaternion::Slerp(q1, q2, u));
    SetSpineTarget(Quaternion::Slerp(Quaternion::Euler(a.spineEulers), Quaternion::Euler(b.spineEulers), u).eulerAngles());
}

void CharacterSync::OnNewPlayerJoined() {
    CharacterMotor* m = motor();
    netservice::NetworkView* v = networkView();
    if (!m || !v || !isMine()) return;
    const std::uint8_t hp = GeneralUtils::ByteIt(m->HP());
    const std::uint8_t frags = GeneralUtils::ByteIt(float(m->fragsCount()));
    const std::uint8_t score = GeneralUtils::ByteIt(float(m->score()));
    const std::uint8_t gun = currentGunIndex ? currentGunIndex() : 0;
    if (m->mySittingCarViewId() == -1) v->RPC("UpdStateOnNew", RpcTarget::Others, hp, frags, score, gun);
    else v->RPC("UpdStateOnNew2", RpcTarget::Others, hp, frags, score, m->mySittingCarViewId(), gun);
}

void CharacterSync::ApplyState(std::uint8_t newHP, std::uint8_t frags, std::uint8_t score, std::uint8_t gunId) {
    CharacterMotor* m = motor();
    if (!m) return;
    if (CharacterDamage* damage = GetComponent<CharacterDamage>()) damage->ApplyJoinState(newHP);
    if (CharacterCounters* counters = GetComponent<CharacterCounters>()) counters->ApplyJoinState(frags, score);
    if (!createWeapon)
        engine::Log::Info("character view ", m->ViewId(), ": gun index ", int(gunId), " not applied, no gun list here");
    else if (!createWeapon(gunId))
        engine::Log::Warning("character view ", m->ViewId(), ": gun index ", int(gunId), " names no gun here; ignored");
}

void CharacterSync::UpdStateOnNew(std::uint8_t newHP, std::uint8_t frags, std::uint8_t score, std::uint8_t gunId) {
    ApplyState(newHP, frags, score, gunId);
}

void CharacterSync::UpdStateOnNew2(std::uint8_t newHP, std::uint8_t frags, std::uint8_t score, int myCurrentSittingCar,
                                   std::uint8_t gunId) {
    ApplyState(newHP, frags, score, gunId);
    if (CharacterMotor* m = motor(); m && myCurrentSittingCar != -1) m->OnEnterCarRPC(myCurrentSittingCar);
}



}  // namespace game
