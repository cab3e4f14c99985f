// An interpolation buffer for copies of networked objects that read their own stream (the
// vehicles): each received pose is handed in, and the copy shows the pose of 0.2 s ago,
// between the buffered poses around that moment.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace netservice {
class NetworkView;
}

namespace game {

class SmoothMove : public engine::Behaviour {
    ENGINE_COMPONENT(SmoothMove, engine::Behaviour)

    static constexpr float InterpolationBackTime = 0.2f;
    static constexpr std::size_t BufferSize = 4;

    struct BufferRecord {
        engine::Vector3 pos;
        engine::Quaternion rot;
        double time = 0;  // network time when the pose was added
    };

    std::vector<BufferRecord> BufferedPositions;  // oldest first
    engine::Ref<netservice::NetworkView> networkView;
    BufferRecord first;  // the first pose ever added
    int count = 0;
    int index = 0;

    // When created: the view, and the object's own pose as the first record.
    void Awake() override;
    // Each frame on copies: the pose of 0.2 s ago.
    void Update() override;

    void AddStreamPack(engine::Vector3 recivedPlayerPos, engine::Quaternion recivedPlayerRot);
    // Network time - 0.2 s (single precision widened, as on every peer).
    double myNetworkTime() const;
    bool lastBuf(const BufferRecord& r) const { return r.time < myNetworkTime(); }

private:
    void Take(const BufferRecord& r);
};

}  // namespace game
