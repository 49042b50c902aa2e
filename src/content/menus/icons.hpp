// The menus' pictures, drawn in code: bold white icons with a soft dark rim (readable on every button colour),
// the gradient faces of the buttons, the curtain's cloth and the coin. Each is made once and shared.
#pragma once
#include "host/math.hpp"
#include "host/ui/widgets.hpp"

namespace content::menus::icons {

using host::ui::PicturePtr;

// Starts making every picture below (but the gradients, which are made per colour) on a background thread, so
// the window can open meanwhile; asking for one still being made waits for it. Only the first call does anything.
void StartMaking();

// Icons (white, 128 x 128).
PicturePtr Shirt();    // skins
PicturePtr Capsule();  // prize room
PicturePtr Gift();     // free present
PicturePtr Trophy();   // leaderboard
PicturePtr Gear();     // settings
PicturePtr Back();     // back arrow
PicturePtr SoundOn();
PicturePtr SoundOff();
PicturePtr MusicOn();
PicturePtr MusicOff();
PicturePtr Heart();   // follow on the first social page
PicturePtr Camera();  // follow on the second social page
PicturePtr Globe();   // web site
PicturePtr Shield();  // privacy policy
PicturePtr Star();    // credits
PicturePtr Person();  // sign-in
PicturePtr Close();
PicturePtr Dot();   // a plain disc (status lights)
PicturePtr Glow();  // a soft white disc fading out to its edge (backdrop light)
PicturePtr Crown();    // a new best score
PicturePtr Restart();  // a circular arrow: play again
PicturePtr Play();     // a play triangle
PicturePtr Link();     // an arrow leaving a box: opens a page elsewhere
// A white sunburst of soft rays around a bright core, 256 x 256 (new bests, level-ups).
PicturePtr Burst();

// A vertical gradient, top to bottom, for button faces and panels; with a soft highlight along the top.
PicturePtr Gradient(host::Color top, host::Color bottom);
// The curtain's cloth: folds across, a gold trim along the inner edge (`trimOnRight` for the left half).
PicturePtr Curtain(bool trimOnRight);
// A gold coin with a rim and a shine.
PicturePtr Coin();

}  // namespace content::menus::icons
