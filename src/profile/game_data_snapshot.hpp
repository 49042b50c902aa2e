// Turns the live profile into the record the save file and the cloud hold: fresh copies of every profile field,
// with only the counted pending unlocks. The present clock and the mute flags stay out of it.
#pragma once
#include "profile/game_data.hpp"

namespace game {

class GameDataObj;

GameData MakeGameData(const GameDataObj& source);

}  // namespace game
