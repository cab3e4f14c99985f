/*
 * Smooths the movement of remote copies by replaying received poses with a short delay.
 * AddStreamPack stamps each pose with its arrival time and keeps the last few; Update looks up the
 * delayed moment among them and blends the poses on either side. The owner's object is left alone.
 */
#include "game/movesync/SmoothMove.h"

#include "engine/core/Mathf.h"
#include "game/movesync/PoseBuffer.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(SmoothMove) {}

namespace {
double NetworkTime() {
    netservice::Network* net = netservice::Network::Current();
    return net ? net->time() : 0.0;
}
}  // namespace

void SmoothMove::Awake() {
    networkView = GetComponent<netservice::NetworkView>();
    AddStreamPack(transform()->position(), transform()->rotation());
}

double SmoothMove::myNetworkTime() const { return NetworkTime() - double(InterpolationBackTime); }

void SmoothMove::AddStreamPack(engine::Vector3 recivedPlayerPos, engine::Quaternion recivedPlayerRot) {
    BufferedPositions.push_back({recivedPlayerPos, recivedPlayerRot, NetworkTime()});
    // Appending at the back and dropping the front keeps the oldest-first order that
    // SpotInPoseBuffer relies on.
    if (BufferedPositions.size() > BufferSize) BufferedPositions.erase(BufferedPositions.begin());
    // Time 0 marks "not set yet", so poses added while there is no network are replaced here by
    // the next one.
    if (first.time == 0) first = BufferedPositions.back();
}

void SmoothMove::Take(const BufferRecord& r) {
    transform()->SetPosition(r.pos);
    transform()->SetRotation(r.rot);
}

void SmoothMove::Update() {
    count = int(BufferedPositions.size());
    netservice::NetworkView* view = networkView.get();
    if (!view || view->isMine() || count == 0) return;
    if (count == 1) {
        Take(BufferedPositions.front());
        return;
    }
    const PoseBufferSpot spot = SpotInPoseBuffer(BufferedPositions, myNetworkTime());
    index = spot.index;
    if (index < 0) {
        Take(BufferedPositions.front());  // nothing that old yet: the oldest pose
        return;
    }
    if (!spot.between) {
        // Every pose is older than the moment: the copy rests at the newest and does not
        // extrapolate.
        Take(BufferedPositions.back());
        return;
    }
    // At network time 10.0 the moment is 9.8; between poses of 9.75 and 9.85, u is 0.5 and the
    // copy stands halfway.
    const BufferRecord& a = BufferedPositions[index];
    const BufferRecord& b = BufferedPositions[index + 1];
    transform()->SetPosition(a.pos + (b.pos - a.pos) * engine::Mathf::Clamp01(spot.u));
    transform()->SetRotation(engine::Quaternion::Lerp(a.rot, b.rot, spot.u));
}

}  // namespace game
