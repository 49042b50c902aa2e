// The skin screen's widgets: labels, the two arrow buttons with their press look, and the back button.
#pragma once
#include "host/math.hpp"
#include "host/runtime.hpp"
#include "host/ui/widgets.hpp"

namespace game {
class skincharactorholder;
}

namespace content::skins {

host::GameObject* Widget(host::Runtime& rt, host::GameObject* parent, const char* name, host::ui::Rect rect);
host::ui::Text* Label(host::Runtime& rt, host::GameObject* parent, const char* name, host::ui::Rect rect,
                      float fontSize, host::Color color);

// An arrow button ("skinLeft" or "skinRight") with an animator bool "isPressed" and the class skinbutton:
// press and release drive its look and sound, a click steps the holder left (left) or right.
host::GameObject* AddArrow(host::Runtime& rt, host::GameObject* canvas, game::skincharactorholder* holder, bool left);

// The back button, tag "backbutton", top left, with the menus' class `button` when the build has it
// (game_menus); without it, skinbutton gives the press look and sound and a click loads "01".
host::GameObject* AddBackButton(host::Runtime& rt, host::GameObject* canvas);

}  // namespace content::skins
