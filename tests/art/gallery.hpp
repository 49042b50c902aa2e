// The art gallery: builds the art templates into small scenes (the avatar sheet, one run view per level, a
// close-up of each level's decorations, the effects mid-burst and the backdrop) and renders them offscreen.
#pragma once
#include <string>
#include <vector>

namespace host::render {
class Renderer;
}

namespace art_gallery {

inline constexpr int kWidth = 810;
inline constexpr int kHeight = 1440;

// Opens a hidden offscreen renderer of the gallery's size.
bool InitRenderer(host::render::Renderer& renderer);

// The sheets, by file name without ".png".
std::vector<std::string> SheetNames();

// Renders every sheet into `dir` (created if missing); returns the PNG paths written.
std::vector<std::string> RenderAll(host::render::Renderer& renderer, const std::string& dir);

// Checks on rendered pixels: the avatars all show on their sheet, each world's block top is lighter than its
// side under the run's camera and light, the saw reads red.
struct Check {
    std::string what;
    bool passed = false;
};
std::vector<Check> PixelChecks(host::render::Renderer& renderer);

}  // namespace art_gallery
