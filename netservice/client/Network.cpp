/*
 * Ties a ClientSession to the engine: it forwards connection and room calls, and turns templates
 * into networked objects whose views carry ids agreed among the peers. Spawn checks the request,
 * takes ids from the session, lets Build create the local copy, and only then sends the message.
 * Build shares its data with Claim through `pending`, because views claim their ids while the
 * template is still being created. Two registries result: `views` holds a view by its id,
 * `objects` a spawned root by the id of its root view. They have to be changed together whenever
 * an object goes away.
 */
#include "netservice/client/Network.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "netservice/client/NetworkSettings.h"
#include "netservice/client/NetworkTemplates.h"
#include "netservice/protocol/SteadyClock.h"

namespace netservice {

namespace {

// The default takes Error and also any value without a case, so an unknown level is logged as an
// error instead of being lost.
engine::LogLevel ToEngine(LogLevel l) {
    switch (l) {
    case LogLevel::Debug: return engine::LogLevel::Debug;
    case LogLevel::Info: return engine::LogLevel::Info;
    case LogLevel::Warning: return engine::LogLevel::Warning;
    default: return engine::LogLevel::Error;
    }
}

// With no clock given, `own` is filled and the result refers into it, so `own` must outlive every
// user of the reference. It must also be initialised before this is called, or its own later
// initialisation would drop the new clock.
const Clock& ClockOr(const Clock* given, std::unique_ptr<Clock>& own) {
    if (given) return *given;
    own = std::make_unique<SteadyClock>();
    return *own;
}

}  // namespace

// The session keeps a reference to `clock`, not a copy, so the clock has to be ready first and to
// live longer than the session.
Network::Network(const Clock* given)
    : clock(ClockOr(given, ownClock)),
      session_(clock, {}, [](LogLevel level, const std::string& line) { engine::Log::Write(ToEngine(level), line); }),
      world(engine::World::Current()) {
    SetTransportFactory({});
}

// A std::thread destroyed while still joinable ends the program, so the keeper is stopped and
// joined even when its loop has already returned.
Network::~Network() {
    if (keeper.joinable()) {
        stopKeeper = true;
        keeper.join();
    }
}

Network* Network::Current() {
    engine::World* w = engine::World::Current();
    return w ? w->GetSystem<Network>() : nullptr;
}

// The constructor reads World::Current(), so the scope is opened before the system is added;
// `world` is then set to `w` explicitly.
Network& Network::Of(engine::World& w) {
    engine::WorldScope scope(w);
    Network& n = w.AddSystem<Network>();
    n.world = &w;
    return n;
}

void Network::Log(engine::LogLevel level, const std::string& line) const { engine::Log::Write(level, line); }

// Seconds from the world's unscaled time, or from the clock when there is no world: 2'500'000
// micros give 2.5. The two need not share a zero point, so don't compare times taken from
// different sources.
double Network::Now() const {
    return world ? world->clock().unscaledTime : double(clock.NowMicros()) / 1e6;
}

void Network::SetTransportFactory(TransportFactory f) {
    // Read at each connection, so a change of the environment reaches the next one.
    if (!f) f = [] { return EnetTransportFactory(NetworkSettings::FromEnvironment())(); };
    session_.SetTransportFactory(std::move(f));
}

// The version is kept because SetOfflineMode connects with it later.
bool Network::ConnectUsingSettings(const std::string& version) {
    gameVersion_ = version;
    std::string nick = session_.Nickname();
    return session_.Connect(version, nick);
}

void Network::Disconnect() { session_.Disconnect(); }

// Switching on also connects at once, with "offline" as the version if none was ever given. False
// can therefore mean that the mode did switch but the connection did not start. Switching off only
// changes the mode, and asking for the present mode does nothing and succeeds.
bool Network::SetOfflineMode(bool offline) {
    if (offline == session_.OfflineMode()) return true;
    if (!session_.SetOfflineMode(offline)) {
        Log(engine::LogLevel::Warning, "offline mode can only change while disconnected");
        return false;
    }
    if (offline) return session_.Connect(gameVersion_.empty() ? "offline" : gameVersion_, session_.Nickname());
    return true;
}

void Network::OnApplicationPause(bool nowPaused) {
    if (nowPaused == paused) return;
    // This value serves the resume branch, where `pausedAt` is still the start of the pause. The
    // pause branch sets a new `pausedAt` and has to compute it again.
    auto until = pausedAt + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(keepAliveSeconds));
    if (nowPaused) {
        paused = true;
        stopKeeper = false;
        pausedAt = std::chrono::steady_clock::now();
        until = pausedAt + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(keepAliveSeconds));
        // While the game is frozen a helper keeps the connection answering, up to the keep-alive.
        keeper = std::thread([this, until] {
            // Runs about every 100 ms until resume or the deadline. With a keep-alive of 60
            // seconds, the first pass at or after 60 seconds disconnects and ends the thread.
            while (!stopKeeper) {
                if (std::chrono::steady_clock::now() >= until) {
                    session_.Disconnect(DisconnectCause::BackgroundTimeout);
                    session_.Service();
                    return;
                }
                session_.Service();
                // Flush comes after Service because Service leaves out the calls held for the
                // room's next call instant.
                session_.Flush();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    } else {
        stopKeeper = true;
        // Joined before the session is touched below, so this thread and the keeper don't use it
        // at once. The wait can last as long as the keeper's current sleep. A keeper that ended at
        // its deadline needs the join too, or the next pause could not assign a new thread.
        if (keeper.joinable()) keeper.join();
        paused = false;
        // Back after longer than the keep-alive: the session is over even if the line held.
        if (std::chrono::steady_clock::now() >= until) session_.Disconnect(DisconnectCause::BackgroundTimeout);
    }
}

bool Network::CreateRoom(const std::string& name, const RoomOptions& options, const Table& properties,
                         const std::string& password) {
    return session_.CreateRoom(name, options, properties, password);
}

// The session takes all the settings in one call, so the ones not being changed are filled in with
// the room's present values. Without a room the result is false and nothing is sent; the two
// setters below work the same way.
bool Network::SetRoomOpen(bool open) {
    const ClientRoom* r = room();
    return r && session_.SetRoomSettings(kRoomOpen, r->MaxPlayers(), open, r->IsVisible());
}

bool Network::SetRoomVisible(bool visible) {
    const ClientRoom* r = room();
    return r && session_.SetRoomSettings(kRoomVisible, r->MaxPlayers(), r->IsOpen(), visible);
}

bool Network::SetRoomMaxPlayers(uint8_t maxPlayers) {
    const ClientRoom* r = room();
    return r && session_.SetRoomSettings(kRoomMaxPlayers, maxPlayers, r->IsOpen(), r->IsVisible());
}

// An empty string stands for no room, an unknown actor or a player whose nickname is empty;
// callers can't tell these apart.
std::string Network::NicknameOf(int32_t actor) const {
    const ClientRoom* r = room();
    if (!r) return {};
    auto it = r->players.find(actor);
    return it == r->players.end() ? std::string() : it->second;
}

std::vector<int32_t> Network::playerList() const {
    std::vector<int32_t> out;
    if (const ClientRoom* r = room())
        for (auto& [actor, nick] : r->players) out.push_back(actor);
    return out;
}

// Null for an unknown id, and also when the entry is still there but its reference no longer leads
// to a view.
NetworkView* Network::FindView(int32_t viewId) const {
    auto it = views.find(viewId);
    return it == views.end() ? nullptr : it->second.get();
}

// The queue flag goes down before the load is requested and stays down until OnSceneLoaded raises
// it.
void Network::LoadLevel(const std::string& scene) {
    isMessageQueueRunning = false;
    if (world) world->RequestSceneLoad(scene);
}

void Network::OnSceneLoaded(const std::string&) { isMessageQueueRunning = true; }

// ---- networked objects ----

engine::GameObject* Network::Instantiate(const std::string& templateName, engine::Vector3 position,
                                         engine::Quaternion rotation, uint8_t group, ValueArray data) {
    return Spawn(templateName, position, rotation, group, std::move(data), false);
}

engine::GameObject* Network::InstantiateRoomObject(const std::string& templateName, engine::Vector3 position,
                                                   engine::Quaternion rotation, uint8_t group, ValueArray data) {
    if (!isMasterClient()) {
        Log(engine::LogLevel::Error, "only the master client creates room objects (" + templateName + ")");
        return nullptr;
    }
    return Spawn(templateName, position, rotation, group, std::move(data), true);
}

// The refusals come first, while there is nothing to undo. From Build on, a local object exists,
// and a failure to send has to remove it again.
engine::GameObject* Network::Spawn(const std::string& templateName, engine::Vector3 position,
                                   engine::Quaternion rotation, uint8_t group, ValueArray data, bool roomObject) {
    if (!inRoom()) {
        Log(engine::LogLevel::Error, "networked instantiate of " + templateName + " outside a room");
        return nullptr;
    }
    // The others would refuse it: better not to have a copy only this peer sees.
    if (std::string why = InstantiateRefusal(templateName, localActor(), roomObject); !why.empty()) {
        Log(engine::LogLevel::Error, "networked instantiate of " + templateName + " refused: " + why);
        return nullptr;
    }
    Pending p;
    // How many views the template has is known only once it is built, so ids for the largest
    // allowed object are taken. An object with two views uses the first two, and only those go
    // into the message.
    p.ids = session_.AllocateViewIds(kMaxViewsPerObject, roomObject);
    if (p.ids.empty()) {
        Log(engine::LogLevel::Error, "no free view ids for " + templateName);
        return nullptr;
    }
    // Creator 0 marks an object of the room, not of a player.
    p.creator = roomObject ? 0 : localActor();
    p.roomObject = roomObject;
    p.group = group;
    p.templateName = templateName;
    // Copied, not moved: the message below still needs the data after `p` has been given away.
    p.data = data;
    engine::GameObject* root = Build(std::move(p), position, rotation);
    if (!root) return nullptr;
    std::vector<int32_t> ids;
    for (NetworkView* v : root->GetComponentsInChildren<NetworkView>(true)) ids.push_back(v->viewID);
    if (ids.empty()) {
        Log(engine::LogLevel::Error, "template " + templateName + " has no NetworkView; not networked");
        return root;
    }
    netservice::Instantiate m;
    m.viewIds = ids;
    m.templateName = templateName;
    m.position = ToWire(position);
    m.rotation = ToWire(rotation);
    m.group = group;
    m.data = std::move(data);
    m.roomObject = roomObject;
    if (!session_.SendInstantiate(m)) {
        Log(engine::LogLevel::Error, "instantiate of " + templateName + " could not be sent");
        // Undoes what Build registered. `objects` is keyed by the root view's id, so ids.front()
        // counts on the root's view being first in the list.
        for (int32_t id : ids) views.erase(id);
        objects.erase(ids.front());
        engine::Destroy(root);
        return nullptr;
    }
    return root;
}

// Returns the reason for a refusal, or an empty string when the object may be created.
std::string Network::InstantiateRefusal(const std::string& templateName, int32_t actor, bool roomObject) const {
    const NetworkTemplateRule* rule = NetworkTemplates::Find(templateName);
    if (!rule) return "not a network template";
    if (rule->creator == NetworkCreator::Master) {
        // The server lets only the master make room objects; a player's own object must come from him now.
        if (!roomObject && actor != masterClient()) return "only the master client creates it";
    } else if (roomObject) {
        return "a player's own object, not a room object";
    }
    int live = 0;
    // The budget belongs to the rule's group, so templates of one group share it. Room objects are
    // counted together, a player's own by their creator, whoever owns them now. Objects already
    // destroyed but still registered don't count. With a budget of 3, two live objects let a third
    // through and three refuse the next.
    for (const auto& [id, ref] : objects) {
        const engine::GameObject* o = ref.get();
        const NetworkView* v = o ? o->GetComponent<NetworkView>() : nullptr;
        if (!v || o->isDestroyed()) continue;
        const bool same = roomObject ? v->isRoomObject() : (!v->isRoomObject() && v->creatorActor() == actor);
        if (same && NetworkTemplates::GroupOf(v->templateName()) == rule->group) ++live;
    }
    if (live >= rule->budget)
        return "over the budget of " + std::to_string(rule->budget) + " live " + rule->group + " per peer";
    return {};
}

engine::GameObject* Network::Build(Pending p, engine::Vector3 position, engine::Quaternion rotation) {
    // Must be set before the template is created, since views that wake during creation call
    // Claim, which tells a spawned view from a scene view by `pending`.
    pending = std::make_unique<Pending>(std::move(p));
    std::string error;
    engine::GameObject* root = engine::Templates::Instantiate(pending->templateName, position, rotation, nullptr, &error);
    if (root) {
        pending->root = root;
        // Views on inactive children were not woken; they get their ids here, in the same order.
        for (NetworkView* v : root->GetComponentsInChildren<NetworkView>(true)) Claim(v);
        if (auto* rootView = root->GetComponent<NetworkView>())
            objects[rootView->viewID] = engine::Ref<engine::GameObject>(root);
        else if (pending->claimed > 0)
            Log(engine::LogLevel::Error, "template " + pending->templateName + ": the root has no NetworkView");
    } else {
        Log(engine::LogLevel::Error, "networked instantiate: " + error);
    }
    // Cleared after success and failure alike; otherwise the next scene view to call Claim would
    // be taken for a part of this object.
    pending.reset();
    return root;
}

void Network::Claim(NetworkView* view) {
    // Build calls this for every view of the object, including those that claimed an id on waking,
    // so a second call must change nothing.
    if (view->setUp) return;
    if (pending) {
        // An instantiated view: its id is its place among the object's views, the same on every peer.
        engine::Transform* t = view->transform();
        while (t->parent()) t = t->parent();
        // pending->root is not yet set while views wake inside the template's creation, so the top
        // is found by climbing the parents. Inactive children are included so that a view's index
        // doesn't depend on which of them are active: the third view has index 2 and gets ids[2].
        auto all = t->gameObject()->GetComponentsInChildren<NetworkView>(true);
        size_t index = 0;
        while (index < all.size() && all[index] != view) ++index;
        if (index >= pending->ids.size()) {
            Log(engine::LogLevel::Error, "template " + pending->templateName + " has more views than its ids");
            return;
        }
        view->viewID = pending->ids[index];
        view->creator = pending->creator;
        view->roomObject = pending->roomObject;
        view->group_ = pending->group;
        view->template_ = pending->templateName;
        view->data = pending->data;
        ++pending->claimed;
    } else {
        // A scene view brings its own id. Outside the scene range it stays unregistered and not
        // set up.
        if (view->viewID < kFirstSceneView || view->viewID > kLastSceneView) return;  // not networked
        view->sceneView = true;
    }
    view->setUp = true;
    // emplace leaves an existing entry alone, so `fresh` is false for a repeated id. The error is
    // only for another live view; in either case the entry ends up pointing to the latest view.
    auto [it, fresh] = views.emplace(view->viewID, engine::Ref<NetworkView>(view));
    if (!fresh && it->second.get() && it->second.get() != view)
        Log(engine::LogLevel::Error, "two views with id " + std::to_string(view->viewID));
    it->second = engine::Ref<NetworkView>(view);
}

// The entry in `views` goes only if it is this view's or its reference is dead, so another live
// view registered under the same id keeps its place.
void Network::Forget(NetworkView* view) {
    auto it = views.find(view->viewID);
    if (it != views.end() && (it->second.get() == view || !it->second.get())) views.erase(it);
    objects.erase(view->viewID);
}

// Takes only the root of a spawned object, since `objects` knows no child or scene views. In a
// room the object must be ours and the others are told; outside one it is simply removed here.
bool Network::Destroy(engine::GameObject* object) {
    if (!object) return false;
    NetworkView* view = object->GetComponent<NetworkView>();
    if (!view || !objects.count(view->viewID)) {
        Log(engine::LogLevel::Warning, "Network::Destroy of " + object->name + ": not a networked object");
        return false;
    }
    if (inRoom()) {
        if (!view->isMine()) {
            Log(engine::LogLevel::Warning, "Network::Destroy of " + object->name + ": not ours");
            return false;
        }
        session_.SendDestroy(view->viewID);
    }
    // The ids are read from the views, so the registry is cleared before the object is handed to
    // the engine for destruction.
    for (NetworkView* v : object->GetComponentsInChildren<NetworkView>(true)) views.erase(v->viewID);
    objects.erase(view->viewID);
    engine::Destroy(object);
    return true;
}

// Removes the spawned objects on this peer only: no ownership check and no message. Scene views
// are not entered in `objects`, so they are not what this looks for.
void Network::DestroyNetworkObjects() {
    for (auto& [id, ref] : objects)
        if (engine::GameObject* o = ref.get()) {
            for (NetworkView* v : o->GetComponentsInChildren<NetworkView>(true)) views.erase(v->viewID);
            engine::Destroy(o);
        }
    objects.clear();
}

}  // namespace netservice
