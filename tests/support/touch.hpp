// A player's finger for the game-level tests: a touch aimed at the centre of a button goes through the same hit
// test as the game's input, so a widget drawn over the button (the menu bar, an overlay) takes it instead.
#pragma once
#include <string>

#include "host/object.hpp"
#include "host/ui/input.hpp"

namespace testsupport {

enum class Finger { Tap, Down, Up };

// Queues a touch (down and up, or only one of them) at the button's centre. False, with `why` saying who would
// get the touch there, when that point does not reach the button; then nothing is queued.
bool Touch(host::ui::InputSystem& input, host::GameObject* button, std::string& why, Finger finger = Finger::Tap);

}  // namespace testsupport
