// One running copy of the game: its objects, scenes, clock, routines, systems and
// world-local values. Tests run several worlds in one process, one per peer.
#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Time.h"
#include "engine/core/WorldLocal.h"

namespace engine {

class GameObject;
class Component;
class Behaviour;
class Transform;
struct DataCache;

// A layer below the game that takes part in the frame (physics, network, input, drawing).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // First in the frame: this frame's input.
    virtual void OnInput() {}
    // After input: remote calls, stream reads and room events reach the game.
    virtual void OnNetworkReceive() {}
    // Each fixed step, after every FixedUpdate: the physics step and its contacts.
    virtual void OnFixedStep(float fixedDeltaTime) {}
    // After LateUpdate: the state this frame settled on goes out.
    virtual void OnNetworkSend() {}
    // Last in the frame.
    virtual void OnDraw() {}
    // Before a scene load destroys the old scene's objects.
    virtual void OnSceneUnloading() {}
    // After a scene load built the new scene.
    virtual void OnSceneLoaded(const std::string& name) {}
};

struct WorldOptions {
    std::string assetRoot;   // folder holding scenes/, templates/ and project.json
    std::string profileDir;  // the player's data; empty for none
    bool realClock = false;  // real time from the system clock instead of the sum of frame times
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that is stepping or that a WorldScope entered; null outside.
    static World* Current();

    // One frame of `deltaTime` seconds (before time scale).
    void Step(float deltaTime);

    const WorldOptions& options() const { return options_; }
    WorldClock& clock() { return clock_; }
    TagsAndLayers& tagsAndLayers() { return tags_; }
    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }
    std::string AssetPath(std::string_view relative) const;

    // Systems: one of each type per world.
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
        return nullptr;
    }
    template <class T, class... A>
    T& AddSystem(A&&... args) {
        if (T* existing = GetSystem<T>()) return *existing;
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *s;
        systems_.push_back({std::type_index(typeid(T)), std::move(s)});
        return ref;
    }

    // Objects.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    template <class F>
    void ForEachObject(F&& f) const {
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i]) f(objects_[i].get());
    }
    std::vector<GameObject*> RootObjects() const;
    std::size_t objectCount() const { return liveObjects_; }

    // Scenes: the load happens at the end of the frame that asks for it.
    void RequestSceneLoad(std::string name);
    // Loads at once; false (and `error`) when the scene file is refused, the old scene stays.
    bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
    const std::string& activeSceneName() const { return activeScene_; }
    // The scene a player starts in, from project.json ("startScene"); empty when it names none.
    const std::string& startSceneName() const { return startScene_; }
    void SetStartSceneName(std::string name) { startScene_ = std::move(name); }
    Event<const std::string&> sceneLoaded;

    DataCache& dataCache() { return *dataCache_; }

    // Log output of this world: every line also goes to the file and the hook.
    void SetLogFile(const std::string& path);
    std::function<void(LogLevel, std::string_view)> logHook;
    void WriteLog(LogLevel level, std::string_view line);

    // Lifecycle, for GameObject and Component.
    void AdoptObject(std::unique_ptr<GameObject> object);
    void SyncLifecycle(GameObject* object);
    void SyncComponent(Component* c);
    void QueueDestroy(GameObject* o);
    void QueueDestroy(Component* c);
    void DestroyNow(GameObject* o);
    void DestroyNow(Component* c);

    detail::SlotBase*& Slot(std::size_t index);

private:
    enum HookList { UpdateList = 0, LateUpdateList = 1, FixedUpdateList = 2 };

    void RunPendingStarts();
    void RunFixedSteps();
    void RunHookList(HookList list);
    void Register(Component* c);
    void Unregister(Component* c);
    void CompactHookList(HookList list);
    void ApplyDestructions();
    void ApplySceneLoad();
    template <class Fn>
    void ForEachSystem(Fn fn) {
        for (std::size_t i = 0; i < systems_.size(); ++i) (systems_[i].system.get()->*fn)();
    }
    void CollectSubtree(GameObject* o, std::vector<GameObject*>& out);
    void DestroyAll();

    WorldOptions options_;
    WorldClock clock_;
    TagsAndLayers tags_;
    RoutineScheduler routines_;
    InvokeScheduler invokes_;
    std::unique_ptr<DataCache> dataCache_;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<WorldSystem> system;
    };
    std::vector<SystemEntry> systems_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::size_t liveObjects_ = 0;
    std::vector<Component*> hookLists_[3];
    bool hookListDirty_[3] = {false, false, false};
    std::vector<Component*> pendingStarts_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;

    std::string activeScene_;
    std::string startScene_;
    std::string pendingScene_;
    bool scenePending_ = false;
    double accumulator_ = 0;

    std::vector<detail::SlotBase*> slots_;
    std::FILE* logFile_ = nullptr;
    double realStart_ = 0;
};

// Enters a world for code that runs outside its Step (tests, set-up).
class WorldScope {
public:
    explicit WorldScope(World& w);
    ~WorldScope();
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

private:
    World* previous_;
};

}  // namespace engine
