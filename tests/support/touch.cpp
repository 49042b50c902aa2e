// Touches at a button's centre through the hit test.
#include "touch.hpp"

namespace testsupport {

bool Touch(host::ui::InputSystem& input, host::GameObject* button, std::string& why, Finger finger) {
    if (!button) {
        why = "no such button";
        return false;
    }
    host::Vec2 at{0};
    if (!input.AimAtCentre(button, at, why)) return false;
    if (finger != Finger::Up) input.PointerDown(at);
    if (finger != Finger::Down) input.PointerUp(at);
    return true;
}

}  // namespace testsupport
