// Input: a mouse click, a touch and the space key are taps. A press on a button goes to the button; a press
// elsewhere is a tap on the play area. The window, the driver and tests all feed the same queue.
#pragma once
#include <deque>
#include <string>

#include "host/runtime.hpp"
#include "host/ui/widgets.hpp"

namespace host::ui {

// The button a press at this point reaches: the topmost usable button under it, else the topmost play area
// (null when there is none).
GameObject* HitTest(Runtime& runtime, Vec2 canvasPoint);
GameObject* PlayArea(Runtime& runtime);

class InputSystem : public System {
public:
    explicit InputSystem(Runtime& runtime) : runtime_(runtime) { runtime_.AddSystem(this); }
    ~InputSystem() override { runtime_.RemoveSystem(this); }

    // Pointer (mouse or touch) in canvas units.
    void PointerDown(Vec2 canvasPoint);
    void PointerUp(Vec2 canvasPoint);
    void TapKey();                        // the space key: a tap on the play area
    void Press(GameObject* button);       // a press aimed at this button, skipping the hit test
    void Release(GameObject* button);     // its release
    // A finger aimed at the centre of a button, as a player would touch it: true when the hit test gives that
    // point to the button; otherwise `refusal` says who would get the touch and nothing is queued.
    bool AimAtCentre(GameObject* button, Vec2& point, std::string& refusal) const;
    // Handled at the next frame start, in order.
    void FrameStart() override;

    // The button a press at this point would reach (the play area if none), or null.
    GameObject* HitTest(Vec2 canvasPoint) const { return ui::HitTest(runtime_, canvasPoint); }
    GameObject* PlayArea() const { return ui::PlayArea(runtime_); }

private:
    struct Ev {
        enum Kind { Down, Up, Key, PressTarget, ReleaseTarget } kind;
        Vec2 point{0};
        Ref<GameObject> target;
    };
    void DoPress(GameObject* button);
    void DoRelease(GameObject* button, bool inside);
    Runtime& runtime_;
    std::deque<Ev> queue_;
    Ref<GameObject> pressed_;
};

}  // namespace host::ui
