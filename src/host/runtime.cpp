// The frame loop and object lifecycle.
//
// One frame, in this order:
//   1. systems' FrameStart (input: taps and button presses reach their handlers)
//   2. as many fixed steps as the frame's time asks for (0.02 s each; the frame time is capped at
//      Time::maximumDeltaTime so a stall does not spiral). Each step: pending Starts, every FixedUpdate,
//      the systems' FixedStep (physics step, then contact and trigger callbacks), then that step's destroys.
//   3. pending Starts, then every Update
//   4. routines whose wait is over, in the order they were started
//   5. systems' LateFrame (animators, particles, audio housekeeping)
//   6. timed destroys that are due, then destroys, then a requested scene load
// Rendering follows the frame, outside the Runtime.
//
// Lifecycle rules:
//   - Awake runs when an object is created (for a scene load or a deep copy: once the whole builder or copy has
//     finished), or when an inactive object is first activated.
//   - Start runs once, before the behaviour's first FixedUpdate, contact callback or Update, whichever comes first.
//   - Callbacks go to behaviours that are awake, enabled, on an active object that is not being removed.
//     Behaviours run in creation order.
//   - Destroy takes the object out of every find at once and stops its callbacks; it is removed at the end of the
//     current step. Removing an object ends its routines; deactivating it does not.
#include "host/runtime.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_set>

#include "host/log.hpp"
#include "host/time.hpp"

namespace host {

namespace detail {
// Owns the live objects and drives their callbacks. Objects enter through AdoptNew, are indexed by
// name and tag while active, and leave by MarkDestroyed, Teardown and FreeGraveyard, in that
// order. Callbacks may create or destroy objects, so the behaviour list is walked by index,
// removed behaviours leave null slots, and torn-down objects stay allocated in the graveyard for a
// while. While a copy or scene builder runs, deferAwake_ is above zero and objects due for Awake
// collect in awakeQueue_. Behaviour callbacks run inside Guarded, so an exception is logged and
// the loop goes on.
extern std::unordered_map<const GameObject*, GameObject*>* g_cloneMap;
}

namespace {
// The most recently constructed Runtime. Each one remembers its predecessor and puts it back on
// destruction, so nested runtimes must end in reverse order.
Runtime* g_current = nullptr;

// Swallows whatever `f` throws after logging it, so the next callback still runs and so does the
// bookkeeping after the call, such as lowering deferAwake_ again.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogErrorLine(std::string("exception in ") + what + ": " + e.what());
    } catch (...) {
        LogErrorLine(std::string("exception in ") + what);
    }
}
}  // namespace

// ---------------------------------------------------------------- routines

void Routine::promise_type::unhandled_exception() noexcept {
    // The coroutine calls this while its exception is being handled, so a bare throw raises that
    // same exception again to reach its message. On return the routine goes to its final suspend,
    // where done() is true and its frame can be destroyed.
    try {
        throw;
    } catch (const std::exception& e) {
        LogErrorLine(std::string("exception in routine: ") + e.what());
    } catch (...) {
        LogErrorLine("exception in routine");
    }
}

void Wait::await_suspend(Routine::Handle h) const noexcept {
    // The deadline is absolute: Wait{0.5} at time 10 stores 10.5, which ResumeRoutines compares
    // with the clock of a later pass.
    h.promise().resumeAt = Time::time + static_cast<double>(seconds);
}

void Behaviour::StartRoutine(Routine routine) {
    GameObject* o = gameObject();
    if (o && o->runtime()) {
        o->runtime()->StartRoutine(this, std::move(routine));
    }
    // A routine started on a template or a removed object ends here (its Routine destroys it).
}

void Runtime::StartRoutine(Behaviour* owner, Routine routine) {
    // A routine that ran to its end without waiting is already done. It is not released here, so
    // the Routine's destructor frees its frame.
    if (routine.done() || !owner || !owner->gameObject() || !owner->gameObject()->isLive()) return;
    // Release hands the frame to the list, which must destroy it from now on. The entry keeps the
    // object's liveness record instead of a pointer, so it can tell when the object is gone.
    routines_.push_back({routine.Release(), owner->gameObject()->liveness()});
}

