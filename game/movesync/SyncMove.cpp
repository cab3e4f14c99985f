/*
 * Replicates one object's position and chosen Euler angles through a network view. When the stream
 * is writing, OnSerializeNetworkView packs the transform into shorts and limits its own rate by
 * lastSendTime; when reading, the same method unpacks them into the correctPlayer fields and
 * stamps lastActTime. On copies, Update then moves the transform towards those fields frame by
 * frame until the stamp is too old.
 */
#include "game/movesync/SyncMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/GeneralUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace game {

using engine::GeneralUtils;

ENGINE_REGISTER(SyncMove) {
    t.Field("SmoothingDelay", &SyncMove::SmoothingDelay).Range(0, 1000);
    t.Field("syncPeriod", &SyncMove::syncPeriod).Range(0, 60);
    t.Field("syncRotX", &SyncMove::syncRotX);
    t.Field("syncRotY", &SyncMove::syncRotY);
    t.Field("syncRotZ", &SyncMove::syncRotZ);
}

void SyncMove::Awake() {
    netservice::NetworkView* view = networkView();
    if (!view) {
        SetEnabled(false);
        return;
    }
    bool observed = false;
    for (auto& r : view->observed) observed = observed || r.get() == this;
    if (!observed) {
        view->observed.clear();
        view->Observe(this);
    }
    // The targets start at the current pose, because Update already eases towards them before the
    // first state arrives.
    correctPlayerPos = transform()->position();
    correctPlayerRot = transform()->rotation();
    correctPlayerRotE = transform()->eulerAngles();
    lastActTime = engine::Time::time();
}

void SyncMove::OnSerializeNetworkView(netservice::Stream& stream, const netservice::NetworkMessageInfo&) {
    if (stream.isWriting()) {
        // Send ticks lie on a grid, so two can be up to one frame closer than their spacing.
        const float now = engine::Time::unscaledTime();
        if (now - lastSendTime < syncPeriod - engine::Time::unscaledDeltaTime() - 1e-4f) return;
        lastSendTime = now;
        const engine::Vector3 p = transform()->position();
        const engine::Vector3 e = transform()->eulerAngles();
        // Positions travel in steps of 0.02, so 12.5 goes out as 625 and comes back as 12.5; a
        // short reaches only about ±655 units per axis.
        stream.SendNext(GeneralUtils::ShortIt(p.x * 50));
        stream.SendNext(GeneralUtils::ShortIt(p.y * 50));
        stream.SendNext(GeneralUtils::ShortIt(p.z * 50));
        if (syncRotX) stream.SendNext(GeneralUtils::ShortIt(e.x * 10));
        if (syncRotY) stream.SendNext(GeneralUtils::ShortIt(e.y * 10));
        if (syncRotZ) stream.SendNext(GeneralUtils::ShortIt(e.z * 10));
        return;
    }
    const std::size_t expected = 3 + std::size_t(syncRotX) + std::size_t(syncRotY) + std::size_t(syncRotZ);
    std::int16_t v[6];
    bool whole = stream.Count() == expected;
    for (std::size_t i = 0; whole && i < expected; ++i) whole = stream.ReceiveNext(v[i]);
    if (!whole) {
        // Another layout than this template's (its axis flags differ): nothing of it is believed.
        if (!badStreamLogged_)
            engine::Log::Warning(gameObject()->name, ": a state of ", stream.Count(), " values, not the ", expected,
                                 " shorts of its axis flags, dropped");
        badStreamLogged_ = true;
        // A dropped state leaves lastActTime alone, so a run of bad ones freezes the copy just as
        // silence does.
        return;
    }
    correctPlayerPos = {v[0] * 0.02f, v[1] * 0.02f, v[2] * 0.02f};
    std::size_t i = 3;
    // Reads must follow the writing order x, y, z; an angle that does not travel keeps its value
    // from Awake.
    if (syncRotX) correctPlayerRotE.x = v[i++] * 0.1f;
    if (syncRotY) correctPlayerRotE.y = v[i++] * 0.1f;
    if (syncRotZ) correctPlayerRotE.z = v[i++] * 0.1f;
    correctPlayerRot = engine::Quaternion::Euler(correctPlayerRotE);
    lastActTime = engine::Time::time();
}

void SyncMove::Update() {
    if (isMine() || engine::Time::time() - lastActTime > SilenceLimit) return;
    // At 0.02 s a frame and a SmoothingDelay of 5, k is 0.1, a tenth of the remaining way. A
    // larger value follows faster, and the clamp below stops a long frame from overshooting the
    // position.
    const float k = engine::Time::deltaTime() * SmoothingDelay;
    const engine::Vector3 p = transform()->position();
    transform()->SetPosition(p + (correctPlayerPos - p) * engine::Mathf::Clamp01(k));
    transform()->SetRotation(engine::Quaternion::Lerp(transform()->rotation(), correctPlayerRot, k));
}

}  // namespace game
