// The game's authored content, as a scene editor would hold it: every scene's builder, the templates, and what
// the automation driver may ask of the game (its snapshot sections and the autoplay bot).
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "host/runtime.hpp"

namespace content {

// Registers every scene and builds the template library of a new runtime.
void RegisterAll(host::Runtime& runtime);
// Starts making the menus' pictures on a background thread, so the window can open meanwhile; only the first
// call does anything.
void StartMakingPictures();
// The scene the game opens first.
std::string FirstScene();

// Game-specific parts of the driver's snapshot (profile, run, audio...), keyed by section name.
nlohmann::ordered_json SnapshotSections(host::Runtime& runtime);
// Called after a snapshot has been printed (sections that report "since the last snapshot" start again).
void SnapshotTaken(host::Runtime& runtime);
// Turns the autoplay bot on or off; false when this game has none. The window demo restarts the run two
// seconds after each game over; the driver leaves what follows a game over to its script. `jitterMs` scatters
// the bot's taps by up to that much around the moments it aims at.
bool SetAutoplay(host::Runtime& runtime, bool on, bool restartAfterGameOver = false, double jitterMs = 0);

}  // namespace content
