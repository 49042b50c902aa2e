// Turns UI items into quads for the UI shader: rounded rects and their soft shadows as signed-distance quads,
// images as textured quads, text as glyph quads from the font atlas (shadow, outline, then fill). No GL here;
// the renderer uploads the vertices and draws the batches (one per run of quads that share a program and,
// for images, a texture).
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "host/render/font_cache.hpp"
#include "host/render/frame.hpp"
#include "host/render/view.hpp"

namespace host::render {

struct UiVertex {
    glm::vec2 position{0.0f};  // logical canvas
    glm::vec2 local{0.0f};     // from the rect centre, unrotated
    glm::vec2 half{0.0f};      // rect half size
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    glm::vec4 params{0.0f};    // corner radius, shadow softness, mode, unused
};

// Plain: an upright, square-cornered rect or image, which needs no edge coverage (its edges are the quad's).
enum class UiMode { Shape = 0, Image = 1, Glyph = 2, Shadow = 3, Plain = 4 };
enum class UiProgram { Shape, Image, Glyph, Plain };  // shapes and shadows share one
inline constexpr int kUiPrograms = 4;

struct UiBatch {
    UiProgram program = UiProgram::Shape;
    TextureHandle texture{};  // Image and Plain batches (none: plain white)
    int first = 0;            // vertex index
    int count = 0;            // vertices
};

struct UiGeometry {
    std::vector<UiVertex> vertices{};
    std::vector<UiBatch> batches{};
    void Clear() {
        vertices.clear();
        batches.clear();
    }
};

// Pixel size the font is rasterised at for a logical size on this framebuffer.
int FontPixelSize(float fontSize, float scale);

// Appends the quads for `items` (in order, later on top).
void BuildUi(const std::vector<UIItem>& items, const CanvasFit& fit, FontCache& fonts, UiGeometry& out);
// Where the 3D pass below the UI can show: the framebuffer pixels (x0, y0, x1, y1, top-left origin, ends
// excluded) around every part the UI's opaque, upright, square-cornered fills and images leave uncovered.
// The whole framebuffer when they cover nothing; empty (x0 >= x1) when they cover it all (a closed curtain).
glm::ivec4 SceneShowsIn(const std::vector<UIItem>& items, const CanvasFit& fit);

// Makes the glyphs of `upcoming` that are not made yet, at the pixel sizes BuildUi will ask for: the size at
// rest and its half (a pop-in from below half size). Before each glyph it asks `spent` whether the frame's share
// is used up. It stops once the atlas is half full, so making glyphs ahead never wipes the ones on screen.
void MakeUpcomingGlyphs(const std::vector<UpcomingText>& upcoming, const CanvasFit& fit, FontCache& fonts,
                        const std::function<bool()>& spent);

// Logical width of the widest line of `text` as BuildUi would draw it.
float MeasureText(FontCache& fonts, const CanvasFit& fit, std::string_view text, float fontSize);

}  // namespace host::render
