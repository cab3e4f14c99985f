#include "game/modes/Flag.h"

#include <algorithm>

#include "engine/core/TagsAndLayers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/CharacterMotor.h"
#include "game/data/DataModel.h"
#include "game/match/GameController.h"
#include "game/modes/CaptureFlagModeManager.h"
#include "game/modes/FlagPoint.h"
#include "netservice/client/Network.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using engine::Vector3;
using netservice::Network;
using netservice::RpcCaller;
using netservice::RpcTarget;

ENGINE_REGISTER(Flag) {
    t.Field("myTeam", &Flag::myTeam);
    t.Field("initPos", &Flag::initPos);
    t.Field("hardCollider", &Flag::hardCollider);
    t.Field("meshRenderer", &Flag::meshRenderer);
    t.Field("carrierMarker", &Flag::carrierMarker);
}

// The decisions are the master's: a carrier or a return named by anyone else is refused. A drop
// may come from whoever saw the carrier die; each peer takes it only if it sees him dead too.
NETWORK_RPCS(Flag) {
    t.Rpc("SetFlagBusy", &Flag::SetFlagBusy, RpcCaller::MasterClient);
    t.Rpc("OnDropR", &Flag::OnDropR, RpcCaller::Anyone);
    t.Rpc("SyncFlagPosR", &Flag::SyncFlagPosR, RpcCaller::MasterClient);
}

namespace {
TeamID Opposite(TeamID t) { return t == TeamID::TeamA ? TeamID::TeamB : TeamID::TeamA; }
}  // namespace

CaptureFlagModeManager* Flag::captureFlagModeManager() {
    if (!manager_) manager_ = CaptureFlagModeManager::instance.get();
    return manager_.get();
}

bool Flag::IsMaster() const {
    Network* net = Network::Current();
    return net && net->inRoom() && net->isMasterClient();
}

void Flag::Start() { StartRoutine(StartBody()); }

engine::Routine Flag::StartBody() {
    if (GameController::gameType() != GameMode::CaptureFlag) {
        gameObject()->SetActive(false);
        co_return;
    }
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    GameController::NewPlayerJoined->Subscribe(this, [this](CharacterMotor*) {
        if (IsMaster()) TellNewcomer();
    });
    GameController::MatchFinidhed->Subscribe(this, [this] { OnMatchFinished(); });
    if (carrierMarker) carrierMarker->gameObject()->SetActive(false);
    co_await engine::Until([] {
        GameController* gc = GameController::instance;
        return gc && gc->OurPlayer;
    });
    Colour();
}

engine::Color Flag::ColorFor(TeamID team) {
    GameController* gc = GameController::instance;
    CharacterMotor* me = gc ? gc->OurPlayer.get() : nullptr;
    const DataModel* data = DataModel::instance;
    if (!me || me->myTeam == TeamID::None || !data) return engine::Color::black();
    return team == me->myTeam ? data->teamA_Color : data->teamB_Color;
}

void Flag::Colour() {
    const engine::Color c = ColorFor(myTeam);
    if (meshRenderer)
        for (auto* r : meshRenderer->GetComponentsInChildren<engine::MeshRenderer>(true)) r->material.color = c;
    if (carrierMarker) carrierMarker->material.color = c;
}

CharacterMotor* Flag::owner() const { return myOwner.get(); }

Flag::State Flag::state() const {
    if (carried_ && myOwner) return State::Carried;
    return isOnBase ? State::Home : State::Dropped;
}

void Flag::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    for (auto& t : touching_)
        if (t.get() == other) return;
    touching_.emplace_back(other);
}

void Flag::OnTriggerExit(engine::Collider* other) {
    std::erase_if(touching_, [other](const engine::Ref<engine::Collider>& t) { return !t || t.get() == other; });
}

void Flag::Update() {
    if (IsMaster()) Decide();
}

// What the flag touches is weighed every frame, not only as a contact begins, so a flag dropped
// onto a player or a master that took over in mid-contact decides as a first contact would.
void Flag::Decide() {
    const std::vector<engine::Ref<engine::Collider>> touching = touching_;
    for (const auto& ref : touching) {
        engine::Collider* c = ref.get();
        if (!c || !c->gameObject()->activeInHierarchy()) continue;
        if (c->CompareTag(FlagPoint::Tag)) {
            if (const FlagPoint* p = c->GetComponent<FlagPoint>(); p && OnPointContact(*p)) return;
        } else if (c->CompareTag("Player")) {
            if (OnCharacterContact(c->GetComponentInParent<CharacterMotor>())) return;
        }
    }
}

bool Flag::OnPointContact(const FlagPoint& point) {
    CharacterMotor* carrier = carried_ ? myOwner.get() : nullptr;
    if (!carrier || !carrier->IsAlive()) return false;
    // Only the flag's own team takes it home, and only to its own point; only another team
    // scores with it, at any other point.
    if ((point.team == myTeam) != (carrier->myTeam == myTeam)) return false;
    if (point.team != myTeam)
        if (CaptureFlagModeManager* m = captureFlagModeManager()) m->OnFlagCaptured(Opposite(myTeam), carrier);
    SendHome();
    return true;
}

