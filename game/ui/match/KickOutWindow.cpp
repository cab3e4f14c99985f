/*
 * Lists the other human players and turns a press on a row into a removal by the room's master.
 * Show(true) rebuilds the rows, each button carrying a view id. OnRowPressed looks that view up
 * again, sends "KickPlayer" to the peers and asks the service to remove the view's owner. On the
 * receiving side KickPlayer acts only where the view is the peer's own, raising the alert and
 * going to the main menu after a delay. The leftRoom handler from Awake handles the service's own
 * removal.
 */
#include "game/ui/match/KickOutWindow.h"

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterReads.h"
#include "game/match/GameController.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using netservice::Network;
using netservice::RpcCaller;
using netservice::RpcTarget;

ENGINE_REGISTER(KickOutListRow) {
    t.Field("indexText", &KickOutListRow::indexText);
    t.Field("playerNameText", &KickOutListRow::playerNameText);
    t.Field("button", &KickOutListRow::button);
}

ENGINE_REGISTER(KickOutWindow) {
    t.Field("rowsContainer", &KickOutWindow::rowsContainer);
    t.Field("window", &KickOutWindow::window);
    t.Field("rowTemplate", &KickOutWindow::rowTemplate);
    t.Field("kickedMeAlert", &KickOutWindow::kickedMeAlert);
    t.Method("Close", &KickOutWindow::Close);
}

// Another peer's "KickPlayer" is dropped before it reaches the window.
NETWORK_RPCS(KickOutWindow) { t.Rpc("KickPlayer", &KickOutWindow::KickPlayer, RpcCaller::MasterClient); }

namespace {
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void KickOutListRow::SetIndex(int index) {
    if (indexText) indexText->text = std::to_string(index);
}

void KickOutListRow::SetPlayerName(const std::string& name) {
    if (!playerNameText) return;
    playerNameText->supportRichText = false;
    playerNameText->text = name;
}

void KickOutWindow::Awake() {
    instance = this;
    // Both start hidden, whatever state the scene saved them in.
    SetOn(window.get(), false);
    SetOn(kickedMeAlert.get(), false);
    // Removed by the master: the service has already taken us out of the room.
    if (Network* net = Network::Current()) {
        net->leftRoom.Subscribe(this, [this] {
            Network* n = Network::Current();
            if (!n) return;
            const netservice::LeaveReason why = n->lastLeaveReason();
            // Stored before the return below, so each leave is recorded, while only a removal by
            // the master goes on to the menu.
            lastLeaveReason = std::string(why == netservice::LeaveReason::RemovedByMaster ? "RemovedByMaster"
                              : why == netservice::LeaveReason::Disconnected  ? "Disconnected"
                                                                              : "Requested");
            if (why != netservice::LeaveReason::RemovedByMaster) return;
            if (GameController* gc = GameController::instance; gc && !GameController::IsInMainMenu()) {
                engine::Log::Info("removed from the room by its master");
                gc->JustGoToMainMenu();
            }
        });
    }
}

void KickOutWindow::OnDestroy() {
    // Cleared only if it still points here: a newer window that took the slot in its own Awake
    // keeps it.
    if (instance.get() == this) instance = nullptr;
}

bool KickOutWindow::shown() const { return window && window->activeSelf(); }

void KickOutWindow::Show(bool show) {
    // The list is rebuilt before the window is switched on, so the previous opening's rows are not
    // shown. Closing leaves the rows in place.
    if (show) CreatePlayersList();
    SetOn(window.get(), show);
}

void KickOutWindow::CreatePlayersList() {
    for (auto& r : rows)
        if (r) {
            // The listener goes first, so a row being destroyed can no longer call OnRowPressed.
            if (r->button) r->button->onClick.RemoveAllListeners();
            engine::Destroy(r->gameObject());
        }
    rows.clear();
    GameController* gc = GameController::instance;
    // The old rows are already dropped here, so without a controller, template or container the
    // list ends up empty.
    if (!gc || !rowTemplate || !rowsContainer) return;
    int index = 1;
    for (CharacterMotor* p : gc->AllPlayers()) {
        netservice::NetworkView* view = character::ViewOf(p);
        if (!view || view->isMine() || character::IsBot(p)) continue;
        engine::GameObject* o = engine::Instantiate(rowTemplate.get(), rowsContainer.get());
        if (!o) continue;
        o->SetActive(true);
        o->transform()->SetLocalScale({1, 1, 1});
        KickOutListRow* row = o->GetComponent<KickOutListRow>();
        if (!row) continue;
        row->viewId = view->viewID;
        // The number advances only for listed players: with ourselves, a bot and two others in the
        // match, the rows read 1 and 2.
        row->SetIndex(index++);
        row->SetPlayerName(character::InfoOf(p).name);
        if (row->button) {
            // The button keeps the id and not the player, who may be gone by the time it is
            // pressed; OnRowPressed then finds no view and returns.
            const int id = row->viewId;
            row->button->onClick.AddListener(this, [this, id] { OnRowPressed(id); });
        }
        rows.emplace_back(row);
    }
}

void KickOutWindow::OnRowPressed(int viewId) {
    Network* net = Network::Current();
    netservice::NetworkView* mine = gameObject()->GetComponent<netservice::NetworkView>();
    if (!net || !mine || !net->isMasterClient()) return;
    netservice::NetworkView* target = net->FindView(viewId);
    if (!target || target->isMine()) return;
    const int32_t actor = target->ownerActor();
    // Should this peer receive its own call, KickPlayer drops it there, because the target's view
    // is not ours.
    mine->RPC("KickPlayer", RpcTarget::All, viewId);
    // The service removes the player whether or not his game heeds the call, and keeps him out.
    net->RemovePlayer(actor);
    Show(false);
}

void KickOutWindow::KickPlayer(int viewId) {
    Network* net = Network::Current();
    netservice::NetworkView* v = net ? net->FindView(viewId) : nullptr;
    // Peers that do not own the view stop here. Once kicking_ is set it stays set, so a repeated
    // call cannot start a second routine.
    if (!v || !v->isMine() || kicking_) return;
    kicking_ = true;
    SetOn(kickedMeAlert.get(), true);
    StartRoutine(KickMeRoutine());
}

engine::Routine KickOutWindow::KickMeRoutine() {
    co_await engine::Seconds(KickMeDelay);
    KickMe();
}

void KickOutWindow::KickMe() {
    if (GameController* gc = GameController::instance) gc->GoToMainMenu();
}

}  // namespace game
