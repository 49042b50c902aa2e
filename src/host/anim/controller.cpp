// Building a controller: the builder calls collect the description; Build resolves names into the flat arrays
// the animators read every frame, leaving out (with a log line each) the pieces that cannot work.
#include "host/anim/controller.hpp"

#include <algorithm>

#include "host/log.hpp"

namespace host::anim {

namespace {
// Collects a description first and compiles it afterwards into arrays that refer to each other by
// index. Parameters are checked as they are declared, while states, tracks and transitions wait
// for Compile. Build compiles a copy, so the description can be extended and built again without
// touching controllers already handed out. Compile works in a fixed order: states with their
// tracks, the entry, the transitions (which need final state indices), and last each state's
// candidates (which need final transition indices). An owner stores the first index and the count
// of its parts, so the parts of one owner must stay contiguous.
void Complain(const std::string& controller, const std::string& what) {
    LogLine("anim: controller '" + controller + "': " + what);
}

const char* PropertyName(Property p) {
    switch (p) {
        case Property::LocalPosition: return "LocalPosition";
        case Property::LocalScale: return "LocalScale";
        case Property::LocalEuler: return "LocalEuler";
        case Property::Color: return "Color";
        case Property::Alpha: return "Alpha";
        case Property::Active: return "Active";
    }
    return "?";
}
}  // namespace

// Bools and triggers share one list and so one set of names: Bool("hit") after Trigger("hit") is
// refused. Refusing returns the controller as usual, so a chain of calls goes on.
Controller& Controller::Bool(std::string name, bool initial) {
    if (name.empty() || ParameterIndex(name) >= 0) {
        Complain(name_, "parameter \"" + name + "\" is unnamed or declared twice; kept the first");
        return *this;
    }
    params_.push_back({std::move(name), ParameterKind::Bool, initial});
    return *this;
}

Controller& Controller::Trigger(std::string name) {
    if (name.empty() || ParameterIndex(name) >= 0) {
        Complain(name_, "parameter \"" + name + "\" is unnamed or declared twice; kept the first");
        return *this;
    }
    params_.push_back({std::move(name), ParameterKind::Trigger, false});
    return *this;
}

// Nothing is checked yet; a bad or repeated name is logged by Build. The order of the calls
// matters, since the first of two equal names wins and the first state is the default entry.
Controller& Controller::State(StateDesc state) {
    stateDescs_.push_back(std::move(state));
    return *this;
}

Controller& Controller::Transition(TransitionDesc transition) {
    transitionDescs_.push_back(std::move(transition));
    return *this;
}

Controller& Controller::Entry(std::string state) {
    entryName_ = std::move(state);
    return *this;
}

std::shared_ptr<const Controller> Controller::Build() const {
    auto built = std::make_shared<Controller>(*this);
    built->Compile();
    return built;
}

// Reads the declared parameters directly, so it works before Build as well; -1 means not found.
int Controller::ParameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < params_.size(); ++i)
        if (params_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Searches the compiled states, so before Build it finds nothing. During Compile it sees the
// states accepted so far, which is what the duplicate check there relies on.
int Controller::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Finds or adds the pair of target and property. States that animate the same property of the same
// target thus share one index: "a" LocalScale, "a" Alpha, "a" LocalScale again give 0, 1, 0, with
// a single entry for "a" in targets_.
int Controller::Binding(const std::string& target, Property property) {
    int t = -1;
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i] == target) t = static_cast<int>(i);
    if (t < 0) {
        t = static_cast<int>(targets_.size());
        targets_.push_back(target);
    }
    for (std::size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].target == t && bindings_[i].property == property) return static_cast<int>(i);
    bindings_.push_back({t, property});
    return static_cast<int>(bindings_.size() - 1);
}