bool Flag::OnCharacterContact(CharacterMotor* character) {
    if (carried_ || !character || !character->IsAlive() || character->isPaused) return false;
    if (character->myTeam == TeamID::None) return false;
    // A team cannot lift its own flag from its base.
    if (isOnBase && character->myTeam == myTeam) return false;
    if (netservice::NetworkView* v = networkView()) v->RPC("SetFlagBusy", RpcTarget::All, character->ViewId());
    return true;
}

void Flag::SendHome() {
    if (initPos) transform()->SetPosition(initPos->position());
    if (netservice::NetworkView* v = networkView()) v->RPC("SetFlagBusy", RpcTarget::All, -1);
}

void Flag::SetFlagBusy(int ownerId) {
    masterSpot_.reset();
    if (ownerId == -1) {
        myOwner = nullptr;
        carried_ = false;
        isOnBase = true;
        transform()->SetLocalScale({1, 1, 1});
        // Every peer puts it back on its base, so no peer needs to be told where that is.
        if (initPos) transform()->SetPosition(initPos->position());
    } else {
        Network* net = Network::Current();
        netservice::NetworkView* view = net ? net->FindView(ownerId) : nullptr;
        CharacterMotor* carrier = view ? view->GetComponent<CharacterMotor>() : nullptr;
        if (carrier) {
            myOwner = carrier;
            carried_ = true;
            isOnBase = false;
            lastCarrierSpot_ = carrier->transform()->position();
            transform()->SetLocalScale({CarriedScale, CarriedScale, CarriedScale});
        }
    }
    if (rb) {
        rb->useGravity = false;
        rb->isKinematic = true;
    }
    if (hardCollider) hardCollider->SetEnabled(false);
    if (carrierMarker) carrierMarker->gameObject()->SetActive(carried_);
}

void Flag::LateUpdate() {
    if (!carried_) return;
    CharacterMotor* carrier = myOwner.get();
    if (!carrier || !carrier->IsAlive()) {
        Drop();
        if (netservice::NetworkView* v = networkView(); v && Network::Current() && Network::Current()->inRoom())
            v->RPC("OnDropR", RpcTarget::All);
        return;
    }
    lastCarrierSpot_ = carrier->transform()->position();
    const float k = carrier->transform()->localScale().y;
    transform()->SetPosition(lastCarrierSpot_ + Vector3{0, CarryHeight * k, 0});
}

// Where the carrier fell (on the ground under him, if he fell in a jump), or where he last stood
// when his player left.
void Flag::Drop() {
    if (CharacterMotor* carrier = myOwner.get()) lastCarrierSpot_ = carrier->transform()->position();
    const std::uint32_t notCharacters =
        ~(static_cast<std::uint32_t>(engine::LayerMask::GetMask({"Player"})) | engine::Physics::IgnoreRaycastLayer);
    engine::RaycastHit ground;
    if (engine::Physics::Raycast(lastCarrierSpot_ + Vector3{0, 0.5f, 0}, Vector3::down(), ground, DropSearch, notCharacters))
        lastCarrierSpot_.y = ground.point.y;
    if (masterSpot_) lastCarrierSpot_ = *masterSpot_;
    masterSpot_.reset();
    myOwner = nullptr;
    carried_ = false;
    isOnBase = false;
    transform()->SetLocalScale({1, 1, 1});
    transform()->SetPosition(lastCarrierSpot_);
    if (carrierMarker) carrierMarker->gameObject()->SetActive(false);
    if (!IsMaster()) return;
    // The master's place is the one every peer keeps.
    if (netservice::NetworkView* v = networkView()) v->RPC("SyncFlagPosR", RpcTarget::Others, lastCarrierSpot_, false);
}

void Flag::OnDropR(const netservice::NetworkMessageInfo&) {
    if (!carried_) return;
    CharacterMotor* carrier = myOwner.get();
    if (carrier && carrier->IsAlive()) return;  // he lives here: not ours to drop
    Drop();
}

void Flag::SyncFlagPosR(Vector3 position, bool onBase) {
    // This peer has not seen the carrier die yet: it drops the flag at the master's place when it does.
    if (carried_ && myOwner && myOwner->IsAlive()) {
        masterSpot_ = position;
        return;
    }
    masterSpot_.reset();
    myOwner = nullptr;
    carried_ = false;
    isOnBase = onBase;
    transform()->SetLocalScale({1, 1, 1});
    transform()->SetPosition(position);
    if (carrierMarker) carrierMarker->gameObject()->SetActive(false);
}

void Flag::TellNewcomer() {
    netservice::NetworkView* v = networkView();
    if (!v) return;
    if (carried_ && myOwner) v->RPC("SetFlagBusy", RpcTarget::All, myOwner->ViewId());
    else if (!isOnBase) v->RPC("SyncFlagPosR", RpcTarget::Others, transform()->position(), false);
}

// The match is over: every peer sends its flags home at once.
void Flag::OnMatchFinished() {
    SetFlagBusy(-1);
    if (initPos) transform()->SetPosition(initPos->position());
}

}  // namespace game
