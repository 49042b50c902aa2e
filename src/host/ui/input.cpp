// Routing of taps and presses to buttons and the play area.
#include "host/ui/input.hpp"

namespace host::ui {

// Queues taps and presses as they come in and plays them out at the frame start, in order. A
// pointer press is routed by HitTest, a key goes to the play area, and an aimed press goes
// straight to its target. DoPress remembers the pressed button in pressed_, which is where a later
// pointer release goes, wherever the pointer is by then.
void InputSystem::PointerDown(Vec2 p) { queue_.push_back({Ev::Down, p, {}}); }
void InputSystem::PointerUp(Vec2 p) { queue_.push_back({Ev::Up, p, {}}); }
void InputSystem::TapKey() { queue_.push_back({Ev::Key, {}, {}}); }
void InputSystem::Press(GameObject* b) { queue_.push_back({Ev::PressTarget, {}, Ref<GameObject>(b)}); }
void InputSystem::Release(GameObject* b) { queue_.push_back({Ev::ReleaseTarget, {}, Ref<GameObject>(b)}); }

static bool Usable(const GameObject* o) {
    if (!o || !o->activeInHierarchy() || o->destroyed()) return false;
    const Button* b = o->GetComponent<Button>();
    return b && b->interactable;
}

GameObject* HitTest(Runtime& runtime, Vec2 p) {
    auto widgets = WidgetsInDrawOrder(runtime);
    // Walked backwards, because what is drawn last lies on top.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        GameObject* o = *it;
        const Button* b = o->GetComponent<Button>();
        // A plain play area is passed over here so that a button drawn below it still gets the
        // touch; a modal one competes by its place in the order and hides what is under it.
        if (!b || !Usable(o) || !BlocksInput(o) || (b->playArea && !b->modal)) continue;
        if (ComputeRect(o).Contains(p)) return o;
    }
    return PlayArea(runtime);
}

GameObject* PlayArea(Runtime& runtime) {
    auto widgets = WidgetsInDrawOrder(runtime);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        const Button* b = (*it)->GetComponent<Button>();
        if (b && b->playArea && Usable(*it)) return *it;
    }
    return nullptr;
}

bool InputSystem::AimAtCentre(GameObject* button, Vec2& point, std::string& refusal) const {
    refusal.clear();
    if (!Usable(button)) {
        refusal = "it is not an active, interactable button";
        return false;
    }
    // `point` is filled in even when the touch is then refused.
    point = ComputeRect(button).Center();
    GameObject* receiver = HitTest(point);
    if (receiver == button) return true;
    refusal = receiver ? "a touch there reaches " + receiver->name() : "a touch there reaches nothing";
    if (!BlocksInput(button)) refusal += " (it is under a group that takes no input)";
    return false;
}

void InputSystem::DoPress(GameObject* o) {
    if (!Usable(o)) return;
    Button* b = o->GetComponent<Button>();
    b->pressed = true;
    pressed_ = o;
    b->onDown.Invoke();
}

void InputSystem::DoRelease(GameObject* o, bool inside) {
    if (!o || o->destroyed()) return;
    Button* b = o->GetComponent<Button>();
    // A release without a press before it does nothing, so onUp and onClick can't fire twice for
    // one press.
    if (!b || !b->pressed) return;
    b->pressed = false;
    if (pressed_.get() == o) pressed_ = nullptr;
    b->onUp.Invoke();
    // Tested again because the onUp handler may have disabled or removed the button.
    if (inside && Usable(o)) b->onClick.Invoke();
}

void InputSystem::FrameStart() {
    // Runs until the queue is empty, so events queued by a handler are still handled in this
    // frame.
    while (!queue_.empty()) {
        Ev e = std::move(queue_.front());
        queue_.pop_front();
        switch (e.kind) {
            case Ev::Down:
                DoPress(HitTest(e.point));
                break;
            case Ev::Up:
                if (GameObject* o = pressed_.get()) {
                    const Button* b = o->GetComponent<Button>();
                    // A play area accepts a release anywhere; another button clicks only if the
                    // pointer is still over it, so sliding off cancels the click.
                    bool inside = b && (b->playArea || ComputeRect(o).Contains(e.point));
                    DoRelease(o, inside);
                }
                break;
            case Ev::Key:
                if (GameObject* pa = PlayArea()) {
                    // Press and release come together, so one key event makes a whole click.
                    DoPress(pa);
                    DoRelease(pa, true);
                }
                break;
            case Ev::PressTarget:
                DoPress(e.target.get());
                break;
            case Ev::ReleaseTarget:
                DoRelease(e.target.get(), true);
                break;
        }
    }
}

}  // namespace host::ui