void Runtime::ResumeRoutines() {
    // The count is fixed first, so routines started by a resumed one wait for the next pass.
    // Starting one can reallocate the list, so no reference into it may be used after resume().
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Routine::Handle h = routines_[i].handle;
        if (!h) continue;
        const auto& owner = routines_[i].owner;
        // An object that is marked but not yet torn down keeps its routine suspended; the frame is
        // destroyed once Teardown has cleared the liveness record.
        if (!owner->object || owner->object->destroyed()) {
            if (!owner->object) {
                h.destroy();
                routines_[i].handle = {};
            }
            continue;
        }
        // The slack absorbs rounding. 0.1f is about 0.1000000015 as a double, so without it a
        // Wait{0.1f} begun at 0 would miss a frame at exactly 0.1.
        if (Time::time + 1e-7 < h.promise().resumeAt) continue;
        h.resume();
        if (h.done()) {
            h.destroy();
            routines_[i].handle = {};
        }
    }
    // Drop finished routines and those whose object is gone.
    std::erase_if(routines_, [](RoutineEntry& e) {
        // Catches routines whose owner was torn down during this pass, after their own entry had
        // been visited.
        if (e.handle && !e.owner->object) {
            e.handle.destroy();
            e.handle = {};
        }
        return !e.handle;
    });
}

// ---------------------------------------------------------------- templates

GameObject* TemplateLibrary::NewObject(std::string name, GameObject* parent) {
    // The library owns roots and children alike, but only roots can be found by name. A second
    // root with the same name takes over the lookup while the first stays owned.
    auto o = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = o.get();
    objects_.push_back(std::move(o));
    if (parent)
        raw->transform().SetParent(&parent->transform(), false);
    else
        roots_[raw->name()] = raw;
    return raw;
}

GameObject* TemplateLibrary::Get(std::string_view name) const {
    auto it = roots_.find(std::string(name));
    return it == roots_.end() ? nullptr : it->second;
}

TemplateLibrary::~TemplateLibrary() {
    // Children first would not matter: transforms only hold raw pointers. Clear liveness for Refs.
    objects_.clear();
}

// ---------------------------------------------------------------- runtime

Runtime::Runtime() : previous_(g_current) {
    g_current = this;
    // Continues from the shared clock, since Frame overwrites Time::time with this counter.
    timeNs_ = static_cast<std::int64_t>(std::llround(Time::time * 1e9));
}

Runtime::~Runtime() {
    Shutdown();
    if (g_current == this) g_current = previous_;
}

void Runtime::Shutdown() {
    inTeardown_ = true;
    // Teardown erases from roots_, so the walk needs a copy. All roots are marked before the first
    // is torn down, which keeps OnDestroy from finding any of them by name or tag.
    std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots) {
        if (!r->destroyed()) MarkDestroyed(r);
    }
    for (GameObject* r : roots) Teardown(r);
    // Routine frames are destroyed while the graveyard still holds the objects, because their
    // locals may refer to them.
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    graveyard_.clear();
    objects_.clear();
    behaviours_.clear();
    pendingStart_.clear();
    destroyQueue_.clear();
    timedDestroys_.clear();
}

Runtime* Runtime::Current() { return g_current; }

