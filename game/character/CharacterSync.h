// A character's replication: the owner writes position, heading, walk input and spine pose
// into the view's stream at most 8 times a second; copies buffer the last four states and
// show the character 0.2 s in the past. It also tells a newcomer the owner's state
// ("UpdStateOnNew", "UpdStateOnNew2"), handing each part to the companion that owns it; the
// character's other remote calls are handled by their owners (damage, counters, guns, motor).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "game/character/PlayerInfo.h"
#include "netservice/client/NetworkBehaviour.h"

namespace game {

class CharacterAnimation;
class CharacterMotor;

class CharacterSync : public netservice::NetworkBehaviour {
    ENGINE_COMPONENT(CharacterSync, netservice::NetworkBehaviour)

    static constexpr float SendInterval = 0.125f;  // at most 8 states a second
    static constexpr float InterpolationBackTime = 0.2f;
    static constexpr std::size_t BufferSize = 4;
    static constexpr float SpineRefreshSqr = 10;  // squared degrees the aiming pose must move to travel again
    static constexpr int StateValues = 9;

    // The bone whose world Euler angles are the aiming pose (template data).
    engine::Ref<engine::Transform> spineBone;

    // Copies: the last received values, the buffer and the interpolation's work values.
    engine::Vector3 recivedPlayerPos;
    float recivedPlayerRotY = 0;
    engine::Vector3 cloneSpineEules;
    std::vector<BufferRecord> BufferedPositions;
    double bufNetworkTime = 0;
    int index = 0;
    engine::Quaternion q1, q2;
    // Where the spine of a copy is to point, in world Euler angles (the animation's bone posing applies it).
    engine::Vector3 spineTarget;
    // Owner: time of the last write and the aiming pose last sent.
    float lastSendTime = 0;
    engine::Vector3 bufSpineAngles;

    // Hooks of the features that live in other components; each stays empty until its feature is there.
    // A newcomer's state names the owner's current gun; false: that index names no gun here.
    std::function<bool(std::uint8_t gunId)> createWeapon;
    // The owner's current gun index for a newcomer.
    std::function<std::uint8_t()> currentGunIndex;

    // When created: the character, and this component as a part of the view's stream.
    void Awake() override;
    // After all frame updates, on copies outside vehicles: the pose of 0.2 s ago.
    void LateUpdate() override;
    // Where the owner's look ray meets the world, rebuilt on a copy from its heading and the
    // spine's pitch (the owner's camera or brain bends the spine by his look's).
    static constexpr float CopyAimDistance = 60.0f;
    static constexpr float EyeHeight = 1.68f;
    void OnSerializeNetworkView(netservice::Stream& stream, const netservice::NetworkMessageInfo& info) override;

    // Network time - 0.2 s, the moment copies show.
    double myNetworkTime() const;
    bool lastBuf(const BufferRecord& r) const { return r.time < myNetworkTime(); }
    // On the owner, when another player's character has started here: our state for it.
    void OnNewPlayerJoined();

    // Remote-call handlers (wire names equal the method names).
    void UpdStateOnNew(std::uint8_t newHP, std::uint8_t frags, std::uint8_t score, std::uint8_t gunId);
    void UpdStateOnNew2(std::uint8_t newHP, std::uint8_t frags, std::uint8_t score, int myCurrentSittingCar,
                        std::uint8_t gunId);

private:
    void Write(netservice::Stream& stream);
    void Read(netservice::Stream& stream);
    void PlaceAt(const BufferRecord& r);
    void Follow();
    engine::Vector3 OwnersAimPoint() const;
    void SetSpineTarget(engine::Vector3 e);
    void ApplyState(std::uint8_t newHP, std::uint8_t frags, std::uint8_t score, std::uint8_t gunId);
    double NetworkTime() const;
    CharacterMotor* motor() const;

    engine::Ref<CharacterMotor> motor_;
    engine::Ref<CharacterAnimation> animation_;
    bool badStreamLogged_ = false;
};

}  // namespace game
