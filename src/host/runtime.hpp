// The Runtime: owner of the live scene's objects, the find indexes, the scene registry, the template library,
// destroys, routines and the frame loop. Host systems (physics, animators, audio, UI) plug in as Systems.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/behaviour.hpp"
#include "host/drawn_pose.hpp"
#include "host/object.hpp"
#include "host/routine.hpp"

namespace host {

// Anything that makes objects: the live scene or the template library. Content builders take one of these so
// the same code builds a scene object or a template.
class ObjectSpace {
public:
    virtual ~ObjectSpace() = default;
    virtual GameObject* NewObject(std::string name, GameObject* parent = nullptr) = 0;
};

// Inactive prototype trees, outside every scene: they take no part in physics, rendering or callbacks.
class TemplateLibrary : public ObjectSpace {
public:
    GameObject* NewObject(std::string name, GameObject* parent = nullptr) override;
    // A template root registered under its name (the last one registered wins).
    GameObject* Get(std::string_view name) const;
    std::size_t size() const { return objects_.size(); }
    ~TemplateLibrary() override;

private:
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<std::string, GameObject*> roots_;
};

// A host subsystem driven by the loop.
class System {
public:
    virtual ~System() = default;
    virtual void FrameStart() {}          // input dispatch
    virtual void FixedStep(float /*dt*/) {}  // physics step and contact callbacks
    virtual void LateFrame(float /*dt*/) {}  // animators, particles, audio housekeeping
};

class Runtime : public ObjectSpace {
public:
    Runtime();
    ~Runtime() override;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime the free functions of api.hpp act on (the last one constructed, until destroyed).
    static Runtime* Current();

    // ---- objects ----
    GameObject* NewObject(std::string name, GameObject* parent = nullptr) override;
    // Deep copy of `source` (a template or a live object) placed at a world position and rotation.
    GameObject* Instantiate(const GameObject* source, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    // Deep copy keeping the source's local placement, under `parent` (or at the root).
    GameObject* Instantiate(const GameObject* source, Transform* parent = nullptr);
    // Removes the object at the end of the current step; it leaves every find at once.
    void Destroy(GameObject* object);
    // Removes the object `seconds` later; a repeated request keeps the first deadline.
    void Destroy(GameObject* object, float seconds);
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);

    // Finds see active live objects only; with several matches the earliest created wins.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const;

    // ---- scenes ----
    using SceneBuilder = std::function<void(Runtime&)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Takes effect at the end of the current frame.
    void LoadScene(std::string name);
    // Loads at once (the first scene at start-up, and tests).
    void LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    TemplateLibrary& templates() { return templates_; }

    // ---- loop ----
    // One frame: input, as many fixed steps as time asks for, Updates, routines, late systems, destroys and the
    // scene load. `deltaSeconds` is real or simulated time since the last frame.
    void Frame(double deltaSeconds);
    void SetPaused(bool paused);
    // How far the frame has got from the last fixed step towards the next, 0..1: drawing shows stepped
    // transforms that far between their last two poses (drawn_pose.hpp).
    float StepFraction() const { return static_cast<float>(accumulatorNs_) / 20'000'000.0f; }
    const PoseHistory& poses() const { return poses_; }
    // Where `o` is drawn this frame (world position).
    Vec3 DrawnPosition(const GameObject& o) const { return poses_.DrawnPosition(o, StepFraction()); }
    bool paused() const { return paused_; }
    void Quit();  // OnApplicationQuit to every behaviour (once)
    // Removes every object (their components detach while the systems are still there). The destructor does
    // it too; call it first when systems outlive their use of the runtime.
    void Shutdown();
    bool quitSent() const { return quitSent_; }

    void AddSystem(System* system) { systems_.push_back(system); }
    void RemoveSystem(System* system);
    template <class T>
    T* GetSystem() const {
        for (System* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    void StartRoutine(Behaviour* owner, Routine routine);
    std::size_t routineCount() const { return routines_.size(); }

    // Calls a behaviour's callback the way the loop does: Start first if it has not run, and only while it may
    // receive callbacks. Physics and UI bridges use it.
    template <class F>
    void Dispatch(Behaviour* b, F&& call) {
        if (!CanReceive(b)) return;
        EnsureStarted(b);
        if (!CanReceive(b)) return;
        call(b);
    }
    bool CanReceive(const Behaviour* b) const;

    // ---- inspection ----
    std::size_t objectCount() const { return objects_.size(); }
    // Live objects in creation order (including inactive ones).
    std::vector<GameObject*> LiveObjects() const;
    const std::vector<GameObject*>& roots() const { return roots_; }

    // Internal notifications from GameObject and Transform.
    void OnRenamed(GameObject* o, const std::string& oldName);
    void OnRetagged(GameObject* o, const std::string& oldTag);
    void OnActiveChanged(GameObject* o, bool activeInHierarchy);
    void OnReparented(GameObject* o, bool wasRoot);
    void OnComponentAdded(GameObject* o, Component* c);

private:
    struct RoutineEntry {
        Routine::Handle handle;
        std::shared_ptr<detail::Liveness> owner;
    };
    using Index = std::unordered_map<std::string, std::map<std::uint64_t, GameObject*>>;

    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    GameObject* InstantiateImpl(const GameObject* source, Transform* parent, const Pose* pose);
    GameObject* AdoptNew(std::unique_ptr<GameObject> o, GameObject* parent);
    GameObject* CloneTree(const GameObject* src, GameObject* parent,
                          std::vector<std::pair<const GameObject*, GameObject*>>& created);
    void AwakeObject(GameObject* o);
    void AwakeTree(GameObject* o);
    void EnsureStarted(Behaviour* b);
    void RunPendingStarts();
    void FixedStep();
    void ResumeRoutines();
    void ProcessDestroys();
    void ProcessTimedDestroys();
    void MarkDestroyed(GameObject* o);
    void Teardown(GameObject* o);
    void FreeGraveyard();
    void IndexAdd(Index& idx, const std::string& key, GameObject* o);
    void IndexRemove(Index& idx, const std::string& key, GameObject* o);
    void DoLoadScene(const std::string& name);
    template <class F>
    void ForEachBehaviour(F&& f);

    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> behaviours_;  // creation order; removed entries are null until compacted
    std::vector<Behaviour*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<std::pair<std::shared_ptr<detail::Liveness>, double>> timedDestroys_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<RoutineEntry> routines_;
    Index byName_, byTag_;
    std::unordered_map<std::string, SceneBuilder> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    TemplateLibrary templates_;
    std::vector<System*> systems_;
    std::uint64_t nextSerial_ = 1;
    int deferAwake_ = 0;
    std::vector<GameObject*> awakeQueue_;
    PoseHistory poses_;
    std::int64_t accumulatorNs_ = 0;
    std::int64_t timeNs_ = 0;
    bool paused_ = false;
    bool quitSent_ = false;
    bool inTeardown_ = false;
    Runtime* previous_ = nullptr;
};

template <class T>
T* Runtime::FindObjectOfType() const {
    for (Behaviour* b : behaviours_) {
        if (!b || !b->gameObject()->activeInHierarchy() || b->gameObject()->destroyed()) continue;
        if (auto* t = dynamic_cast<T*>(b)) return t;
    }
    return nullptr;
}

}  // namespace host
