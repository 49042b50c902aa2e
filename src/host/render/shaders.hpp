// GLSL 330 sources for the three passes: lit meshes (instanced), particles (instanced billboards), UI quads.
#pragma once
#include "host/render/sky.hpp"  // QV_SKY_GLSL: the fog's far colour

namespace host::render::shaders {

// Per vertex: position, face normal, colour. Per instance: model matrix, colour. Light is computed here, once
// a vertex: every vertex carries the normal of its own face (faces share vertices only within their plane), so
// ambient and direct light are exactly flat per face; only the soft rim varies across a face. The normal goes
// to world space through the cofactor of the model matrix, which is exact under any scale (and, mirrored,
// turns to the visible side like the winding does).
// Fog is worked out here too, by each vertex's distance: meshes are fine enough that blending it across a face
// looks the same as per pixel (at most 6 levels of 255 apart), and a software rasteriser then interpolates one
// colour instead of position, colour and sky, which takes a quarter to a third off the frame.
// uMode: 0 lit, 1 unlit, 2 emissive. uFog: enabled, start, end.
inline constexpr const char* kMeshVertex = "#version 330 core\n" QV_SKY_GLSL R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
uniform int uMode;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uRim;
uniform vec3 uCameraPos;
uniform vec3 uFog;
out vec4 vColor;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vec4 base = aColor * iColor;
    vec3 color = base.rgb;
    if (uMode != 1) {
        vec3 m0 = iModel0.xyz, m1 = iModel1.xyz, m2 = iModel2.xyz;
        vec3 n = cross(m1, m2) * aNormal.x + cross(m2, m0) * aNormal.y + cross(m0, m1) * aNormal.z;
        n *= inversesqrt(max(dot(n, n), 1e-24));
        float ndl = max(dot(n, -uLightDir), 0.0);
        // Ambient a little brighter on faces turned to the sky, so shadow sides stay soft, not grey.
        vec3 ambient = uAmbient * (0.88 + 0.24 * (0.5 + 0.5 * n.y));
        vec3 toCamera = uCameraPos - world.xyz;
        float facing = max(dot(n, toCamera * inversesqrt(max(dot(toCamera, toCamera), 1e-8))), 0.0);
        float edge = 1.0 - facing;
        vec3 rim = uRim * edge * edge * edge * (uAmbient + uLightColor) * 0.6;
        if (uMode == 2) {
            // Glows at full colour on every side, a touch brighter where the light hits.
            color = color * (0.92 + 0.22 * ndl) + rim;
        } else {
            color = color * (ambient + uLightColor * ndl) + rim;
        }
    }
    if (uFog.x > 0.5) {
        // Faded into the sky behind this vertex.
        vec3 fromCamera = world.xyz - uCameraPos;
        float dist = length(fromCamera);
        float f = clamp((dist - uFog.y) / max(uFog.z - uFog.y, 1e-3), 0.0, 1.0);
        color = mix(color, SkyColor(fromCamera / max(dist, 1e-4)), f);
    }
    vColor = vec4(min(color, vec3(1.0)), base.a);
    gl_Position = uViewProj * world;
}
)";

// Lit and fogged colour, all from the vertices.
inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() {
    oColor = vColor;
}
)";

// Soft round puffs facing the camera. Fog is worked out once a corner (a puff is small against the fog's
// depth), so each pixel only shapes the disc: its own colour, lifted towards white at the centre.
inline constexpr const char* kParticleVertex = "#version 330 core\n" QV_SKY_GLSL R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uCameraPos;
uniform vec3 uFog;
out vec2 vCorner;
out vec4 vColor;  // fogged colour and alpha
out vec3 vLift;   // what the white lift at the centre adds, fogged the same
void main() {
    vec3 world = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPositionSize.w;
    float f = 0.0;
    vec3 sky = vec3(0.0);
    if (uFog.x > 0.5) {
        vec3 fromCamera = world - uCameraPos;
        float dist = length(fromCamera);
        f = clamp((dist - uFog.y) / max(uFog.z - uFog.y, 1e-3), 0.0, 1.0);
        sky = SkyColor(fromCamera / max(dist, 1e-4));
    }
    vCorner = aCorner * 2.0;
    vColor = vec4(mix(iColor.rgb, sky, f), iColor.a);
    vLift = (vec3(1.0) - iColor.rgb) * (1.0 - f);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in vec3 vLift;
out vec4 oColor;
void main() {
    float r2 = dot(vCorner, vCorner);
    float r = sqrt(r2);
    float alpha = vColor.a * (1.0 - smoothstep(0.7, 1.0, r));
    if (alpha < 0.004) discard;
    oColor = vec4(vColor.rgb + vLift * (0.3 * (1.0 - r2)), alpha);
}
)";

// aParams: corner radius, shadow softness, mode (0 shape, 1 image, 2 glyph, 3 soft shadow).
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aParams;
uniform mat4 uProjection;
out vec2 vLocal;
out vec2 vHalf;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
void main() {
    vLocal = aLocal;
    vHalf = aHalf;
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// UI fragment programs, one per kind of quad, so each quad only pays for what it uses (llvmpipe runs both sides of a branch).
#define QV_UI_FRAGMENT_HEADER \
    "#version 330 core\n" \
    "in vec2 vLocal;\n in vec2 vHalf;\n in vec2 vUv;\n in vec4 vColor;\n in vec4 vParams;\n" \
    "out vec4 oColor;\n" \
    "float RoundBox(vec2 p, vec2 halfSize, float r) {\n" \
    "    vec2 q = abs(p) - halfSize + r;\n" \
    "    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;\n" \
    "}\n" \
    "float Coverage() {\n" \
    "    float d = RoundBox(vLocal, vHalf, clamp(vParams.x, 0.0, min(vHalf.x, vHalf.y)));\n" \
    "    return clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);\n" \
    "}\n"

// Rounded rects (mode 0) and their soft shadows (mode 3).
inline constexpr const char* kUiShapeFragment = QV_UI_FRAGMENT_HEADER R"(
void main() {
    if (vParams.z > 2.5) {
        float d = RoundBox(vLocal, vHalf, clamp(vParams.x, 0.0, min(vHalf.x, vHalf.y)));
        float s = max(vParams.y, 0.5);
        float a = 1.0 - smoothstep(-s, s, d);
        oColor = vec4(vColor.rgb, vColor.a * a * a);
    } else {
        oColor = vec4(vColor.rgb, vColor.a * Coverage());
    }
}
)";

inline constexpr const char* kUiImageFragment = QV_UI_FRAGMENT_HEADER R"(
uniform sampler2D uImage;
void main() {
    vec4 c = vColor * texture(uImage, vUv);
    oColor = vec4(c.rgb, c.a * Coverage());
}
)";

inline constexpr const char* kUiGlyphFragment = QV_UI_FRAGMENT_HEADER R"(
uniform sampler2D uGlyphs;
void main() {
    oColor = vec4(vColor.rgb, vColor.a * texture(uGlyphs, vUv).r);
}
)";
#undef QV_UI_FRAGMENT_HEADER

// Upright square-cornered fills and images: colour times texture (plain white for fills), nothing else.
inline constexpr const char* kUiPlainFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uImage;
out vec4 oColor;
void main() {
    oColor = vColor * texture(uImage, vUv);
}
)";

}  // namespace host::render::shaders
