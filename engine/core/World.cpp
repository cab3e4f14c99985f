/*
 * Runs one world: advances its clock, calls systems and component hooks in a fixed order each
 * frame, and swaps scenes at the frame's end. Components pass from the pending starts into
 * per-hook lists, which RunHookList walks and compacts after removals. Work that reaches outside
 * the world finds it through a per-thread current pointer, which WorldScope sets and restores.
 * Scene loads build the new tree first and touch the old scene only when that has succeeded.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "engine/core/DataLoader.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// One pointer per thread, so worlds stepping on different threads do not see each other as
// current.
thread_local World* currentWorld = nullptr;

// The steady clock's starting point is arbitrary, so only differences such as the one from
// realStart_ mean anything.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

namespace detail {
std::size_t NextWorldLocalIndex() {
    // Indices are shared by the whole process, so one index names the same world-local value in
    // every world; the atomic keeps two threads from drawing the same number.
    static std::atomic<std::size_t> next{0};
    return next++;
}
World& CurrentWorldOrDie() {
    World* w = World::Current();
    if (!w) {
        std::fputs("fatal: a world-local value was used outside any world\n", stderr);
        std::abort();
    }
    return *w;
}
SlotBase*& WorldSlot(World& w, std::size_t index) { return w.Slot(index); }
}  // namespace detail

World* World::Current() { return currentWorld; }

// Remembers the world that was current, so nested scopes unwind in order and code entering a
// second world gets the first one back.
WorldScope::WorldScope(World& w) : previous_(currentWorld) { currentWorld = &w; }
WorldScope::~WorldScope() { currentWorld = previous_; }

// clock_ is declared before both schedulers and so already exists when they are built from it.
World::World(WorldOptions options)
    : options_(std::move(options)), routines_(clock_), invokes_(clock_), dataCache_(std::make_unique<DataCache>()) {
    realStart_ = SteadySeconds();
    // Makes this world current while the settings load, before any Step has done so.
    WorldScope scope(*this);
    LoadProjectSettings(*this);
}

World::~World() {
    {
        WorldScope scope(*this);
        // Comes before the systems go, so that whatever runs here can still reach them.
        // World-local slots are deleted after both, and the log file closes last.
        DestroyAll();
        // Systems go in reverse order of creation: later ones may lean on earlier ones.
        while (!systems_.empty()) systems_.pop_back();
        for (auto* s : slots_) delete s;
        slots_.clear();
    }
    if (logFile_) std::fclose(logFile_);
}

// Grows the table on demand, with new slots null: index 4 in a table of 2 makes it 5 long. Growth
// may move the table, so do not hold the returned reference across a call for another index.
detail::SlotBase*& World::Slot(std::size_t index) {
    if (index >= slots_.size()) slots_.resize(index + 1, nullptr);
    return slots_[index];
}

std::string World::AssetPath(std::string_view relative) const {
    std::string root = options_.assetRoot.empty() ? std::string("assets") : options_.assetRoot;
    // Adds a slash only where there is none: root "data" and "scenes/a" give "data/scenes/a".
    if (!root.empty() && root.back() != '/') root += '/';
    return root + std::string(relative);
}

// The order of one frame. Each phase sees everything the phases above it did.
void World::Step(float deltaTime) {
    WorldScope scope(*this);
    WorldClock& c = clock_;
    c.frameCount++;
    c.unscaledDeltaTime = deltaTime;
    // The limit applies before the scale: a 1 second hitch at timeScale 2 gives 0.6666, not
    // 0.3333. The unscaled times below take the full second.
    c.deltaTime = std::min(deltaTime, c.maximumDeltaTime) * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += deltaTime;
    c.timeSinceLevelLoad = c.time - c.levelLoadTime;
    c.realtimeSinceStartup = options_.realClock ? SteadySeconds() - realStart_ : c.realtimeSinceStartup + deltaTime;

    ForEachSystem(&WorldSystem::OnInput);           // everything this frame sees the same input
    ForEachSystem(&WorldSystem::OnNetworkReceive);  // remote calls and streams land before simulation
    RunPendingStarts();                             // Start comes before a component's first FixedUpdate
    RunFixedSteps();                                // FixedUpdate, then physics, as many steps as time passed
    // Catches starts queued during the fixed steps, so those components have started before Update
    // runs.
    RunPendingStarts();
    RunHookList(UpdateList);
    routines_.ResumeDue();                          // after Update, so a routine sees this frame's state
    invokes_.FireDue();
    RunHookList(LateUpdateList);                    // cameras follow what Update moved
    ForEachSystem(&WorldSystem::OnNetworkSend);     // send the state this frame settled on
    ApplyDestructions();                            // destroyed objects lived until the end of the frame
    ApplySceneLoad();                               // after destruction, so the old scene goes whole
    ForEachSystem(&WorldSystem::OnDraw);
}

void World::RunFixedSteps() {
    WorldClock& c = clock_;
    // Adds scaled time, so a timeScale of 0 brings no new steps. With a step of 0.02, a frame of
    // 0.05 runs two and carries 0.01 over.
    accumulator_ += c.deltaTime;
    const double step = c.fixedDeltaTime;
    // Written as a negated test so that a NaN step is turned away as well.
    if (!(step >= kMinFixedTimestep)) return;
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the sum a hair short of it.
    while (accumulator_ + 1e-9 >= step) {
        // At a step of 0.001, a frame of 0.3333 asks for 333 steps; 64 run and the remaining 0.269
        // seconds or so are dropped.
        if (++steps > kMaxFixedStepsPerFrame) {
            accumulator_ = 0;  // the time we could not catch up on is dropped
            break;
        }
        accumulator_ -= step;
        c.inFixedStep = true;
        c.fixedTime += step;
        RunHookList(FixedUpdateList);
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnFixedStep(static_cast<float>(step));
        c.inFixedStep = false;
    }
}

void World::RunHookList(HookList list) {
    // One loop per hook: a direct virtual call is cheaper than one through a member pointer.
    std::vector<Component*>& v = hookLists_[list];
    // The count is taken once, so components registered during the pass wait for the next one.
    // Those unregistered meanwhile leave a null, and nobody shifts position under the loop.
    const std::size_t n = v.size();
    switch (list) {
        case UpdateList:
            for (std::size_t i = 0; i < n; ++i)
                if (Component* c = v[i]) c->Update();
            break;
        case LateUpdateList:
            for (std::size_t i = 0; i < n; ++i)
                if (Component* c = v[i]) c->LateUpdate();
            break;
        case FixedUpdateList:
            for (std::size_t i = 0; i < n; ++i)
                if (Component* c = v[i]) c->FixedUpdate();
            break;
    }
    if (hookListDirty_[list]) CompactHookList(list);
}

void World::CompactHookList(HookList list) {
    std::vector<Component*>& v = hookLists_[list];
    std::size_t out = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i]) continue;
        v[out] = v[i];
        // Unregister finds its entry by this index, so it must follow each move: in [A, null, B],
        // B goes from slot 2 to slot 1. Order is kept.
        v[out]->hookSlots_[list] = static_cast<std::int32_t>(out);
        ++out;
    }
    v.resize(out);
    hookListDirty_[list] = false;
}

void World::Register(Component* c) {
    const std::uint32_t mask = c->GetTypeInfo().hooks;
    // The order must match HookList, since the loop index picks the mask, the list and the
    // component's slot alike.
    static constexpr std::uint32_t bits[3] = {hooks::Update, hooks::LateUpdate, hooks::FixedUpdate};
    for (int l = 0; l < 3; ++l) {
        // A slot of 0 or more means already listed, so registering twice adds no second entry.
        if (!(mask & bits[l]) || c->hookSlots_[l] >= 0) continue;
        c->hookSlots_[l] = static_cast<std::int32_t>(hookLists_[l].size());
        hookLists_[l].push_back(c);
    }
}

void World::Unregister(Component* c) {
    for (int l = 0; l < 3; ++l) {
        if (c->hookSlots_[l] < 0) continue;
        // Clearing the entry instead of erasing it needs no search and keeps the other components'
        // slots valid until compaction.
        hookLists_[l][c->hookSlots_[l]] = nullptr;
        c->hookSlots_[l] = -1;
        hookListDirty_[l] = true;
    }
}

void World::RunPendingStarts() {
    // The size is read again each turn, so starts queued by a Start run in this same call.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (!c) continue;
        c->startQueued_ = false;
        if (!c->lifecycleEnabled_ || c->started_) continue;  // a disabled one is queued again when enabled
        // Set before the call, so a component queued again from within its own Start is not
        // started twice.
        c->started_ = true;
        auto anchor = c->anchor();  // Start may destroy its own object at once
        c->Start();
        // The anchor is asked first, because c may be gone once Start returns. Only a component
        // that is still enabled joins the hook lists.
        if (anchor->object && c->lifecycleEnabled_) Register(c);
    }
    pendingStarts_.clear();
}

void World::RequestSceneLoad(std::string name) {
    // A later request in the same frame replaces the earlier one.
    pendingScene_ = std::move(name);
    scenePending_ = true;
}

void World::ApplySceneLoad() {
    if (!scenePending_) return;
    // Cleared before loading, so a request made by code the load runs is kept for the next frame.
    scenePending_ = false;
    std::string name = std::move(pendingScene_);
    std::string error;
    if (!LoadSceneNow(name, &error)) Log::Error("scene \"", name, "\" not loaded: ", error);
}

bool World::LoadSceneNow(const std::string& name, std::string* error) {
    WorldScope scope(*this);
    BuiltTree built;
    std::string err;
    // Builds before anything is torn down; on failure the old scene, its name and the clock stay
    // untouched.
    if (!BuildScene(*this, name, built, err)) {
        if (error) *error = err;
        return false;
    }
    for (auto& s : systems_) s.system->OnSceneUnloading();
    for (GameObject* root : RootObjects())
        if (!root->persistent_) DestroyNow(root);
    // The name and level time change before the new tree is attached, so code run by attaching it
    // sees the new scene. The clock's total time carries on.
    activeScene_ = name;
    clock_.levelLoadTime = clock_.time;
    clock_.timeSinceLevelLoad = 0;
    AttachTree(*this, built, nullptr);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnSceneLoaded(name);
    sceneLoaded.Raise(name);
    return true;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->destroyed_ && !o->transform_->parent()) out.push_back(o.get());
    return out;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* o = owned.get();
    AdoptObject(std::move(owned));
    // Passing false keeps the new object's local values, placing it relative to the parent.
    if (parent) o->transform_->SetParent(parent, false);
    // Set only after parenting, because SetParent syncs attached objects; the sync below then runs
    // with the parent in place.
    o->attached_ = true;
    SyncLifecycle(o);
    return o;
}

void World::AdoptObject(std::unique_ptr<GameObject> object) {
    // Taken before the push, so it is the index the object is about to get.
    object->worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    ++liveObjects_;
}

void World::SetLogFile(const std::string& path) {
    if (logFile_) std::fclose(logFile_);
    // Opens for appending, so earlier content stays. An empty path stops file output, and a failed
    // open leaves the pointer null, so lines go to the hook alone.
    logFile_ = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    if (!path.empty() && !logFile_) Log::Warning("cannot open log file ", path);
}

void World::WriteLog(LogLevel level, std::string_view line) {
    if (logFile_) {
        std::fwrite(line.data(), 1, line.size(), logFile_);
        std::fputc('\n', logFile_);
        // Flushing after each line keeps the log complete up to the last line if the process dies.
        std::fflush(logFile_);
    }
    if (logHook) logHook(level, line);
}

}  // namespace engine