void Controller::Compile() {
    built_ = true;
    // The copy made by Build may come from a controller that was already built; without clearing,
    // its old arrays would be appended to.
    states_.clear();
    tracks_.clear();
    keys_.clear();
    targets_.clear();
    bindings_.clear();
    transitions_.clear();
    conditions_.clear();
    candidates_.clear();

    for (const StateDesc& d : stateDescs_) {
        if (d.name.empty() || d.name == kAnyState || StateIndex(d.name) >= 0) {
            Complain(name_, "state \"" + d.name + "\" is unnamed, reserved or declared twice; left out");
            continue;
        }
        StateData s;
        s.name = d.name;
        s.loop = d.loop;
        s.speed = d.speed;
        // Written as a negated comparison so that NaN is caught too and ends up as 0.
        if (!(s.speed >= 0)) {
            Complain(name_, "state \"" + d.name + "\" has a negative speed; it stands still");
            s.speed = 0;
        }
        s.firstTrack = static_cast<int>(tracks_.size());
        float lastKey = 0;
        for (const Track& tr : d.tracks) {
            std::string where = "state \"" + d.name + "\", " + PropertyName(tr.property) + " track on \"" +
                                tr.target + "\"";
            if (tr.keys.empty()) {
                Complain(name_, where + ": no keys; left out");
                continue;
            }
            // AnimatorSystem skips animators whose object is inactive, so one that hid its own
            // object could not step again to show it.
            if (tr.property == Property::Active && tr.target.empty()) {
                Complain(name_, where + ": an animator never hides its own object; left out");
                continue;
            }
            int binding = Binding(tr.target, tr.property);
            bool twice = false;
            // Scans from this state's first track only: another state may animate the same
            // binding, but two tracks of one state would compete for it.
            for (int i = s.firstTrack; i < static_cast<int>(tracks_.size()); ++i) twice |= tracks_[i].binding == binding;
            if (twice) {
                Complain(name_, where + ": animated twice in one state; kept the first");
                continue;
            }
            TrackData t;
            t.binding = binding;
            t.property = tr.property;
            t.channels = tr.channels;
            t.firstKey = static_cast<int>(keys_.size());
            t.keyCount = static_cast<int>(tr.keys.size());
            keys_.insert(keys_.end(), tr.keys.begin(), tr.keys.end());
            // Sorts just the tail that was added, leaving earlier tracks' keys in place. The sort
            // is stable, so two keys at the same time keep their declared order.
            std::stable_sort(keys_.begin() + t.firstKey, keys_.end(),
                             [](const Key& a, const Key& b) { return a.time < b.time; });
            // After the sort the last key is this track's latest, so lastKey becomes the latest
            // over all kept tracks.
            lastKey = std::max(lastKey, keys_.back().time);
            tracks_.push_back(t);
        }
        s.trackCount = static_cast<int>(tracks_.size()) - s.firstTrack;
        // With no duration given, tracks ending at 0.08 and 0.3 make the state 0.3 seconds long. A
        // state without tracks gets 0, so readers must allow for a zero duration.
        s.duration = d.duration > 0 ? d.duration : lastKey;
        states_.push_back(std::move(s));
    }

    // Index 0 is the first state that was accepted, which may not be the first declared. It stays
    // 0 even when there are no states, so check stateCount before using it.
    entry_ = 0;
    if (!entryName_.empty()) {
        int e = StateIndex(entryName_);
        if (e < 0)
            Complain(name_, "entry state \"" + entryName_ + "\" does not exist; starting in the first state");
        else
            entry_ = e;
    }

    for (const TransitionDesc& d : transitionDescs_) {
        std::string where = "transition \"" + d.from + "\" -> \"" + d.to + "\"";
        TransitionData t;
        t.from = d.from == kAnyState ? -1 : StateIndex(d.from);
        t.to = StateIndex(d.to);
        // A from of -1 is ambiguous here, since StateIndex returns it for an unknown name and it
        // also stands for any state; comparing the name again tells them apart.
        if ((t.from < 0 && d.from != kAnyState) || t.to < 0) {
            Complain(name_, where + ": unknown state; left out");
            continue;
        }
        t.firstCondition = static_cast<int>(conditions_.size());
        bool ok = true;
        for (const Condition& c : d.when) {
            int p = ParameterIndex(c.parameter);
            if (p < 0) {
                Complain(name_, where + ": unknown parameter \"" + c.parameter + "\"; left out");
                ok = false;
                break;
            }
            bool trigger = params_[static_cast<std::size_t>(p)].kind == ParameterKind::Trigger;
            if (trigger && !c.value) Complain(name_, where + ": a trigger condition means \"is set\"");
            // A trigger is stored as "must be true" whatever the description says, so a false
            // there is logged and has no other effect.
            conditions_.push_back({p, trigger ? true : c.value, trigger});
        }
        if (!ok) {
            // Drops the conditions already pushed for this transition. If it began at 4 and its
            // third condition is unknown, two were added and the array goes back to 4.
            conditions_.resize(static_cast<std::size_t>(t.firstCondition));
            continue;
        }
        t.conditionCount = static_cast<int>(conditions_.size()) - t.firstCondition;
        // An exit time of 0 is kept and differs from none; a missing or negative one becomes -1.
        t.exitTime = d.exitTime && *d.exitTime >= 0 ? *d.exitTime : -1;
        t.blend = d.blend > 0 ? d.blend : 0;
        t.toSelf = d.canTransitionToSelf;
        // The transition is logged but still added. One from any state has from = -1 and does not
        // match here, even if it can reach its own target.
        if (t.from == t.to && !t.toSelf)
            Complain(name_, where + ": targets its own state without canTransitionToSelf; it never starts");
        transitions_.push_back(t);
    }

    // Gives each state its own run of transition indices in declaration order, with those from any
    // state mixed in at their declared place. For A -> B, * -> C, B -> A the runs are A: 0, 1; B:
    // 1, 2; C: 1.
    for (std::size_t s = 0; s < states_.size(); ++s) {
        states_[s].firstCandidate = static_cast<int>(candidates_.size());
        for (std::size_t i = 0; i < transitions_.size(); ++i)
            if (transitions_[i].from < 0 || transitions_[i].from == static_cast<int>(s))
                candidates_.push_back(static_cast<int>(i));
        states_[s].candidateCount = static_cast<int>(candidates_.size()) - states_[s].firstCandidate;
    }
}

}  // namespace host::anim
