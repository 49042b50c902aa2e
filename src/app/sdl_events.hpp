// One SDL event turned into the game's input: the space key and a left click or a touch are taps (through the
// game's own hit test); what only the main loop can act on (quitting, fullscreen, the window going away or
// coming back) is handed back to it. The desktop window and the browser page both use this, so they read
// events alike.
#pragma once
#include <SDL2/SDL.h>

#include "app/game_app.hpp"

namespace app {

enum class LoopEvent {
    None,              // handled here, or nothing to do
    Quit,              // the window closed, or Escape
    ToggleFullscreen,  // F11
    Minimized,
    Hidden,
    Shown,             // shown again or restored
};

// What the translation keeps between events: a mouse press seen, so a release without one is no tap.
struct PointerState {
    bool mouseDown = false;
};

LoopEvent TranslateEvent(const SDL_Event& e, GameApp& game, PointerState& pointer);

}  // namespace app
