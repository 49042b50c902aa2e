// Plain description of one frame for the renderer: camera, light, fog, meshes to draw, particles and UI.
// The scene bridge fills this from scene components each frame; the renderer knows nothing of the object model.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace host::render {

// Handles to GPU resources owned by the Renderer. id 0 is "none".
struct MeshHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(MeshHandle, MeshHandle) = default;
};
struct TextureHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(TextureHandle, TextureHandle) = default;
};

// How a mesh is shaded. Items with the same mesh and the same flags are drawn in one instanced call; the
// colour is per instance (multiplied with the vertex colours).
struct Material {
    glm::vec4 color{1.0f};
    bool unlit = false;        // plain colour, no light
    bool emissive = false;     // lit colour plus a glow; the shadow side does not go dark
    bool transparent = false;  // alpha blended, drawn after the opaque items, back to front
};

struct DrawItem {
    MeshHandle mesh{};
    Material material{};
    glm::mat4 model{1.0f};
};

// A soft round camera-facing sprite; size is its world-space diameter.
struct ParticleInstance {
    glm::vec3 position{0.0f};
    float size = 0.1f;
    glm::vec4 color{1.0f};
};

// World is left-handed: x right, y up, z forward. The camera looks along its local +z, up is local +y.
struct CameraDesc {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fovYDegrees = 40.0f;
    float nearZ = 0.3f;
    float farZ = 400.0f;
    glm::vec4 background{0.55f, 0.78f, 0.95f, 1.0f};  // clear colour, also the fog colour
};

// One directional light plus ambient. `direction` is where the light travels (default: from the upper left,
// slightly from behind the camera).
struct LightDesc {
    glm::vec3 direction{0.45f, -0.8f, 0.4f};
    glm::vec3 color{0.62f, 0.6f, 0.56f};
    glm::vec3 ambient{0.48f, 0.5f, 0.56f};
    float rim = 0.12f;  // soft light on silhouettes so dark sides still read against the background; 0 = off
};

// Linear fog by distance from the camera, blending into the camera background colour.
struct FogDesc {
    bool enabled = false;
    float start = 40.0f;
    float end = 160.0f;
};

// Opaque ground the scene vouches for: its meshes make one unbroken surface, facing up, over `area` of the
// local x/z plane of `model`, nowhere below local y 0 nor above `top` (a field of hills, say). The sky pass
// leaves out the screen rows that see only such ground short of the fog's end (see sky_rows.hpp).
struct GroundCover {
    glm::mat4 model{1.0f};
    glm::vec4 area{0.0f};  // local min x, min z, max x, max z
    float top = 0.0f;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A UI element on the portrait logical canvas (540x960, origin top-left, y down, logical pixels).
struct UIItem {
    enum class Kind { Rect, RoundedRect, Image, Text };
    Kind kind = Kind::Rect;
    glm::vec4 rect{0.0f, 0.0f, 100.0f, 40.0f};  // x, y, w, h
    glm::vec4 color{1.0f};                       // fill, image tint or text colour
    float cornerRadius = 0.0f;                   // RoundedRect and Image
    float shadow = 0.0f;                         // soft drop shadow size in logical px (0 = none); also for text
    TextureHandle texture{};                     // Image
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};        // Image: u0, v0, u1, v1 (v down)
    bool clearEdges = false;                     // Image: transparent all round its edge, so turned it needs no edge coverage
    bool opaque = false;                         // Image: every texel fully opaque (with an opaque tint it hides what is below)
    // Image: where its picture can show when enlarged (see ui::Picture::cover), or none for anywhere, and the
    // picture's size in texels (drawn at least that many pixels across and down, it is enlarged).
    std::shared_ptr<const std::vector<std::array<glm::vec2, 4>>> cover{};
    glm::vec2 coverFrom{0.0f};
    std::string text{};                          // Text: UTF-8, '\n' breaks lines
    float fontSize = 32.0f;                      // logical px, as shown
    float textScale = 1.0f;                      // of a scale animation in fontSize: glyphs made at rest size, scaled
    HAlign halign = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool outline = false;                        // dark outline around text so it reads on any background
    glm::vec4 outlineColor{0.13f, 0.11f, 0.22f, 0.92f};
    float rotationDegrees = 0.0f;                // about the rect centre, clockwise on screen
};

// Characters a text will show later (the digits of a rising score, the names a moment shows) at its font size
// at rest, in logical px. The renderer makes their glyphs a few at a time in frames that make none of their own,
// so a glyph's first showing does not cost its frame a millisecond.
struct UpcomingText {
    std::string characters;  // UTF-8
    float fontSize = 32.0f;
};

struct FrameDesc {
    CameraDesc camera{};
    LightDesc light{};
    FogDesc fog{};
    std::vector<DrawItem> items{};
    std::vector<GroundCover> grounds{};
    std::vector<ParticleInstance> particles{};
    std::vector<UIItem> ui{};
    std::vector<UpcomingText> upcomingText{};
};

// What the last Draw did, for tests, benchmarks and the debug overlay.
struct FrameStats {
    int items = 0;           // draw items accepted (valid mesh)
    int skippedItems = 0;    // draw items with an unknown mesh handle
    int culledItems = 0;     // accepted but outside the view or wholly beyond the fog
    int meshDrawCalls = 0;   // instanced draw calls for meshes
    int meshTriangles = 0;   // triangles those calls draw (on software GL a frame's cost follows this)
    int skyRows = 0;         // screen rows the sky pass covered, from the top (0 without fog)
    int particleDrawCalls = 0;
    int uiDrawCalls = 0;
    int uiQuads = 0;
};

}  // namespace host::render