// Takes ownership and assigns the serial that records creation order. The parent is linked
// directly and not checked, so callers must pass a live one or null.
GameObject* Runtime::AdoptNew(std::unique_ptr<GameObject> o, GameObject* parent) {
    GameObject* raw = o.get();
    raw->runtime_ = this;
    raw->serial_ = nextSerial_++;
    objects_.emplace(raw, std::move(o));
    if (parent) {
        raw->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&raw->transform_);
        raw->activeInHierarchy_ = raw->activeSelf_ && parent->activeInHierarchy_;
    } else {
        roots_.push_back(raw);
        raw->activeInHierarchy_ = raw->activeSelf_;
    }
    // The indexes hold exactly the objects that are active in the hierarchy and not marked
    // destroyed. Renaming, retagging, activation and MarkDestroyed all rely on this and must
    // preserve it.
    if (raw->activeInHierarchy_) {
        IndexAdd(byName_, raw->name_, raw);
        IndexAdd(byTag_, raw->tag_, raw);
    }
    return raw;
}

GameObject* Runtime::NewObject(std::string name, GameObject* parent) {
    // With a parent that is no longer live, the new object becomes a root.
    if (parent && !parent->isLive()) parent = nullptr;
    return AdoptNew(std::make_unique<GameObject>(std::move(name)), parent);
}

// Copies the objects and transforms only. A parent is adopted before its children, so each child
// derives its active state from a finished parent, and `created` lists the pairs in that order for
// the component pass.
GameObject* Runtime::CloneTree(const GameObject* src, GameObject* parent,
                               std::vector<std::pair<const GameObject*, GameObject*>>& created) {
    auto o = std::make_unique<GameObject>(src->name_);
    o->tag_ = src->tag_;
    o->activeSelf_ = src->activeSelf_;
    o->transform_.localPosition_ = src->transform_.localPosition_;
    o->transform_.localRotation_ = src->transform_.localRotation_;
    o->transform_.localScale_ = src->transform_.localScale_;
    GameObject* raw = AdoptNew(std::move(o), parent);
    created.emplace_back(src, raw);
    (*detail::g_cloneMap)[src] = raw;
    for (Transform* child : src->transform_.children_) CloneTree(child->owner_, raw, created);
    return raw;
}

GameObject* Runtime::Instantiate(const GameObject* source, const Vec3& position, const Quat& rotation,
                                 Transform* parent) {
    Pose pose{position, rotation};
    return InstantiateImpl(source, parent, &pose);
}

GameObject* Runtime::Instantiate(const GameObject* source, Transform* parent) {
    return InstantiateImpl(source, parent, nullptr);
}

GameObject* Runtime::InstantiateImpl(const GameObject* source, Transform* parent, const Pose* pose) {
    if (!source) {
        LogErrorLine("Instantiate: no template");
        return nullptr;
    }
    GameObject* parentObj = parent ? parent->gameObject() : nullptr;
    if (parentObj && !parentObj->isLive()) parentObj = nullptr;

    std::unordered_map<const GameObject*, GameObject*> map;
    // A component copy may itself instantiate something. Saving the outer map lets the inner copy
    // use its own and the outer one carry on afterwards.
    auto* previousMap = detail::g_cloneMap;
    detail::g_cloneMap = &map;
    ++deferAwake_;
    std::vector<std::pair<const GameObject*, GameObject*>> created;
    GameObject* root = CloneTree(source, parentObj, created);
    if (pose) {
        // Applied after the root has its parent but before components are attached, so their
        // OnAttach sees the requested placement.
        root->transform().SetPosition(pose->position);
        root->transform().SetRotation(pose->rotation);
    }
    // Components are copied once every object of the tree exists, so Refs into the tree find their copies.
    for (auto& [src, dst] : created) {
        for (const auto& comp : src->components_) {
            if (!comp->clone_) continue;
            std::unique_ptr<Component> c;
            Guarded("component copy", [&] { c = comp->clone_(*comp); });
            if (c) dst->AttachComponent(std::move(c), comp->clone_);
        }
    }
    detail::g_cloneMap = previousMap;
    // Only the outermost copy or scene load drains the queue; a copy made inside a scene builder
    // leaves its objects for the builder's end. The swap empties the member first, since an Awake
    // can instantiate more and drain it again.
    if (--deferAwake_ == 0) {
        std::vector<GameObject*> queue;
        queue.swap(awakeQueue_);
        for (GameObject* o : queue) AwakeObject(o);
    }
    return root;
}

