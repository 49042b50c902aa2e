// The placeholder persistent canvases of scene "01" (until the menus issue builds them).
#pragma once
#include "host/runtime.hpp"

namespace content::run {

// "StartCanvas" (tag "startCanvas"): title, the "tap" hint, the game-over panel with "highScore", "coinGet"
// and the reward buttons, the restart curtain; animator bools "isStart", "isEnd", "restarttrigger" and trigger
// "isLoad"; the components PlayGameController and AdsManager.
void BuildStartCanvas(host::Runtime& rt);
// "CanvasPanel": the menu panel's place, with an animator bool "isStart".
void BuildCanvasPanel(host::Runtime& rt);

}  // namespace content::run
