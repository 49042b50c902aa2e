// The five level palettes: meadow, desert, city, underworld and light world, each agreeing with its background.
#include <algorithm>

#include "content/art/art.hpp"

namespace content::art {

namespace {
using host::Color;

// Colours are authored for the run's light: a top face shows about 1.4 times its colour, a side facing the
// camera about 0.8 times, a side turned from the light about half.
//                 background                       top                          side
//                 accent                           scenery                      dust
constexpr Palette kPalettes[kLevels] = {
    // 0 meadow: soft sky, fresh grass tops over warm earth, sunny accents, leafy scenery.
    {Color::Bytes(142, 208, 240), Color::Bytes(92, 154, 58), Color::Bytes(166, 110, 70),
     Color::Bytes(255, 206, 84), Color::Bytes(70, 150, 62), Color::Bytes(226, 214, 180)},
    // 1 desert: pale haze, sand tops, terracotta sides, teal accents, sandstone scenery.
    {Color(0.792f, 0.835f, 0.898f), Color::Bytes(186, 156, 104), Color::Bytes(222, 130, 84),
     Color::Bytes(64, 176, 160), Color::Bytes(224, 168, 98), Color::Bytes(240, 214, 160)},
    // 2 city: grey smog, asphalt tops, darker concrete sides, traffic yellow, cool blue-grey scenery.
    {Color(0.65f, 0.65f, 0.65f), Color::Bytes(80, 84, 96), Color::Bytes(112, 112, 118),
     Color::Bytes(255, 204, 40), Color::Bytes(120, 140, 168), Color::Bytes(214, 214, 210)},
    // 3 underworld: plum dusk, dark basalt tops over near-black basalt, glowing lava cracks, bone and dark crystal.
    {Color(0.353f, 0.294f, 0.309f), Color::Bytes(36, 28, 40), Color::Bytes(20, 15, 22),
     Color::Bytes(255, 132, 28), Color::Bytes(232, 222, 198), Color::Bytes(255, 150, 70)},
    // 4 light world: pale cyan, white tops, pale blue sides, glowing gold seams, white-blue scenery.
    {Color(0.569f, 0.78f, 0.843f), Color::Bytes(184, 190, 200), Color::Bytes(206, 230, 250),
     Color::Bytes(255, 206, 96), Color::Bytes(236, 246, 255), Color::Bytes(255, 255, 255)},
};
}  // namespace

const Palette& LevelPalette(int level) { return kPalettes[std::clamp(level, 0, kLevels - 1)]; }

}  // namespace content::art