// An object may be queued once per behaviour, so repeated calls must do nothing: awoken_ is set
// before Awake runs, which also covers re-entry. The size is read anew each round because Awake
// may add components.
void Runtime::AwakeObject(GameObject* o) {
    if (!o->isLive() || !o->activeInHierarchy_) return;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        if (o->destroyed_) return;
        auto* b = dynamic_cast<Behaviour*>(o->components_[i].get());
        if (!b || b->awoken_ || b->removed_) continue;
        b->awoken_ = true;
        Guarded("Awake", [&] { b->Awake(); });
        // A behaviour whose Awake destroyed its own object never gets a Start.
        if (!o->destroyed_) pendingStart_.push_back(b);
    }
}

void Runtime::OnComponentAdded(GameObject* o, Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b) {
        // The slot lets Teardown blank the entry without a search, so it must match the position
        // in behaviours_.
        b->slot_ = behaviours_.size();
        behaviours_.push_back(b);
    }
    c->OnAttach();
    if (b && o->activeInHierarchy_) {
        if (deferAwake_ > 0)
            awakeQueue_.push_back(o);
        else
            AwakeObject(o);
    }
}

bool Runtime::CanReceive(const Behaviour* b) const {
    if (!b || b->removed_ || !b->awoken_ || !b->enabled) return false;
    const GameObject* o = b->gameObject();
    return o && o->activeInHierarchy_ && !o->destroyed_ && o->runtime_ == this;
}

// Does nothing for a behaviour that is disabled or inactive, which then stays in pendingStart_ and
// is tried again on later passes. The flag is set before the call so that Start cannot be entered
// twice.
void Runtime::EnsureStarted(Behaviour* b) {
    if (b->started_ || !CanReceive(b)) return;
    b->started_ = true;
    Guarded("Start", [&] { b->Start(); });
}

void Runtime::RunPendingStarts() {
    // Starts may create objects whose Starts join the list; they run in the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (b && !b->removed_ && !b->started_) EnsureStarted(b);
    }
    std::erase_if(pendingStart_, [](Behaviour* b) { return !b || b->removed_ || b->started_; });
}

// Behaviours created during the pass lie beyond the count and wait for the next one. Entries may
// turn null meanwhile but do not move, because compaction happens only in FreeGraveyard.
// Eligibility is tested just before each call, so an earlier callback can still disable or destroy
// a later behaviour.
template <class F>
void Runtime::ForEachBehaviour(F&& f) {
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && CanReceive(b)) f(b);
    }
}

void Runtime::FixedStep() {
    Time::inFixedStep = true;
    // Callbacks in the step see the fixed step length; Frame restores its own delta after the last
    // step.
    Time::deltaTime = Time::fixedDeltaTime;
    Time::fixedTime += Time::fixedDeltaTime;
    ++Time::fixedStepCount;
    RunPendingStarts();
    // Comes after the pending Starts, so objects they create are included.
    for (const auto& [o, owned] : objects_) poses_.BeforeStep(*o);
    ForEachBehaviour([&](Behaviour* b) { Dispatch(b, [](Behaviour* x) { Guarded("FixedUpdate", [&] { x->FixedUpdate(); }); }); });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(Time::fixedDeltaTime);
    // Destroyed objects leave objects_ here, so the AfterStep loop does not visit them.
    ProcessDestroys();
    for (const auto& [o, owned] : objects_) poses_.AfterStep(*o);
    Time::inFixedStep = false;
}

