// Shared helpers for the render tests and the showcase: a headless renderer, frames read back as images,
// and projecting world points to pixels so tests can sample where something should be.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "host/render/renderer.hpp"

namespace render_test {

// Selects SDL's offscreen video driver (no X needed) and opens a hidden window with vsync off.
bool InitHeadless(host::render::Renderer& renderer, int width = 540, int height = 960, int msaa = 4);

struct Image {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> rgba;  // rows top to bottom
    glm::ivec4 At(int x, int y) const;
    glm::ivec4 At(glm::vec2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
    int Count(const std::function<bool(glm::ivec4)>& match, glm::ivec4 rect = {0, 0, 1 << 30, 1 << 30}) const;
    // Mean position of the matching pixels, if any.
    std::optional<glm::vec2> Centroid(const std::function<bool(glm::ivec4)>& match) const;
};

// Draws the frame and reads it back.
Image Render(host::render::Renderer& renderer, const host::render::FrameDesc& frame);

// Pixel (top-left origin) where a world point lands for this camera on a framebuffer of `size`.
glm::vec2 Project(const host::render::CameraDesc& camera, glm::vec3 world, glm::ivec2 size);

glm::ivec4 ToBytes(glm::vec4 color);  // 0..1 -> 0..255 as the framebuffer stores it
float Luminance(glm::ivec4 c);
bool Near(glm::ivec4 a, glm::ivec4 b, int tolerance);

}  // namespace render_test
