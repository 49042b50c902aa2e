// Helpers shared by the render tests and the showcase (see render_fixture.hpp).
#include "render_fixture.hpp"

#include <cmath>
#include <cstdlib>

#include "host/render/view.hpp"

namespace render_test {

// Turns drawn frames into CPU-side pixels that tests can probe. InitHeadless must succeed first,
// since Render draws with that renderer and copies its framebuffer into an Image. Project gives
// the pixel to sample for a world point, and ToBytes and Near compare what is found there with an
// expected colour.
bool InitHeadless(host::render::Renderer& renderer, int width, int height, int msaa) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return renderer.Init({.title = "render test", .width = width, .height = height, .vsync = false, .hidden = true,
                          .msaa = msaa});
}

// Coordinates outside the image are clamped to the nearest edge pixel, so the image must hold at
// least one pixel.
glm::ivec4 Image::At(int x, int y) const {
    x = glm::clamp(x, 0, size.x - 1);
    y = glm::clamp(y, 0, size.y - 1);
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * size.x + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The rect is x, y, width, height and is clipped to the image, so the huge default covers
// everything.
int Image::Count(const std::function<bool(glm::ivec4)>& match, glm::ivec4 rect) const {
    int n = 0;
    const int x1 = std::min(size.x, rect.x + rect.z), y1 = std::min(size.y, rect.y + rect.w);
    for (int y = std::max(0, rect.y); y < y1; ++y) {
        for (int x = std::max(0, rect.x); x < x1; ++x) n += match(At(x, y)) ? 1 : 0;
    }
    return n;
}

std::optional<glm::vec2> Image::Centroid(const std::function<bool(glm::ivec4)>& match) const {
    glm::dvec2 sum{0.0};
    long n = 0;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            if (!match(At(x, y))) continue;
            sum += glm::dvec2(x, y);
            ++n;
        }
    }
    if (n == 0) return std::nullopt;
    return glm::vec2(sum / static_cast<double>(n));
}

Image Render(host::render::Renderer& renderer, const host::render::FrameDesc& frame) {
    renderer.Draw(frame);
    Image image;
    renderer.ReadPixels(image.rgba, image.size);
    return image;
}

// NDC y points up but pixel rows run down, hence the flipped sign: NDC (0, 0.5) on 540x960 gives
// (270, 240). The point must be in front of the camera for the division by w to make sense.
glm::vec2 Project(const host::render::CameraDesc& camera, glm::vec3 world, glm::ivec2 size) {
    const glm::vec2 s(size);
    const glm::vec4 clip =
        host::render::ProjectionMatrix(camera, s.x / s.y) * host::render::ViewMatrix(camera) * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * s.x, (0.5f - ndc.y * 0.5f) * s.y};
}

glm::ivec4 ToBytes(glm::vec4 color) {
    return glm::ivec4(glm::round(glm::clamp(color, 0.0f, 1.0f) * 255.0f));
}

float Luminance(glm::ivec4 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Alpha is ignored.
bool Near(glm::ivec4 a, glm::ivec4 b, int tolerance) {
    const glm::ivec4 d = glm::abs(a - b);
    return d.r <= tolerance && d.g <= tolerance && d.b <= tolerance;
}

}  // namespace render_test
