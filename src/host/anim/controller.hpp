// An animator controller: the parameters, states (each plays a clip of tracks) and transitions that content
// declares for an animated object. Built once, then shared read-only by every animator that uses it (copies of
// an animated object share it too). A state says how it differs from rest: what it leaves alone goes back to the
// value it had before the animator first touched it (at once, or over the transition's blend).
//
//   anim::Controller c("button");
//   c.Bool("isPressed");
//   c.State({.name = "idle"});
//   c.State({.name = "pressed", .tracks = {{.property = anim::Property::LocalScale,
//                                           .keys = {{0, 1.0f}, {0.08f, 0.92f, anim::Ease::EaseOut}}}}});
//   c.Transition({.from = "idle", .to = "pressed", .when = {{"isPressed", true}}, .blend = 0.05f});
//   c.Transition({.from = "pressed", .to = "idle", .when = {{"isPressed", false}}, .blend = 0.05f});
//   animator->controller = c.Build();
#pragma once
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/anim/ease.hpp"
#include "host/math.hpp"

namespace host::anim {

// What a track animates on its target.
enum class Property {
    LocalPosition,  // Transform local position (UI: the offset in canvas units, y down)
    LocalScale,     // Transform local scale
    LocalEuler,     // Transform local rotation as Euler degrees, interpolated per component
    Color,          // colour of the target's Image, Text or MeshRenderer (whichever it has, in that order)
    Alpha,          // the target's Group alpha, else the alpha of its Image, Text or MeshRenderer colour
    Active,         // visibility (SetActive) of a descendant; a key holds until the next key
};

// Components of a value a track writes (x y z w, or r g b a); the others are left as they are.
enum Channels : std::uint8_t { X = 1, Y = 2, Z = 4, W = 8, XY = X | Y, XYZ = X | Y | Z, All = X | Y | Z | W };

// A key's value. A single number fills every component (a uniform scale, an alpha, a visibility: true = 1);
// three numbers leave w (alpha) at 1.
struct Value {
    Vec4 v{0};
    Value() = default;
    template <class T>
        requires std::is_arithmetic_v<T>
    Value(T x) : v(static_cast<float>(x)) {}
    Value(float x, float y, float z = 0, float w = 1) : v(x, y, z, w) {}
    Value(const Vec2& p) : v(p.x, p.y, 0, 1) {}
    Value(const Vec3& p) : v(p, 1) {}
    Value(const Vec4& p) : v(p) {}
    Value(const Color& c) : v(c.r, c.g, c.b, c.a) {}
};

struct Key {
    float time = 0;             // seconds into the state
    Value value{};
    Ease ease = Ease::Linear;   // how the value moves on to the next key
};

struct Track {
    std::string target{};       // "" = the animator's own object, "a/b" = a descendant by names
    Property property = Property::LocalPosition;
    std::vector<Key> keys{};    // sorted by time when built
    std::uint8_t channels = All;
};

struct StateDesc {
    std::string name{};
    float duration = 0;         // seconds; 0 = the time of the clip's last key
    bool loop = false;          // else the last frame holds
    float speed = 1;            // clip seconds per second
    std::vector<Track> tracks{};  // the clip
};

// A condition on a parameter: a bool must equal `value`; a trigger must be set.
struct Condition {
    std::string parameter{};
    bool value = true;
};

// The `from` of a transition that may start in any state.
inline constexpr const char* kAnyState = "*";

struct TransitionDesc {
    std::string from{};               // a state name, or kAnyState
    std::string to{};
    std::vector<Condition> when{};    // all must hold; the triggers among them are consumed when it starts
    std::optional<float> exitTime{};  // fraction of the source state's duration that must have played first
    float blend = 0;                  // seconds of cross-fade from the old state's values; 0 = cut
    bool canTransitionToSelf = false; // may restart the state it targets when that is the current one
};

enum class ParameterKind { Bool, Trigger };

struct Parameter {
    std::string name{};
    ParameterKind kind = ParameterKind::Bool;
    bool initial = false;
};

class Animator;

class Controller {
public:
    explicit Controller(std::string name = "controller") : name_(std::move(name)) {}

    // ---- building ----
    Controller& Bool(std::string name, bool initial = false);
    Controller& Trigger(std::string name);
    Controller& State(StateDesc state);
    Controller& Transition(TransitionDesc transition);
    // The state an animator starts in (default: the first state declared).
    Controller& Entry(std::string state);

    // Resolves names and checks the description. Problems (a transition to an unknown state, a condition on an
    // unknown parameter, a track without keys...) log a line each and leave the faulty piece out.
    std::shared_ptr<const Controller> Build() const;

    // ---- reading ----
    const std::string& name() const { return name_; }
    bool built() const { return built_; }
    const std::vector<Parameter>& parameters() const { return params_; }
    int ParameterIndex(std::string_view name) const;
    // States of a built controller.
    int stateCount() const { return static_cast<int>(states_.size()); }
    int StateIndex(std::string_view name) const;
    const std::string& StateName(int state) const { return states_.at(static_cast<std::size_t>(state)).name; }
    float StateDuration(int state) const { return states_.at(static_cast<std::size_t>(state)).duration; }

private:
    friend class Animator;

    // The built form: names resolved to indices, flat arrays.
    struct StateData {
        std::string name;
        float duration = 0;
        bool loop = false;
        float speed = 1;
        int firstTrack = 0, trackCount = 0;
        int firstCandidate = 0, candidateCount = 0;  // transitions to check from this state, in order
    };
    struct TrackData {
        int binding = 0;
        Property property = Property::LocalPosition;
        std::uint8_t channels = All;
        int firstKey = 0, keyCount = 0;
    };
    struct BindingData {  // one property of one target
        int target = 0;
        Property property = Property::LocalPosition;
    };
    struct ConditionData {
        int parameter = 0;
        bool value = true;
        bool trigger = false;
    };
    struct TransitionData {
        int from = -1;  // -1: any state
        int to = 0;
        int firstCondition = 0, conditionCount = 0;
        float exitTime = -1;  // < 0: none
        float blend = 0;
        bool toSelf = false;
    };

    void Compile();
    int Binding(const std::string& target, Property property);

    std::string name_;
    std::vector<Parameter> params_;
    std::vector<StateDesc> stateDescs_;
    std::vector<TransitionDesc> transitionDescs_;
    std::string entryName_;

    bool built_ = false;
    int entry_ = 0;
    std::vector<StateData> states_;
    std::vector<TrackData> tracks_;
    std::vector<Key> keys_;
    std::vector<std::string> targets_;
    std::vector<BindingData> bindings_;
    std::vector<TransitionData> transitions_;
    std::vector<ConditionData> conditions_;
    std::vector<int> candidates_;
};

}  // namespace host::anim
