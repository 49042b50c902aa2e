// The game's sound content, synthesized at start-up: the thirteen effect clips and the two looping tunes.
// StartMakingSounds begins making them on background threads, so the start does not wait for them; the Make
// functions then hand out those results (waiting for them if need be) and make them anew on later calls.
// Where there are no threads (the browser build) StartMakingSounds does nothing and the Make functions make them.
// The scene host registers these with its audio backend; effects are normalised to about -3 dBFS peak (soft
// ones lower) and the tunes to -6 dBFS, so effects sit above music played at a lower voice volume.
#pragma once
#include <vector>

#include "host/audio/clip.hpp"

namespace content {

// Starts making every clip in the background; only the first call in a process does anything.
void StartMakingSounds();

// jump, coin, lose, lose2, restart, buttondown, buttonup, opening, unlock, coinmany, cashin, ground, clawpick.
std::vector<host::audio::Clip> MakeEffectClips();
// "bgmMain": the light, cheerful loop for the run and the menus.
host::audio::Clip MakeMainTune();
// "bgmClaw": the bouncier loop for the prize room, in the same key.
host::audio::Clip MakeClawTune();

}  // namespace content