void Runtime::Frame(double deltaSeconds) {
    if (paused_) return;
    // Time is kept in whole nanoseconds so that steps and waits add up exactly.
    double dt = std::clamp(deltaSeconds, 0.0, Time::maximumDeltaTime);
    std::int64_t dtNs = static_cast<std::int64_t>(std::llround(dt * 1e9));
    timeNs_ += dtNs;
    Time::deltaTime = static_cast<float>(dt);
    Time::time = static_cast<double>(timeNs_) * 1e-9;
    ++Time::frameCount;

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameStart();

    // Must equal Time::fixedDeltaTime, which FixedStep adds to fixedTime for every kStepNs
    // consumed here. The remainder carries over: with two uncapped 30 ms frames, the first runs
    // one step and keeps 10 ms, the second has 40 ms and runs two.
    constexpr std::int64_t kStepNs = 20'000'000;  // Time::fixedDeltaTime
    accumulatorNs_ += dtNs;
    while (accumulatorNs_ >= kStepNs) {
        accumulatorNs_ -= kStepNs;
        FixedStep();
    }
    Time::deltaTime = static_cast<float>(dt);

    RunPendingStarts();
    ForEachBehaviour([&](Behaviour* b) { Dispatch(b, [](Behaviour* x) { Guarded("Update", [&] { x->Update(); }); }); });
    ResumeRoutines();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateFrame(static_cast<float>(dt));

    // Due timers only feed destroyQueue_, so they must be handled before it is emptied.
    ProcessTimedDestroys();
    ProcessDestroys();
    if (hasPendingScene_) {
        // Cleared before loading, so a LoadScene call made by the new scene's builder stays
        // pending for the next frame.
        hasPendingScene_ = false;
        DoLoadScene(pendingScene_);
    }
    // Comes last because the loops above may still hold raw pointers to objects torn down during
    // the frame.
    FreeGraveyard();
}

// Repeating the current state sends nothing. Disabled behaviours are told as well, unlike in
// ForEachBehaviour, but those on inactive objects are not.
void Runtime::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || b->removed_ || !b->awoken_ || !b->gameObject()->activeInHierarchy() || b->gameObject()->destroyed())
            continue;
        Guarded("OnApplicationPause", [&] { b->OnApplicationPause(paused); });
    }
}

void Runtime::Quit() {
    // Sent at most once per Runtime. Here even behaviours on inactive objects are told, provided
    // they are awake.
    if (quitSent_) return;
    quitSent_ = true;
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || b->removed_ || !b->awoken_ || b->gameObject()->destroyed()) continue;
        Guarded("OnApplicationQuit", [&] { b->OnApplicationQuit(); });
    }
}

void Runtime::RemoveSystem(System* system) { std::erase(systems_, system); }

// ---------------------------------------------------------------- destroy

void Runtime::MarkDestroyed(GameObject* o) {
    if (o->destroyed_) return;
    if (o->activeInHierarchy_) {
        IndexRemove(byName_, o->name_, o);
        IndexRemove(byTag_, o->tag_, o);
    }
    o->destroyed_ = true;
    for (Transform* c : o->transform_.children_) MarkDestroyed(c->owner_);
}

void Runtime::Destroy(GameObject* o) {
    if (!o || o->runtime_ != this || o->destroyed_) return;
    MarkDestroyed(o);
    // Only the top object is queued, since Teardown descends into the children itself.
    destroyQueue_.push_back(o);
}

void Runtime::Destroy(GameObject* o, float seconds) {
    if (!o || o->runtime_ != this || o->destroyed_) return;
    if (seconds <= 0) return Destroy(o);
    if (o->timedDestroy_) return;  // the first request decides
    o->timedDestroy_ = true;
    // The object may be destroyed some other way before the time comes, so its liveness record is
    // stored instead of its pointer.
    timedDestroys_.emplace_back(o->liveness(), Time::time + seconds);
}

// Runs OnDestroy and unlinks the object before returning, though its memory stays in the
// graveyard. If the object was also queued, the later Teardown finds it missing from objects_ and
// returns.
void Runtime::DestroyImmediate(GameObject* o) {
    if (!o || o->runtime_ != this) return;
    if (!o->destroyed_) MarkDestroyed(o);
    Teardown(o);
}

