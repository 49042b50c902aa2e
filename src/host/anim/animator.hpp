// Animator: the component that plays a controller on its object. Game code sets its parameters; the
// AnimatorSystem advances it once a frame (after routines): transitions, state time, then the tracks' values
// written to the targets. Without a system parameters still work and nothing moves.
//
// Targets are looked up by path on the first step and cached; one that is removed is looked for again (a
// replaced child is found by name), and one not found yet is looked for every step. Rest values are read when a
// target is first found. Copies (the host copies components by copy constructor) keep the parameter values, the
// state, its time and the rest values; the copy finds its targets again in its own tree.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/anim/controller.hpp"
#include "host/object.hpp"

namespace host::anim {

class AnimatorSystem;

class Animator : public Component {
public:
    std::shared_ptr<const Controller> controller;  // may be swapped: parameters of the same name keep their values
    bool enabled = true;                           // a disabled animator holds still (parameters still work)

    Animator() = default;
    explicit Animator(std::shared_ptr<const Controller> c) : controller(std::move(c)) {}
    Animator(const Animator& other);
    Animator& operator=(const Animator&) = delete;
    ~Animator() override;

    // ---- parameters (an unknown name, or a bool used as a trigger or the other way, logs a line once) ----
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that needs it starts (or ResetTrigger).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;  // still pending?
    bool HasParameter(std::string_view name) const;
    // Every parameter with its value (a trigger's value: pending), in declaration order.
    std::vector<std::pair<std::string, bool>> Parameters() const;

    // ---- states ----
    const std::string& CurrentState() const;  // "" without a controller
    float StateTime() const;                  // clip seconds played in the current state
    bool IsInTransition() const { return blending_ && blendDuration_ > 0; }
    // Jumps to a state (restarting it if current), cross-fading over `blend` seconds if given.
    void Play(std::string_view state, float blend = 0);

    // One step of `dt` seconds: transitions, time, tracks. The system calls it; tools and tests may too.
    void Advance(float dt);

    void OnAttach() override;
    void OnDetach() override;

private:
    friend class AnimatorSystem;

    struct Target {  // a cached target object; looked for again once it is removed
        GameObject* object = nullptr;
        std::shared_ptr<detail::Liveness> live;
        bool warned = false;
    };
    struct Slot {  // one animated property of one target
        Color* color = nullptr;  // Color, and Alpha without a Group
        float* alpha = nullptr;  // Alpha
        bool warned = false;
        bool written = false;    // `last` holds what was written last
        bool hasRest = false;
        bool fading = false;     // animated when the running change of state began
        std::uint8_t channels = All;
        std::uint32_t aStamp = 0, bStamp = 0, applied = 0;
        Vec4 rest{0};            // the value before the animator touched it; a state that leaves it alone restores it
        Vec4 snapshot{0};        // the value when the running cross-fade began
        Vec4 a{0}, b{0};         // this frame's samples of the old and the new state
        Vec4 last{0};
    };

    Animator& Lazy() const { return const_cast<Animator&>(*this); }  // binding a new controller is a cache refresh
    bool Bind();
    int Lookup(std::string_view name, ParameterKind kind, const char* use) const;
    void Warn(std::string_view key, const std::string& line) const;
    void ResolveTargets();
    void Begin(int state, float blend, double carry);
    void Capture();
    void Apply();
    Vec4 Current(int binding) const;
    void Write(int binding, const Vec4& value, std::uint8_t channels);

    std::shared_ptr<const Controller> source_;  // the `controller` bound last
    std::shared_ptr<const Controller> bound_;   // its built form
    std::vector<std::uint8_t> values_;          // parameter values
    std::vector<Target> targets_;
    std::vector<Slot> slots_;
    mutable std::vector<std::string> warned_;
    int state_ = -1;
    int from_ = -1;  // the state cross-faded from; -1: the snapshot (an interrupted cross-fade)
    double time_ = 0, fromTime_ = 0;
    float blendTime_ = 0, blendDuration_ = 0;
    bool blending_ = false;  // a change of state is being applied (a cut: for one step)
    bool started_ = false;  // targets looked up (first step)
    bool busy_ = false;     // inside Advance
    std::uint32_t stamp_ = 0, applyStamp_ = 0;
    AnimatorSystem* system_ = nullptr;
    std::size_t systemSlot_ = 0;
};

}  // namespace host::anim
