// The run's content: the templates of scene "01" (ground pieces of five levels, decorations, avatars, coin,
// effects, backdrop), the scene's assembly, the autoplay bot and the driver's "run" snapshot section.
#pragma once
#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "host/runtime.hpp"

namespace content {

// Builds the run's templates into the library once (later calls find them). RegisterAll may call it at
// start-up; BuildRunScene calls it when it has not run yet.
void BuildRunTemplates(host::TemplateLibrary& lib);

// The 22 avatar templates by skin index (named "Player", tag "Player", physics body, class `player`), for the
// profile keeper's `skin` list.
std::array<host::GameObject*, 22> RunSkinTemplates(host::TemplateLibrary& lib);

// The run scene of "01", built after the first scene's persistent objects and the menus' start canvas and
// panel: the run controller, the avatar's holder, the initial ground, the
// camera rig, light, death plane, backdrop and the play screen. It fills the keeper's skin templates if they are
// still empty.
void BuildRunScene(host::Runtime& rt);

// The driver's "run" section: run state, avatar, camera background, live ground pieces and all objects.
// null outside a run scene.
nlohmann::ordered_json RunSnapshot(host::Runtime& rt);

// Turns the autoplay bot on or off. It starts a run from the start screen and plays with the player's taps;
// at a game over it stops tapping, unless `restartAfterGameOver` (the window demo), where it taps again 2 s
// after each game over. `jitterMs` scatters its taps by up to that much around its marks (seeded by
// `jitterSeed`). Always true: the run has a bot.
bool SetRunAutoplay(host::Runtime& rt, bool on, bool restartAfterGameOver = false, double jitterMs = 0,
                    std::uint64_t jitterSeed = 1);

}  // namespace content
