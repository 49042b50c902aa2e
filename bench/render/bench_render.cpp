// Frame cost of a busy game frame at 540x960 offscreen (llvmpipe): 300 lit meshes over 60 distinct meshes
// (instanced), 500 particles and a 20-item UI with text. Times Draw + glFinish; reports the median per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

// Has to come before the SDL_opengl.h include, since the GL headers test it when deciding whether
// to declare extension functions.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL_opengl.h>
#include <glm/ext/matrix_transform.hpp>

#include "host/render/renderer.hpp"
#include "host/render/view.hpp"

namespace hr = host::render;

namespace {

// Uploads meshes and a texture as it goes, so the renderer must already be initialised, and the
// handles in the returned frame belong to that renderer.
hr::FrameDesc BusyFrame(hr::Renderer& renderer) {
    std::vector<hr::MeshHandle> meshes;
    for (int v = 0; v < 10; ++v) {
        // Ten sizes from 0.6 to 1.32 (v = 9: 0.6 + 0.72), each used for six shapes, give the 60
        // separate meshes.
        const float k = 0.6f + 0.08f * v;
        meshes.push_back(renderer.Upload(hr::Box({.size = {k, 0.5f, 1.5f * k}})));
        meshes.push_back(renderer.Upload(hr::RoundedBox({.size = glm::vec3(k), .radius = 0.15f})));
        meshes.push_back(renderer.Upload(hr::Sphere({.radius = 0.4f * k})));
        meshes.push_back(renderer.Upload(hr::Cylinder({.radius = 0.3f * k, .height = k})));
        meshes.push_back(renderer.Upload(hr::Cone({.radius = 0.4f * k, .height = k})));
        meshes.push_back(renderer.Upload(hr::Torus({.radius = 0.4f * k, .tube = 0.1f})));
    }
    hr::FrameDesc frame;
    frame.camera.position = {0, 4, -8};
    // The direction is target minus position, here (0, -4, 18): ahead and slightly down, at the
    // point (0, 0, 10).
    frame.camera.rotation = hr::LookRotation(glm::vec3(0, 0, 10) - frame.camera.position);
    frame.fog = {.enabled = true, .start = 30, .end = 90};
    for (int i = 0; i < 300; ++i) {  // a 10 x 30 field, all of it in view and short of the fog's end
        // The division i / 10 is an integer one and gives the row, i % 10 the column. The last
        // item, i = 299, lands at x 3.15, y 0.6, z 57.2, about 65 from the camera, where the fog
        // ends at 90.
        const glm::vec3 p{(i % 10 - 4.5f) * 0.7f, 0.3f * (i % 3), 5.0f + 1.8f * (i / 10)};
        hr::Material m{.color = {0.4f + 0.002f * i, 0.6f, 0.9f - 0.002f * i, 1}};
        // True for i = 0, 17, 34 up to 289, so 18 of the 300 items are emissive.
        m.emissive = i % 17 == 0;
        // The index wraps at 60, so each mesh is used by five items, which gives instancing
        // something to group. Translation is applied to the matrix before rotation, so each item
        // turns about its own centre and not about the world's origin.
        frame.items.push_back({meshes[static_cast<std::size_t>(i % 60)], m,
                               glm::rotate(glm::translate(glm::mat4(1.0f), p), 0.1f * i, glm::vec3(0, 1, 0))});
    }
    for (int i = 0; i < 500; ++i) {
        // The angle grows by 0.37 radians a particle, swinging x between -3 and 3 while y climbs
        // from 0.5 to 5.49 and z from 2 to 26.95.
        const float a = 0.37f * i;
        frame.particles.push_back({.position = {3.0f * std::cos(a), 0.5f + 0.01f * i, 2.0f + 0.05f * i},
                                   .size = 0.15f,
                                   .color = {1, 0.9f, 0.5f, 0.8f}});
    }
    // Four RGBA texels of four bytes each: red, green, blue, white. The length must match the 2 x
    // 2 size passed below.
    const std::uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const hr::TextureHandle icon = renderer.UploadTexture(2, 2, pixels);
    using Kind = hr::UIItem::Kind;
    for (int i = 0; i < 6; ++i) {
        // Panels are 80 apart and 70 wide; the last spans x 440 to 510, inside the 540 width. The
        // icon's rect is inset by 10 on each side.
        frame.ui.push_back({.kind = Kind::RoundedRect, .rect = {40.0f + 80 * i, 40, 70, 70}, .color = {1, 1, 1, 0.4f},
                            .cornerRadius = 20, .shadow = 6});
        frame.ui.push_back({.kind = Kind::Image, .rect = {50.0f + 80 * i, 50, 50, 50}, .texture = icon});
    }
    // A radius of 52 is half the height of 104, which makes the ends full half circles. The label
    // that follows repeats the same rect.
    frame.ui.push_back({.kind = Kind::RoundedRect, .rect = {130, 700, 280, 104}, .color = {1, 0.65f, 0.25f, 1},
                        .cornerRadius = 52, .shadow = 14});
    frame.ui.push_back({.kind = Kind::Text, .rect = {130, 700, 280, 104}, .text = "PLAY", .fontSize = 56, .outline = true});
    frame.ui.push_back({.kind = Kind::Text, .rect = {190, 140, 160, 84}, .text = "128", .fontSize = 64, .outline = true});
    frame.ui.push_back({.kind = Kind::Text, .rect = {40, 830, 460, 40}, .shadow = 4, .text = "Tap to jump over the gaps",
                        .fontSize = 26});
    frame.ui.push_back({.kind = Kind::Text, .rect = {40, 880, 460, 40}, .text = "Best 4096", .fontSize = 30,
                        .halign = hr::HAlign::Left, .outline = true});
    frame.ui.push_back({.kind = Kind::Rect, .rect = {0, 930, 540, 30}, .color = {0, 0, 0, 0.3f}});
    frame.ui.push_back({.kind = Kind::Text, .rect = {0, 930, 540, 30}, .text = "v0.1", .fontSize = 18,
                        .halign = hr::HAlign::Right});
    return frame;
}

void FrameTime(benchmark::State& state) {
    // Set before Init because SDL picks its video driver when video starts; the final 1 replaces a
    // value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    hr::Renderer renderer;
    if (!renderer.Init({.title = "bench", .vsync = false, .hidden = true, .msaa = static_cast<int>(state.range(0))})) {
        state.SkipWithError("renderer init failed");
        return;
    }
    const hr::FrameDesc frame = BusyFrame(renderer);
    renderer.Draw(frame);  // warm: glyphs rasterised, buffers sized, shaders compiled by the driver
    // Waits for the warm-up frame to finish, so its leftover work is not charged to the first
    // timed one.
    glFinish();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        renderer.Draw(frame);
        // GL may queue commands and return early; without this wait inside the timed span, only
        // the submission would be measured.
        glFinish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Takes seconds, and is the time reported because the benchmark is registered with
        // UseManualTime; the vector keeps the same sample in milliseconds for the percentiles.
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1e3);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    // The index is rounded down and stays below the size: 200 samples give index 190. The empty
    // test guards the lookup when no iteration ran.
    state.counters["p95_ms"] = ms.empty() ? 0.0 : ms[ms.size() * 95 / 100];
    // LastStats is read after the loop and describes a single frame, not a sum; the same frame is
    // drawn each time.
    state.counters["meshes_drawn"] = renderer.LastStats().items - renderer.LastStats().culledItems;
    state.counters["draw_calls"] = renderer.LastStats().meshDrawCalls + renderer.LastStats().particleDrawCalls +
                                   renderer.LastStats().uiDrawCalls;
}
// Registers two variants, one with the automatic MSAA setting and one with 4; the value reaches
// Init through state.range(0).
BENCHMARK(FrameTime)->Arg(hr::WindowDesc::kAutoMsaa)->Arg(4)->ArgName("msaa")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