void Runtime::ProcessTimedDestroys() {
    for (auto& [live, at] : timedDestroys_) {
        // Destroy only marks and queues, so no callback can alter this list during the loop. The
        // time of -1 flags the entry for removal below.
        if (live->object && Time::time + 1e-7 >= at) {
            Destroy(live->object);
            at = -1;
        }
    }
    std::erase_if(timedDestroys_, [](auto& e) { return !e.first->object || e.second < 0; });
}

void Runtime::ProcessDestroys() {
    // An OnDestroy may destroy further objects. They land in the emptied member queue and are
    // handled in the next round of the same call.
    while (!destroyQueue_.empty()) {
        std::vector<GameObject*> queue;
        queue.swap(destroyQueue_);
        for (GameObject* o : queue) Teardown(o);
    }
}

void Runtime::Teardown(GameObject* o) {
    auto it = objects_.find(o);
    if (it == objects_.end()) return;  // already gone
    poses_.Forget(o);
    // Each child erases itself from this object's children_, so the walk needs a copy. Children
    // are finished first, so their OnDestroy runs before the parent's.
    std::vector<Transform*> children = o->transform_.children_;
    for (Transform* c : children) Teardown(c->owner_);
    for (auto& comp : o->components_) {
        if (auto* b = dynamic_cast<Behaviour*>(comp.get())) {
            // A behaviour that never had Awake gets no OnDestroy either.
            if (b->awoken_ && !b->removed_) Guarded("OnDestroy", [&] { b->OnDestroy(); });
            b->removed_ = true;
            // Blanked, not erased, because a pass over the list may be under way and counts on
            // stable positions.
            if (b->slot_ < behaviours_.size() && behaviours_[b->slot_] == b) behaviours_[b->slot_] = nullptr;
        }
    }
    // A separate loop, so every OnDestroy runs before any component of this object is detached.
    for (auto& comp : o->components_) Guarded("detach", [&] { comp->OnDetach(); });
    if (Transform* p = o->transform_.parent_) {
        std::erase(p->children_, &o->transform_);
        o->transform_.parent_ = nullptr;
    } else {
        std::erase(roots_, o);
    }
    // From here on, holders of the liveness record, such as routines and timed destroys, see the
    // object as gone.
    o->live_->object = nullptr;
    // The object may be tearing itself down from one of its own callbacks, so it must outlive this
    // call.
    graveyard_.push_back(std::move(it->second));
    objects_.erase(it);
}

void Runtime::FreeGraveyard() {
    // A behaviour removed before its first Start (disabled, or on an inactive object) still waits in the
    // pending list; take it out before its memory goes.
    std::erase_if(pendingStart_, [](Behaviour* b) { return !b || b->removed_; });
    graveyard_.clear();
    // Compact the behaviour list when it is mostly holes.
    std::size_t holes = static_cast<std::size_t>(std::count(behaviours_.begin(), behaviours_.end(), nullptr));
    // Of 200 slots, 100 holes are left alone and 101 trigger compaction. Survivors keep their
    // order and get new slot numbers, which Teardown depends on.
    if (holes > 64 && holes * 2 > behaviours_.size()) {
        std::erase(behaviours_, nullptr);
        for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
    }
}

void Runtime::DontDestroyOnLoad(GameObject* o) {
    if (!o || o->runtime_ != this) return;
    // The flag goes on the root because DoLoadScene looks only at roots, so the whole tree around
    // `o` survives.
    o->transform().root()->gameObject()->persistent_ = true;
}

// ---------------------------------------------------------------- finds

void Runtime::IndexAdd(Index& idx, const std::string& key, GameObject* o) { idx[key].emplace(o->serial_, o); }

void Runtime::IndexRemove(Index& idx, const std::string& key, GameObject* o) {
    auto it = idx.find(key);
    if (it == idx.end()) return;
    it->second.erase(o->serial_);
    // Find and FindWithTag take the first entry of a bucket without checking, so an empty bucket
    // must not remain.
    if (it->second.empty()) idx.erase(it);
}

