// The sky behind a fogged scene: a full-screen gradient by view direction, derived from the camera's background
// colour (so level fades and colour cycles still show). The same colour function is the fog's far colour in the
// mesh and particle shaders, so distant things melt into the sky behind them rather than into one flat tone.
#pragma once
#include <glm/glm.hpp>

#include "host/render/gl.hpp"

namespace host::render {

// GLSL: the sky's tones that depend on the background `b` alone (see QV_SKY_GLSL).
#define QV_SKY_TONES_GLSL \
    "void SkyTones(vec3 b, out vec3 haze, out vec3 up, out vec3 down) {\n" \
    "    float lum = dot(b, vec3(0.299, 0.587, 0.114));\n" \
    "    vec3 rich = clamp(mix(vec3(lum), b, 1.45), 0.0, 1.0);\n" \
    "    haze = mix(b, vec3(1.0), 0.26 + 0.1 * (1.0 - lum));\n" \
    "    up = rich * 0.78;\n" \
    "    down = rich * (0.5 + 0.12 * lum);\n" \
    "    float chroma = max(b.r, max(b.g, b.b)) - min(b.r, min(b.g, b.b));\n" \
    "    down += vec3(-0.04, 0.0, 0.09) * clamp(1.0 - chroma * 6.0, 0.0, 1.0) * smoothstep(0.4, 0.6, lum);\n" \
    "}\n"

// GLSL: `vec3 SkyColor(vec3 dir)` for a normalised world direction, from the uniform `uFogColor` (the camera
// background). A pale haze at the horizon, the background itself a little above and below, deepening and
// richer toward the zenith and toward the void straight down (a light grey background deepens into a cool
// blue there, so it never reads as flat grey), with a soft glow toward the light. `SkyTones` are the colours
// that depend on the background alone; `SkyBlend` places a direction among them.
#define QV_SKY_GLSL \
    "uniform vec3 uFogColor;\n" \
    "uniform vec3 uSunDir;\n" \
    QV_SKY_TONES_GLSL \
    "vec3 SkyBlend(vec3 haze, vec3 b, vec3 up, vec3 down, vec3 d) {\n" \
    "    float y = d.y;\n" \
    "    vec3 c = mix(haze, b, smoothstep(0.0, 0.2, abs(y)));\n" \
    "    c = mix(c, up, smoothstep(0.1, 0.9, y));\n" \
    "    c = mix(c, down, smoothstep(0.12, 0.85, -y));\n" \
    "    float sun = max(dot(d, -uSunDir), 0.0);\n" \
    "    float sun2 = sun * sun;\n" \
    "    c += (vec3(1.0, 0.95, 0.85) - c) * (0.22 * sun2 * sun2 * sun2);\n" \
    "    return c;\n" \
    "}\n" \
    "vec3 SkyColor(vec3 d) {\n" \
    "    vec3 haze, up, down;\n" \
    "    SkyTones(uFogColor, haze, up, down);\n" \
    "    return SkyBlend(haze, uFogColor, up, down, d);\n" \
    "}\n"

class SkyPass {
public:
    bool Init();
    void Destroy();
    // Fills the bound target's colour with the gradient wherever its depth is still the cleared far plane (drawn
    // after the opaque meshes, it shades only the sky that shows), without writing depth. Leaves the depth test
    // on, as GL_LESS. `inverseViewProj` maps clip space to the world; `sunDir`: where the light travels.
    void Draw(const glm::mat4& inverseViewProj, const glm::vec3& background, const glm::vec3& sunDir);

private:
    GLuint program_ = 0, vao_ = 0;
    GLint inverseViewProj_ = -1, fogColor_ = -1, sunDir_ = -1;
};

}  // namespace host::render
