// Activating the game services makes them the platform's services: from then on the profile keeper's sign-in
// query and its saved-game client go to the services of the running game (found when asked, so nothing dangles).
#pragma once

namespace game {

void LinkProfileToGameServices();

}  // namespace game
