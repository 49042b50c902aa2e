// Playing a controller: parameters, transitions (checked in declaration order, one start a frame), state time,
// the cross-fade between two states' sampled values, and the writes to the cached targets.
#include "host/anim/animator.hpp"

#include <algorithm>
#include <cmath>

#include "host/anim/system.hpp"
#include "host/log.hpp"
#include "host/runtime.hpp"
#include "host/scene3d.hpp"
#include "host/ui/widgets.hpp"

namespace host::anim {

namespace {
// CurrentState hands out a reference, so its "no state" answer has to be a string that outlives
// the call.
const std::string kNoState;

// A descendant by a path of names ("" = the object itself), active or not, skipping objects being removed.
GameObject* FindPath(GameObject* from, std::string_view path) {
    if (path.empty()) return from;
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* child : from->transform().children()) {
        GameObject* o = child->gameObject();
        if (o->destroyed() || o->name() != head) continue;
        if (slash == std::string_view::npos) return o;
        // A first match on the name is not final: with two children "a" of which only the second
        // has a "b", the path "a/b" fails under the first and the loop goes on to the second.
        if (GameObject* found = FindPath(o, path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// The first component found wins, in the order Image, Text, MeshRenderer. The pointer leads into
// that component, so ResolveTargets, which caches it, has to look it up again whenever the target
// object changes.
Color* ColorOf(GameObject* o) {
    if (auto* image = o->GetComponent<ui::Image>()) return &image->color;
    if (auto* text = o->GetComponent<ui::Text>()) return &text->color;
    if (auto* mesh = o->GetComponent<MeshRenderer>()) return &mesh->material.color;
    return nullptr;
}

// A track's value at clip time t: keys before the first and after the last hold; `step` holds each key.
Vec4 Sample(const Key* keys, int n, double time, bool step) {
    float t = static_cast<float>(time);
    if (n == 1 || t <= keys[0].time) return keys[0].value.v;
    if (t >= keys[n - 1].time) return keys[n - 1].value.v;
    // The binary search needs keys sorted by time. It finds the first key later than t, and the
    // two early returns above ensure that this key and the one before it exist. With linear ease,
    // keys at 0 and 0.5 and t = 0.2 give a fraction of 0.4.
    const Key* hi = std::upper_bound(keys, keys + n, t, [](float x, const Key& k) { return x < k.time; });
    const Key* lo = hi - 1;
    if (step) return lo->value.v;
    float span = hi->time - lo->time;
    float e = Evaluate(lo->ease, span > 0 ? (t - lo->time) / span : 1);
    return lo->value.v + (hi->value.v - lo->value.v) * e;  // unclamped: BackOut and ElasticOut overshoot
}

// Bit i of the mask stands for component i: a mask of 2 takes only y from v and leaves x, z and w
// as they are in current.
Vec4 Merge(const Vec4& current, const Vec4& v, std::uint8_t channels) {
    Vec4 out = current;
    for (int i = 0; i < 4; ++i)
        if (channels & (1u << i)) out[i] = v[i];
    return out;
}

// Cross-fade of one value. Angles take the shorter way round; an object visible on either side stays visible
// until the fade is over (so a fade-out ends hidden and a fade-in shows at once).
Vec4 Mix(Property p, Vec4 a, const Vec4& b, float w) {
    // At full weight the target value is returned untouched, so an Active value can turn off at
    // last and angles land on the exact numbers of the new state.
    if (w >= 1) return b;
    if (p == Property::Active) return Vec4(a.x >= 0.5f || b.x >= 0.5f ? 1.0f : 0.0f);
    // Moves a by whole turns until it is within half a turn of b: from 350 to 10 the difference of
    // -340 rounds to -1 turn, a becomes -10 and the fade covers 20 degrees instead of 340.
    if (p == Property::LocalEuler)
        for (int i = 0; i < 3; ++i) a[i] += 360.0f * std::round((b[i] - a[i]) / 360.0f);
    return a + (b - a) * w;
}
}  // namespace

// The copy goes on in the same state, at the same time and point of a fade. Its targets_ are empty
// entries, which makes ResolveTargets search the copy's own tree. Both stamps are copied with the
// slots, because Begin and Apply compare the slots' stamps with them. The links to the system and
// the busy and started flags are not taken over.
Animator::Animator(const Animator& o)
    : Component(o),
      controller(o.controller),
      enabled(o.enabled),
      source_(o.source_),
      bound_(o.bound_),
      values_(o.values_),
      targets_(o.targets_.size()),
      slots_(o.slots_),
      warned_(o.warned_),
      state_(o.state_),
      from_(o.from_),
      time_(o.time_),
      fromTime_(o.fromTime_),
      blendTime_(o.blendTime_),
      blendDuration_(o.blendDuration_),
      blending_(o.blending_),
      stamp_(o.stamp_),
      applyStamp_(o.applyStamp_) {
    // Targets and the components found on them belong to the original's tree: the copy looks them up anew
    // (and keeps the original's rest values: its own objects may be mid-animation).
    for (Slot& s : slots_) {
        s.color = nullptr;
        s.alpha = nullptr;
        s.written = false;
    }
}

Animator::~Animator() {
    if (system_) system_->Unregister(this);
}

void Animator::OnAttach() {
    GameObject* o = gameObject();
    if (!o || !o->runtime()) return;
    if (auto* system = o->runtime()->GetSystem<AnimatorSystem>()) system->Register(this);
}

void Animator::OnDetach() {
    if (system_) system_->Unregister(this);
}

// ---------------------------------------------------------------- binding and parameters

bool Animator::Bind() {
    // Compares pointers, so the cost is paid only when another controller has been assigned. While
    // Advance is running the old binding stays, since Advance and Apply hold references into it
    // and into slots_.
    if (controller == source_ || busy_) return bound_ != nullptr;
    std::shared_ptr<const Controller> next;
    if (controller) next = controller->built() ? controller : controller->Build();
    std::vector<std::uint8_t> values;
    if (next) {
        values.reserve(next->params_.size());
        for (const Parameter& p : next->params_) {
            bool v = p.initial;
            // Parameters carry over to the new controller when both name and kind match; the
            // others start from their initial value. This reads bound_ and values_, so it has to
            // come before they are replaced below.
            int old = bound_ ? bound_->ParameterIndex(p.name) : -1;
            if (old >= 0 && bound_->params_[static_cast<std::size_t>(old)].kind == p.kind)
                v = values_[static_cast<std::size_t>(old)] != 0;
            values.push_back(v ? 1 : 0);
        }
    }
    // source_ remembers the controller as assigned, not the result of Build, so that the
    // comparison at the top matches next time and nothing is built twice.
    source_ = controller;
    bound_ = std::move(next);
    values_ = std::move(values);
    targets_.assign(bound_ ? bound_->targets_.size() : 0, Target{});
    slots_.assign(bound_ ? bound_->bindings_.size() : 0, Slot{});
    state_ = bound_ && bound_->stateCount() > 0 ? bound_->entry_ : -1;
    from_ = -1;
    time_ = fromTime_ = 0;
    blendTime_ = blendDuration_ = 0;
    blending_ = false;
    // Until the next Advance there are no values on screen from this controller to fade from, so
    // Play enters its state at once.
    started_ = false;
    return bound_ != nullptr;
}

void Animator::Warn(std::string_view key, const std::string& line) const {
    // Each key is logged once per animator, which keeps a call made every frame from flooding the
    // log. Parameter warnings use the bare name as key, so a second kind of misuse of the same
    // name stays silent.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.emplace_back(key);
    std::string who = gameObject() ? gameObject()->name() : std::string("(unattached)");
    LogLine("anim: animator on '" + who + "': " + line);
}

int Animator::Lookup(std::string_view name, ParameterKind kind, const char* use) const {
    // Binding here lets parameters be set or read before the first Advance, right after a
    // controller is assigned. A wrong name or kind gives -1, which the setters ignore and the
    // getters report as false.
    int i = Lazy().Bind() ? bound_->ParameterIndex(name) : -1;
    if (i >= 0 && bound_->params_[static_cast<std::size_t>(i)].kind == kind) return i;
    std::string what = i < 0 ? "no parameter" : (kind == ParameterKind::Bool ? "a trigger, not a bool:" : "a bool, not a trigger:");
    Warn(name, std::string(use) + ": " + what + " \"" + std::string(name) + "\"");
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = Lookup(name, ParameterKind::Bool, "SetBool");
    if (i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Lookup(name, ParameterKind::Bool, "GetBool");
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}

// The trigger stays set over any number of frames until a transition that has it as a condition
// starts, or ResetTrigger clears it.
void Animator::SetTrigger(std::string_view name) {
    int i = Lookup(name, ParameterKind::Trigger, "SetTrigger");
    if (i >= 0) values_[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = Lookup(name, ParameterKind::Trigger, "ResetTrigger");
    if (i >= 0) values_[static_cast<std::size_t>(i)] = 0;
}

bool Animator::GetTrigger(std::string_view name) const {
    int i = Lookup(name, ParameterKind::Trigger, "GetTrigger");
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return Lazy().Bind() && bound_->ParameterIndex(name) >= 0;
}

std::vector<std::pair<std::string, bool>> Animator::Parameters() const {
    std::vector<std::pair<std::string, bool>> out;
    if (!Lazy().Bind()) return out;
    out.reserve(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i) out.emplace_back(bound_->params_[i].name, values_[i] != 0);
    return out;
}

// ---------------------------------------------------------------- states

const std::string& Animator::CurrentState() const {
    // During a cross-fade this is already the state being entered. The reference points into the
    // bound controller, so it should not be kept across a change of controller.
    if (!Lazy().Bind() || state_ < 0) return kNoState;
    return bound_->states_[static_cast<std::size_t>(state_)].name;
}

float Animator::StateTime() const {
    Lazy().Bind();
    // The time is scaled by the state's speed and is not wrapped for loops: a looping clip of 2
    // seconds in its third round reports between 4 and 6.
    return static_cast<float>(time_);
}

void Animator::Play(std::string_view name, float blend) {
    int s = Bind() ? bound_->StateIndex(name) : -1;
    if (s < 0) {
        Warn("state:" + std::string(name), "Play: no state \"" + std::string(name) + "\"");
        return;
    }
    // Begin takes a snapshot through the cached targets, which may have been removed or replaced
    // since the last step. Playing the current state is allowed and restarts it from 0.
    if (started_) ResolveTargets();
    Begin(s, started_ ? blend : 0, 0);
}

// Enters `state`; `carry` is time already spent past an exit point. Over `blend` seconds (0: at once) the values
// move from the old state's (or, when a cross-fade is interrupted, from the values as they are now) to the new
// state's; properties the new state leaves alone return to their rest values.
void Animator::Begin(int state, float blend, double carry) {
    const Controller& c = *bound_;
    // A carry as long as the blend means that the fade would already be over, so the state is
    // entered directly: blend 0.2 with carry 0.3 does not fade.
    const bool fade = blend > 0 && carry < blend && state_ >= 0;
    for (Slot& s : slots_) s.fading = s.applied == applyStamp_ && applyStamp_ != 0;  // animated by the last step
    if (fade) {
        Capture();
        // An interrupted fade has no single old state to sample, so from_ = -1 makes Apply mix
        // from the snapshot alone. Otherwise the old state goes on playing from its present time
        // while it fades out.
        if (blending_) {
            from_ = -1;
        } else {
            from_ = state_;
            fromTime_ = time_;
        }
    } else {
        from_ = -1;
    }
    // Set even without a fade: Apply then makes one mixing pass at weight 1, which puts properties
    // that the new state does not animate back to rest. Without that pass they would keep the old
    // state's last values.
    blending_ = true;
    blendTime_ = fade ? static_cast<float>(carry) : 0;
    blendDuration_ = fade ? blend : 0;
    state_ = state;
    // Carry is in real seconds, state time in scaled ones: a carry of 0.05 at speed 2 starts the
    // state at 0.1, while blendTime_ above starts at the plain 0.05.
    time_ = carry * c.states_[static_cast<std::size_t>(state)].speed;
}

void Animator::Advance(float dt) {
    if (busy_ || !Bind() || state_ < 0) return;
    // Also holds the binding: a controller swapped from a callback (an Awake) binds on the next call.
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(busy_);
    const Controller& c = *bound_;
    // Written so that NaN ends up as 0 too, along with negative steps. A zero step still checks
    // the transitions and writes the values.
    if (!(dt > 0)) dt = 0;
    started_ = true;
    ResolveTargets();

    // st stays the state that was current at the start of the step, even after Begin has changed
    // state_; the exit time and carry below are worked out from its duration and speed.
    const Controller::StateData& st = c.states_[static_cast<std::size_t>(state_)];
    const double before = time_;
    time_ += static_cast<double>(dt) * st.speed;
    if (blending_) {
        blendTime_ += dt;
        if (from_ >= 0) fromTime_ += static_cast<double>(dt) * c.states_[static_cast<std::size_t>(from_)].speed;
    }

    // Candidates are indices into transitions_, and the first one that passes all its checks wins,
    // so their order is their priority.
    for (int k = 0; k < st.candidateCount; ++k) {
        const Controller::TransitionData& tr =
            c.transitions_[static_cast<std::size_t>(c.candidates_[static_cast<std::size_t>(st.firstCandidate + k)])];
        if (tr.to == state_ && !tr.toSelf) continue;
        double exitAt = 0;
        if (tr.exitTime >= 0) {
            // The exit time is a fraction of the clip: 0.5 of a 2 second clip is 1 second. As
            // time_ does not wrap, an exit point in a looping state stays passed in later rounds,
            // and the transition then waits only for its conditions.
            exitAt = static_cast<double>(tr.exitTime) * st.duration;
            if (time_ < exitAt) continue;
        }
        bool holds = true;
        for (int j = 0; j < tr.conditionCount && holds; ++j) {
            const auto& cond = c.conditions_[static_cast<std::size_t>(tr.firstCondition + j)];
            holds = (values_[static_cast<std::size_t>(cond.parameter)] != 0) == cond.value;
        }
        if (!holds) continue;
        // Triggers are cleared only once the whole transition is sure to start. A trigger whose
        // transition still waits for a bool or an exit time is therefore not lost.
        for (int j = 0; j < tr.conditionCount; ++j) {
            const auto& cond = c.conditions_[static_cast<std::size_t>(tr.firstCondition + j)];
            if (cond.trigger) values_[static_cast<std::size_t>(cond.parameter)] = 0;
        }
        // An exit point passed during this step: the new state gets the rest of the step.
        double carry = tr.exitTime >= 0 && before < exitAt && st.speed > 0 ? (time_ - exitAt) / st.speed : 0;
        // With speed 1, an exit point at 1.0 and a step from 0.95 to 1.05, the carry is 0.05. If
        // the conditions come true only after the exit point was passed, the carry is 0 and the
        // new state starts at its beginning.
        Begin(tr.to, tr.blend, carry);
        break;
    }

    // Runs after the transition check, so a state entered in this step already shows its values in
    // this frame.
    Apply();
}

// ---------------------------------------------------------------- targets and values

void Animator::ResolveTargets() {
    const Controller& c = *bound_;
    GameObject* self = gameObject();
    if (!self) return;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Target& t = targets_[i];
        // The liveness record is compared first, so a deleted object is noticed without reading
        // it; destroyed() is asked only of one that still exists. The animator's own object is
        // kept even when it is being removed.
        if (t.object && t.live->object == t.object && (t.object == self || !t.object->destroyed())) continue;
        // t.warned also serves as "looked up before". A path that was not found is searched again
        // at every step, so an object created later is picked up, but it is reported only once.
        bool first = !t.warned;
        t.warned = true;
        GameObject* found = FindPath(self, c.targets_[i]);
        t.object = found;
        t.live = found ? found->liveness() : nullptr;
        if (!found) {
            if (first) Warn("target:" + c.targets_[i], "no object at \"" + c.targets_[i] + "\" for its tracks");
            continue;
        }
        // Each slot of this target is set up again, since its pointers led into the old object.
        // They have to be set before Current is called below, which reads the colour and alpha
        // through them.
        for (std::size_t b = 0; b < slots_.size(); ++b) {
            const Controller::BindingData& bd = c.bindings_[b];
            if (bd.target != static_cast<int>(i)) continue;
            Slot& s = slots_[b];
            s.color = nullptr;
            s.alpha = nullptr;
            s.written = false;
            if (bd.property == Property::Color) {
                s.color = ColorOf(found);
            } else if (bd.property == Property::Alpha) {
                // A Group takes precedence for alpha; without one the alpha of the object's own
                // colour is used.
                if (auto* group = found->GetComponent<ui::Group>())
                    s.alpha = &group->alpha;
                else if (Color* color = ColorOf(found))
                    s.alpha = &color->a;
            }
            // A copy keeps the rest values of the original; a replaced target brings its own.
            if (!first || !s.hasRest) {
                s.rest = Current(static_cast<int>(b));
                s.hasRest = true;
            }
            if ((bd.property == Property::Color || bd.property == Property::Alpha) && !s.color && !s.alpha &&
                !s.warned) {
                s.warned = true;
                Warn("component:" + c.targets_[i],
                     "\"" + c.targets_[i] + "\" has no Image, Text, MeshRenderer or Group to colour or fade");
            }
        }
    }
}

// The value a property has now, in the form its tracks use.
Vec4 Animator::Current(int binding) const {
    // The target must be present and alive here, as its object is used unchecked; ResolveTargets,
    // Capture and Write each make sure of that before they call.
    const Controller::BindingData& bd = bound_->bindings_[static_cast<std::size_t>(binding)];
    // For angles, s.last is compared with the present rotation by the absolute dot product,
    // because a quaternion and its negative are the same rotation. If other code has turned the
    // object, the test fails and the angles are read from the transform.
    const Slot& s = slots_[static_cast<std::size_t>(binding)];
    const Transform& tr = targets_[static_cast<std::size_t>(bd.target)].object->transform();
    switch (bd.property) {
        case Property::LocalPosition:
            return Vec4(tr.localPosition(), 1);
        case Property::LocalScale:
            return Vec4(tr.localScale(), 1);
        case Property::LocalEuler:
            // Angles read back from a rotation lose their winding; keep ours while the rotation is still ours.
            if (s.written && std::fabs(glm::dot(tr.localRotation(), Euler(Vec3(s.last)))) > 0.999999f) return s.last;
            return Vec4(tr.localEulerAngles(), 1);
        case Property::Color:
            return s.color ? s.color->ToVec4() : Vec4(1);
        case Property::Alpha:
            return Vec4(s.alpha ? *s.alpha : 1.0f);
        case Property::Active:
            return Vec4(tr.gameObject()->activeSelf() ? 1.0f : 0.0f);
    }
    return Vec4(0);
}

// Snapshots cover all slots with a living target, not just those of the old state: a property that
// only the new state animates has to fade from the value it has now.
void Animator::Capture() {
    for (std::size_t b = 0; b < slots_.size(); ++b) {
        const Target& t = targets_[static_cast<std::size_t>(bound_->bindings_[b].target)];
        if (t.object && t.live->object == t.object) slots_[b].snapshot = Current(static_cast<int>(b));
    }
}

void Animator::Write(int binding, const Vec4& value, std::uint8_t channels) {
    const Controller::BindingData& bd = bound_->bindings_[static_cast<std::size_t>(binding)];
    Slot& s = slots_[static_cast<std::size_t>(binding)];
    Target& t = targets_[static_cast<std::size_t>(bd.target)];
    if (!t.object || t.live->object != t.object) return;  // gone (perhaps earlier in this step)
    Transform& tr = t.object->transform();
    const bool partial = (channels & All) != All && bd.property != Property::Alpha && bd.property != Property::Active;
    // A track for y alone keeps x and z as they are at this moment, so other code may go on moving
    // those axes. Alpha and Active are single values held in x and need no merging.
    Vec4 v = partial ? Merge(Current(binding), value, channels) : value;
    switch (bd.property) {
        case Property::LocalPosition:
            tr.SetLocalPosition(Vec3(v));
            break;
        case Property::LocalScale:
            tr.SetLocalScale(Vec3(v));
            break;
        case Property::LocalEuler:
            tr.SetLocalEulerAngles(Vec3(v));
            break;
        case Property::Color:
            // Returning here leaves s.applied as it was, so a slot without a component never
            // counts as animated when Begin looks for values to return to rest.
            if (!s.color) return;
            *s.color = Color(v.x, v.y, v.z, v.w);
            break;
        case Property::Alpha:
            if (!s.alpha) return;
            *s.alpha = v.x;
            break;
        case Property::Active: {
            bool on = v.x >= 0.5f;
            // Called only on a real change, to avoid needless work on every frame. The Awakes may
            // remove other targets, which is why Write checks for a living target each time; s
            // stays valid because Bind does not replace slots_ during Advance.
            if (t.object->activeSelf() != on) t.object->SetActive(on);  // may run Awakes
            break;
        }
    }
    // last is the merged value, with angles as the track gave them, so that Current can hand the
    // same numbers back. applied marks the slot as animated in this step for a later Begin.
    s.last = v;
    s.written = true;
    s.applied = applyStamp_;
}

void Animator::Apply() {
    const Controller& c = *bound_;
    // Turns running state time into clip time: for a 2 second clip, 5 becomes 1 when looping and
    // stays at 2 otherwise. The early return avoids a division by zero for clips without length.
    const auto clipTime = [](const Controller::StateData& st, double time) {
        if (st.duration <= 0) return 0.0;
        const double d = st.duration;
        return st.loop ? std::fmod(time, d) : std::min(time, d);
    };
    const auto sample = [&](const Controller::TrackData& tr, double t) {
        return Sample(&c.keys_[static_cast<std::size_t>(tr.firstKey)], tr.keyCount, t, tr.property == Property::Active);
    };
    // Each pass gets a new number, so slots left out of it fall behind by themselves. Zero is
    // skipped on wrapping round because Begin takes it to mean that nothing has been applied.
    if (++applyStamp_ == 0) applyStamp_ = 1;
    const Controller::StateData& to = c.states_[static_cast<std::size_t>(state_)];
    const Controller::TrackData* toTracks = c.tracks_.data() + to.firstTrack;
    const double toTime = clipTime(to, time_);

    // The usual case: only the properties this state has tracks for are written, and other code is
    // free to use the rest.
    if (!blending_) {
        for (int i = 0; i < to.trackCount; ++i) Write(toTracks[i].binding, sample(toTracks[i], toTime), toTracks[i].channels);
        return;
    }

    // A change of state: each property mixes what it comes from (the old state's sample, else the snapshot) with
    // what it goes to (the new state's sample, else its rest value).
    const float w = blendDuration_ > 0 ? std::min(1.0f, blendTime_ / blendDuration_) : 1.0f;
    // A new stamp makes every slot's a and b from earlier passes out of date at once, without
    // clearing them.
    if (++stamp_ == 0) stamp_ = 1;
    if (from_ >= 0) {
        const Controller::StateData& from = c.states_[static_cast<std::size_t>(from_)];
        const double fromTime = clipTime(from, fromTime_);
        for (int i = 0; i < from.trackCount; ++i) {
            const Controller::TrackData& tr = c.tracks_[static_cast<std::size_t>(from.firstTrack + i)];
            Slot& s = slots_[static_cast<std::size_t>(tr.binding)];
            s.a = sample(tr, fromTime);
            s.aStamp = stamp_;
            s.channels = tr.channels;
        }
    }
    for (int i = 0; i < to.trackCount; ++i) {
        Slot& s = slots_[static_cast<std::size_t>(toTracks[i].binding)];
        s.b = sample(toTracks[i], toTime);
        s.bStamp = stamp_;
        s.channels = toTracks[i].channels;
    }
    for (std::size_t b = 0; b < slots_.size(); ++b) {
        const Slot& s = slots_[b];
        const bool inFrom = s.aStamp == stamp_, inTo = s.bStamp == stamp_;
        // A slot that is in neither state but was animated by the last step, as after an
        // interrupted fade, still has to go from its snapshot to its rest value. Slots with none
        // of the three marks are left untouched.
        if (!inTo && !inFrom && !s.fading) continue;
        const Property p = c.bindings_[b].property;
        Write(static_cast<int>(b), Mix(p, inFrom ? s.a : s.snapshot, inTo ? s.b : s.rest, w), s.channels);
    }
    // Mix has just returned the end values exactly, so the next step can write the state's tracks
    // directly without a jump.
    if (w >= 1) {
        blending_ = false;
        from_ = -1;
    }
}

}  // namespace host::anim
