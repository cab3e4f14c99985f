// A team's flag in capture the flag. It stands on its base, floats over a carrier's head, or
// lies where its carrier fell. The master client alone decides pick-ups, captures and returns
// from the flag's contacts and tells every peer by remote calls; every peer sees a carrier die
// and drops the flag there, and the master then says where the free flag lies.
#pragma once
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "game/data/GameEnums.h"
#include "netservice/client/NetworkBehaviour.h"

namespace engine {
class Collider;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace game {

class CaptureFlagModeManager;
class CharacterMotor;
class FlagPoint;

class Flag : public netservice::NetworkBehaviour {
    ENGINE_COMPONENT(Flag, netservice::NetworkBehaviour)

    enum class State { Home, Carried, Dropped };

    static constexpr float CarryHeight = 1.8f;
    static constexpr float CarriedScale = 0.5f;
    static constexpr float DropSearch = 30.0f;  // how far below a carrier who fell in the air the ground is sought

    TeamID myTeam = TeamID::None;
    engine::Ref<CharacterMotor> myOwner;
    engine::Ref<engine::Transform> initPos;
    bool isOnBase = true;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Collider> hardCollider;
    engine::Ref<engine::MeshRenderer> meshRenderer;  // the cloth (its children too)
    // Our addition: a bright mark over the carrier's head, on only while the flag is carried.
    engine::Ref<engine::MeshRenderer> carrierMarker;

    CaptureFlagModeManager* captureFlagModeManager();

    // Before the first frame: off in other modes; else listens to the match and colours itself.
    void Start() override;
    // Each frame on the master: the decisions the contacts call for.
    void Update() override;
    // After all frame updates: over the carrier's head, or dropped when he died or left.
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    State state() const;
    // myOwner, for a reader without the motor's header.
    CharacterMotor* owner() const;
    // The colour the local player sees: black with no team, friendly for his own team's, else enemy.
    static engine::Color ColorFor(TeamID team);

    // Remote-call handlers (wire names equal the method names).
    void SetFlagBusy(int ownerId);
    void OnDropR(const netservice::NetworkMessageInfo& info);
    // Our addition, from the master: where the free flag lies and whether that is its base.
    void SyncFlagPosR(engine::Vector3 position, bool onBase);

    // On the master, for a newcomer: the carrier or the place of this flag.
    void TellNewcomer();

private:
    engine::Routine StartBody();
    void Decide();
    bool OnPointContact(const FlagPoint& point);
    bool OnCharacterContact(CharacterMotor* character);
    void SendHome();
    void Drop();
    void OnMatchFinished();
    void Colour();
    bool IsMaster() const;

    engine::Ref<CaptureFlagModeManager> manager_;
    std::vector<engine::Ref<engine::Collider>> touching_;
    bool carried_ = false;            // a carrier was set, even if his object is gone since
    engine::Vector3 lastCarrierSpot_;  // where the carrier stood the last frame
    std::optional<engine::Vector3> masterSpot_;  // the master's place of a drop not seen here yet
};

}  // namespace game