GameObject* Runtime::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.begin()->second;
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    auto it = byTag_.find(std::string(tag));
    return it == byTag_.end() ? nullptr : it->second.begin()->second;
}

std::vector<GameObject*> Runtime::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = byTag_.find(std::string(tag));
    if (it != byTag_.end())
        for (auto& [serial, o] : it->second) out.push_back(o);
    return out;
}

void Runtime::OnRenamed(GameObject* o, const std::string& oldName) {
    if (o->destroyed_ || !o->activeInHierarchy_) return;
    // The object already carries its new name, so the old key has to be passed in to locate its
    // entry.
    IndexRemove(byName_, oldName, o);
    IndexAdd(byName_, o->name_, o);
}

void Runtime::OnRetagged(GameObject* o, const std::string& oldTag) {
    if (o->destroyed_ || !o->activeInHierarchy_) return;
    IndexRemove(byTag_, oldTag, o);
    IndexAdd(byTag_, o->tag_, o);
}

// Activation can be the first chance for Awake; AwakeObject skips behaviours that have already had
// it.
void Runtime::OnActiveChanged(GameObject* o, bool active) {
    if (o->destroyed_) return;
    if (active) {
        IndexAdd(byName_, o->name_, o);
        IndexAdd(byTag_, o->tag_, o);
        if (deferAwake_ > 0)
            awakeQueue_.push_back(o);
        else
            AwakeObject(o);
    } else {
        IndexRemove(byName_, o->name_, o);
        IndexRemove(byTag_, o->tag_, o);
    }
}

void Runtime::OnReparented(GameObject* o, bool wasRoot) {
    bool isRoot = o->transform_.parent_ == nullptr;
    if (wasRoot && !isRoot) std::erase(roots_, o);
    // An object that becomes a root again goes to the end of the list, not back to its earlier
    // place.
    if (!wasRoot && isRoot) roots_.push_back(o);
}

std::vector<GameObject*> Runtime::LiveObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& [raw, owned] : objects_)
        if (!raw->destroyed_) out.push_back(raw);
    // objects_ is keyed by pointer, so sorting by serial is what yields creation order.
    std::sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) { return a->serial_ < b->serial_; });
    return out;
}

// ---------------------------------------------------------------- scenes

void Runtime::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool Runtime::HasScene(std::string_view name) const { return scenes_.count(std::string(name)) != 0; }

// Only records the request, which Frame carries out at its end; a later request in the same frame
// replaces it.
void Runtime::LoadScene(std::string name) {
    pendingScene_ = std::move(name);
    hasPendingScene_ = true;
}

void Runtime::LoadSceneNow(const std::string& name) { DoLoadScene(name); }

void Runtime::DoLoadScene(const std::string& name) {
    auto it = scenes_.find(name);
    // An unknown name is rejected before anything is torn down, so the current scene stays.
    if (it == scenes_.end()) {
        LogErrorLine("LoadScene: no scene named \"" + name + "\"");
        return;
    }
    std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots) {
        if (r->persistent_) continue;
        if (!r->destroyed_) MarkDestroyed(r);
        Teardown(r);
    }
    // OnDestroy callbacks may have queued more objects, for instance under persistent roots; they
    // go before the builder runs.
    ProcessDestroys();
    activeScene_ = name;
    ++deferAwake_;
    SceneBuilder builder = it->second;  // the builder may register scenes itself
    Guarded("scene builder", [&] { builder(*this); });
    // As with copies, Awake waits until the builder has finished, so it can find every active
    // object of the scene.
    if (--deferAwake_ == 0) {
        std::vector<GameObject*> queue;
        queue.swap(awakeQueue_);
        for (GameObject* o : queue) AwakeObject(o);
    }
}

}  // namespace host
