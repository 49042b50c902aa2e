// On-screen controls of the prize room and the capsule scenes: rounded toy buttons with a label, and the
// menu-button behaviour put on the pay and back buttons.
#pragma once
#include <functional>
#include <string>

#include "host/math.hpp"
#include "host/runtime.hpp"
#include "host/ui/widgets.hpp"

namespace content::claw {

struct ButtonLook {
    host::Vec2 anchor{0.5f, 0.5f};
    host::Vec2 size{120, 120};
    host::Color face = host::Color::Bytes(255, 200, 40);
    std::string label;
    float fontSize = 44;
    host::Color labelColor = host::Color::White();
};

// A button widget under `parent`: a rounded face with a shadow, a label and a ui::Button (no handlers).
host::GameObject* MakeButton(host::Runtime& rt, const std::string& name, host::GameObject* parent,
                             const ButtonLook& look);
// Makes `button` a menu button of role `tag` ("paybutton", "backbutton"): its touch events run the menu
// button's press and release. `movecontrol` is the pay button's movement panel.
void AttachMenuButton(host::GameObject* button, const std::string& tag, host::GameObject* movecontrol = nullptr);
// A back button in the top left corner.
host::GameObject* MakeBackButton(host::Runtime& rt, host::GameObject* canvas);

}  // namespace content::claw
