// The showcase frame (see showcase_scene.hpp): a track running into the distance with props, a rolling
// player, collectible rings, trees, a few sparkles, and the menu UI on top.
#include "showcase_scene.hpp"

#include <glm/ext/matrix_transform.hpp>

#include "host/render/view.hpp"

namespace render_test {

namespace hr = host::render;

namespace {

// Builds one fixed frame that touches much of the renderer: lit, emissive and transparent meshes,
// fog, particles and UI. Nothing depends on time or random numbers, so repeated calls describe the
// same picture. Meshes are uploaded first and the items then refer to them by handle, so the
// renderer must be initialised and the frame drawn with that same renderer. Place positions the
// items, applying scale first, then yaw, then translation, so an item turns about its own origin.
glm::mat4 Place(glm::vec3 p, glm::vec3 scale = glm::vec3(1.0f), float yawDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return glm::scale(m, scale);
}

glm::vec4 Rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

}  // namespace

// Each call uploads a new set of meshes, and none are released here.
hr::FrameDesc BuildShowcase(hr::Renderer& renderer) {
    const hr::MeshHandle tile = renderer.Upload(hr::RoundedBox({.size = {3.0f, 0.5f, 2.0f}, .radius = 0.12f}));
    const hr::MeshHandle ground = renderer.Upload(hr::Plane({.size = {200.0f, 400.0f}}));
    const hr::MeshHandle cube = renderer.Upload(hr::RoundedBox({.size = glm::vec3(1.0f), .radius = 0.18f, .segments = 2}));
    const hr::MeshHandle ball = renderer.Upload(hr::Sphere({.radius = 0.5f, .rings = 7, .segments = 12}));
    const hr::MeshHandle cone = renderer.Upload(hr::Cone({.radius = 0.5f, .height = 1.0f, .segments = 8}));
    const hr::MeshHandle ring = renderer.Upload(hr::Torus({.radius = 0.45f, .tube = 0.12f}));
    const hr::MeshHandle ramp = renderer.Upload(hr::Wedge({.size = {2.6f, 0.9f, 2.0f}}));
    const hr::MeshHandle shadow = renderer.Upload(hr::Disc({.radius = 0.6f}));

    // A tree: trunk and two stacked cones, composed into one mesh.
    hr::MeshData treeData;
    // The colours sit in the parts because the whole tree is drawn as one item with a single
    // material, which is left at its default below.
    hr::Append(treeData, hr::Cylinder({.radius = 0.15f, .height = 0.8f, .segments = 6, .color = Rgb(150, 105, 80)}),
               glm::translate(glm::mat4(1.0f), {0, 0.4f, 0}));
    hr::Append(treeData, hr::Cone({.radius = 0.75f, .height = 1.2f, .segments = 7, .color = Rgb(110, 200, 130)}),
               glm::translate(glm::mat4(1.0f), {0, 1.3f, 0}));
    hr::Append(treeData, hr::Cone({.radius = 0.55f, .height = 0.9f, .segments = 7, .color = Rgb(130, 215, 145)}),
               glm::translate(glm::mat4(1.0f), {0, 1.95f, 0}));
    const hr::MeshHandle tree = renderer.Upload(treeData);

    hr::FrameDesc frame;
    frame.camera.background = Rgb(140, 205, 245);
    frame.camera.position = {0.0f, 4.2f, -7.5f};
    // LookRotation takes a direction, so the camera position is subtracted from the target: (0,
    // -4.2, 13.5).
    frame.camera.rotation = hr::LookRotation(glm::vec3(0.0f, 0.0f, 6.0f) - frame.camera.position);
    frame.camera.fovYDegrees = 50.0f;
    frame.fog = {.enabled = true, .start = 25.0f, .end = 75.0f};

    frame.items.push_back({ground, {.color = Rgb(165, 225, 160)}, Place({0, -0.25f, 60})});
    const glm::vec4 tileColors[] = {Rgb(255, 214, 140), Rgb(255, 190, 150)};
    for (int i = 0; i < 40; ++i) {
        // Tiles are 2.0 long and spaced 2.05 apart, leaving a thin gap. The last one is at z =
        // 75.95, more than 75 from the camera, so the track's end is hidden in the fog.
        frame.items.push_back({tile, {.color = tileColors[i % 2]}, Place({0, 0, -4.0f + 2.05f * i})});
    }
    const glm::vec4 blockColors[] = {Rgb(120, 170, 255), Rgb(255, 130, 160), Rgb(180, 140, 255)};
    for (int i = 0; i < 9; ++i) {
        // Position and colour both use i % 3, so each of the three columns keeps one colour. For i
        // = 4 the block is at x = 0, z = 32, turned by 60 degrees.
        const float x = (i % 3 - 1) * 1.0f;
        frame.items.push_back({cube, {.color = blockColors[i % 3]}, Place({x, 0.75f, 8.0f + 6.0f * i}, glm::vec3(0.9f), 15.0f * i)});
    }
    for (int i = 0; i < 6; ++i) {
        const float x = i % 2 ? 1.0f : -1.0f;
        frame.items.push_back({cone, {.color = Rgb(255, 150, 90)}, Place({x, 0.65f, 12.0f + 7.0f * i}, glm::vec3(0.8f))});
    }
    frame.items.push_back({ramp, {.color = Rgb(130, 220, 210)}, Place({0, 0.7f, 20.0f})});
    for (int i = 0; i < 5; ++i) {
        // The tilt is the rightmost factor, so it turns the ring about its own centre before Place
        // moves it.
        frame.items.push_back({ring, {.color = Rgb(255, 215, 80), .emissive = true},
                               Place({0.0f, 1.3f, 3.0f + 2.5f * i}, glm::vec3(1.0f)) *
                                   glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0))});
    }
    for (int i = 0; i < 16; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        // The integer division i / 2 gives a left and a right tree the same base z, and the i % 3
        // term staggers them: trees 6 and 7 both start from 13 and end at 13 and 13.7.
        const float z = -2.0f + 5.0f * (i / 2) + (i % 3) * 0.7f;
        frame.items.push_back({tree, {}, Place({side * (3.2f + (i % 4) * 0.8f), -0.25f, z}, glm::vec3(1.0f + 0.15f * (i % 3)))});
    }
    // The player: a ball with a blob shadow, and a companion cube.
    frame.items.push_back({ball, {.color = Rgb(255, 95, 110)}, Place({0, 0.85f, 0.5f}, glm::vec3(1.1f))});
    // The tiles' top is at 0.25, so 0.26 keeps the shadow just above it and avoids depth fighting,
    // while staying below the ball, whose lowest point is 0.3.
    frame.items.push_back({shadow, {.color = glm::vec4(1.0f), .unlit = true, .transparent = true}, Place({0, 0.26f, 0.5f})});

    for (int i = 0; i < 24; ++i) {
        const float a = i * 0.9f;
        // The sparkles swing from side to side while rising and trailing toward the camera. Size
        // and alpha shrink with i but stay positive to the end: at i = 23 they are 0.065 and 0.21.
        // A higher count would need smaller steps.
        frame.particles.push_back({.position = {0.9f * std::cos(a), 1.0f + 0.05f * i, 0.5f - 0.12f * i},
                                   .size = 0.18f - 0.005f * i,
                                   .color = {1.0f, 0.95f, 0.6f, 0.9f - 0.03f * i}});
    }

    // UI: score at the top, a round PLAY button with a soft shadow, a small hint line.
    using Kind = hr::UIItem::Kind;
    // Rects are x, y, width, height on the 540 wide canvas, so 190 + 160 / 2 centres this one at
    // 270. A radius of half the height makes the ends fully round.
    frame.ui.push_back({.kind = Kind::RoundedRect, .rect = {190, 40, 160, 84}, .color = {1, 1, 1, 0.35f}, .cornerRadius = 42});
    frame.ui.push_back({.kind = Kind::Text, .rect = {190, 40, 160, 84}, .color = {1, 1, 1, 1}, .text = "128",
                        .fontSize = 64, .outline = true});
    frame.ui.push_back({.kind = Kind::RoundedRect, .rect = {130, 700, 280, 104}, .color = Rgb(255, 170, 60),
                        .cornerRadius = 52, .shadow = 14});
    // A faint white strip, inset 8 at each side of the button, serves as a highlight on its upper
    // half.
    frame.ui.push_back({.kind = Kind::RoundedRect, .rect = {138, 706, 264, 46}, .color = {1, 1, 1, 0.18f}, .cornerRadius = 23});
    frame.ui.push_back({.kind = Kind::Text, .rect = {130, 700, 280, 104}, .color = {1, 1, 1, 1}, .text = "PLAY",
                        .fontSize = 56, .outline = true});
    // The hex escapes are UTF-8 bytes, so this line also covers multi-byte characters. A hex
    // escape runs on through any following hex digits, so take care when changing the letters
    // after one; here a space or j ends each character.
    frame.ui.push_back({.kind = Kind::Text, .rect = {40, 830, 460, 40}, .color = {1, 1, 1, 0.95f}, .shadow = 4,
                        .text = "Tap to jump \xE2\x80\xA2 D\xC3\xA9j\xC3\xA0 vu!", .fontSize = 26});
    return frame;
}

}  // namespace render_test
