// Renderer lifecycle and output: PNG screenshots load back at framebuffer size, identical frames are
// byte-identical (also across a re-init), a closed curtain spares the 3D pass, Init failures return false,
// resizing follows the window, and the null backend works without any video.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <SDL2/SDL.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "render_fixture.hpp"
#include "showcase_scene.hpp"

namespace hr = host::render;
using render_test::Image;

namespace {

// The process id in the name keeps test processes running at the same time from writing over each
// other's files; the suffix tells apart the files of one process.
std::filesystem::path TempPng(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("qv_render_") + std::to_string(getpid()) + name);
}

TEST(Renderer, ScreenshotWritesAPngThatLoadsBack) {
    hr::Renderer renderer;
    ASSERT_TRUE(render_test::InitHeadless(renderer));
    const auto path = TempPng("_shot.png");
    // Checked before the first Draw on purpose: once a frame has been drawn the same call
    // succeeds, as below.
    EXPECT_FALSE(renderer.Screenshot(path.string())) << "nothing drawn yet";

    hr::FrameDesc frame = render_test::BuildShowcase(renderer);
    renderer.Draw(frame);
    renderer.Present();  // the screenshot is of the drawn frame, before or after presenting
    ASSERT_TRUE(renderer.Screenshot(path.string()));
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so the bytes line up with
    // the RGBA that ReadPixels gives; `channels` only receives the file's own count.
    stbi_uc* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(glm::ivec2(w, h), renderer.FramebufferSize());
    Image direct;
    ASSERT_TRUE(renderer.ReadPixels(direct.rgba, direct.size));
    // Runs over the length of direct.rgba, comparing every byte of the framebuffer, alpha
    // included, with the decoded file. PNG is lossless, so no tolerance is needed.
    EXPECT_TRUE(std::equal(direct.rgba.begin(), direct.rgba.end(), pixels));
    stbi_image_free(pixels);
    std::filesystem::remove(path);

    // The directory does not exist, so the file cannot be created; this must come back as false
    // even though a drawn frame is there to save.
    EXPECT_FALSE(renderer.Screenshot("/nonexistent-dir/x.png"));
}

TEST(Renderer, SameFrameIsByteIdenticalAcrossDrawsAndInits) {
    Image first, second, third;
    {
        // The inner scope destroys this renderer before the next one starts, so the third image
        // comes from a full second Init. The images are declared outside to outlive it.
        hr::Renderer renderer;
        ASSERT_TRUE(render_test::InitHeadless(renderer));
        const hr::FrameDesc frame = render_test::BuildShowcase(renderer);
        first = render_test::Render(renderer, frame);
        second = render_test::Render(renderer, frame);
        // Guards against a hollow pass: two empty frames would be identical too.
        EXPECT_GT(renderer.LastStats().uiQuads, 10);
    }
    hr::Renderer again;
    ASSERT_TRUE(render_test::InitHeadless(again));
    // The scene is built anew because mesh and texture handles belong to the renderer that
    // uploaded them.
    third = render_test::Render(again, render_test::BuildShowcase(again));
    ASSERT_EQ(first.size, glm::ivec2(540, 960));
    EXPECT_TRUE(first.rgba == second.rgba);
    EXPECT_TRUE(first.rgba == third.rgba);
}

TEST(Renderer, AClosedCurtainHidesThe3dPassWhichIsDrawnOnceAheadAndAgainWhenItOpens) {
    for (int msaa : {0, 4}) {
        SCOPED_TRACE(msaa);
        hr::Renderer renderer;
        ASSERT_TRUE(render_test::InitHeadless(renderer, 540, 960, msaa));
        hr::FrameDesc open = render_test::BuildShowcase(renderer);
        const std::uint8_t purple[4] = {126, 58, 196, 255};
        const hr::TextureHandle cloth = renderer.UploadTexture(1, 1, purple);
        hr::FrameDesc closed = open;
        // Two panels 292 wide, at 0 and 248, cover 0..292 and 248..540: together the full 540
        // canvas, overlapping by 44 in the middle. Neither hides the 3D pass alone; only their
        // union does.
        for (float x : {0.0f, 248.0f})
            closed.ui.push_back({.kind = hr::UIItem::Kind::Image, .rect = {x, 0, 292, 960}, .texture = cloth, .opaque = true});

        // First frame closed: the 3D pass is still drawn (into one pixel), so its shaders are ready.
        const Image first = render_test::Render(renderer, closed);
        EXPECT_GT(renderer.LastStats().meshTriangles, 0);
        const Image second = render_test::Render(renderer, closed);
        EXPECT_EQ(renderer.LastStats().meshTriangles, 0);
        // The first frame did run the 3D pass and the second did not, so equality shows that
        // nothing of that pass reaches the picture.
        EXPECT_TRUE(first.rgba == second.rgba);
        for (glm::ivec2 p : {glm::ivec2(5, 5), glm::ivec2(270, 480), glm::ivec2(535, 950)})
            EXPECT_TRUE(render_test::Near(second.At(p.x, p.y), {126, 58, 196, 255}, 1)) << p.x << "," << p.y;

        const Image shown = render_test::Render(renderer, open);
        EXPECT_GT(renderer.LastStats().meshTriangles, 0);

        // Partly covered (the top and the left): where it shows, the 3D pass is as without the cover.
        hr::FrameDesc part = open;
        // With the next cover this leaves x 200..540, y 400..960 open.
        part.ui.push_back({.kind = hr::UIItem::Kind::Image, .rect = {0, 0, 540, 400}, .texture = cloth, .opaque = true});
        part.ui.push_back({.kind = hr::UIItem::Kind::Image, .rect = {0, 0, 200, 960}, .texture = cloth, .opaque = true});
        const Image partly = render_test::Render(renderer, part);
        // Samples 16 rows by 15 columns, starting right on the covers' edges at (200, 400), so a
        // 3D pass cut one pixel too short would show.
        for (int y = 400; y < 960; y += 37)
            for (int x = 200; x < 540; x += 23) ASSERT_EQ(partly.At(x, y), shown.At(x, y)) << x << "," << y;
        EXPECT_TRUE(render_test::Near(partly.At(300, 100), {126, 58, 196, 255}, 1));
        EXPECT_TRUE(render_test::Near(partly.At(100, 700), {126, 58, 196, 255}, 1));
    }
}

TEST(Renderer, InitFailureReturnsFalseAndLeavesItInert) {
    // The final 1 overwrites any value already set. The variable stays set for the whole process,
    // so later tests rely on InitHeadless choosing its own driver.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    hr::Renderer renderer;
    EXPECT_FALSE(renderer.Init({.hidden = true}));
    EXPECT_FALSE(renderer.IsReady());
    // From here to the screenshot, each call on the renderer that failed to start must do nothing
    // and return a false value where it returns one.
    EXPECT_FALSE(renderer.Upload(hr::Box()));
    renderer.Draw({});
    renderer.Present();
    EXPECT_FALSE(renderer.Screenshot(TempPng("_never.png").string()));
    // A later Init with a working driver succeeds.
    ASSERT_TRUE(render_test::InitHeadless(renderer));
    EXPECT_TRUE(renderer.Upload(hr::Box()));
}

TEST(Renderer, FramebufferFollowsWindowSize) {
    hr::Renderer renderer;
    ASSERT_TRUE(render_test::InitHeadless(renderer));
    SDL_SetWindowSize(renderer.Window(), 270, 480);
    ASSERT_EQ(renderer.FramebufferSize(), glm::ivec2(270, 480));
    hr::FrameDesc frame;
    // Rects are x, y, width, height in canvas units, so this is the lower right quarter of the
    // 540x960 canvas. In the halved window it lands on pixels 135..270 by 240..480: (200, 400) is
    // inside, (100, 100) outside.
    frame.ui.push_back({.kind = hr::UIItem::Kind::Rect, .rect = {270, 480, 270, 480}, .color = {1, 0, 0, 1}});
    const Image image = render_test::Render(renderer, frame);
    EXPECT_EQ(image.size, glm::ivec2(270, 480));
    EXPECT_EQ(image.At(200, 400), glm::ivec4(255, 0, 0, 255));  // canvas scaled by 0.5
    EXPECT_NE(image.At(100, 100), glm::ivec4(255, 0, 0, 255));
    // The inverse of that scale: 135 / 0.5 = 270 and 240 / 0.5 = 480.
    const glm::vec2 canvas = renderer.WindowToCanvas({135, 240});
    EXPECT_NEAR(canvas.x, 270.0f, 1e-3f);
    EXPECT_NEAR(canvas.y, 480.0f, 1e-3f);
}

TEST(Renderer, MsaaOffStillDraws) {
    hr::Renderer renderer;
    ASSERT_TRUE(render_test::InitHeadless(renderer, 540, 960, 0));
    const Image image = render_test::Render(renderer, render_test::BuildShowcase(renderer));
    EXPECT_GT(image.Count([](glm::ivec4 c) { return c.r > 200 && c.g < 150; }), 100);
}

TEST(Renderer, NullBackendCountsWithoutVideo) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);  // proves it never touches video
    hr::Renderer renderer;
    ASSERT_TRUE(renderer.Init({.width = 540, .height = 960, .backend = hr::WindowDesc::Backend::Null}));
    const hr::MeshHandle box = renderer.Upload(hr::Box());
    ASSERT_TRUE(box);
    hr::FrameDesc frame;
    // One item with the uploaded mesh and one with a handle no upload returned: the first is
    // counted under items, the second under skippedItems.
    frame.items = {{box, {}, glm::mat4(1.0f)}, {hr::MeshHandle{77}, {}, glm::mat4(1.0f)}};
    renderer.Draw(frame);
    EXPECT_EQ(renderer.LastStats().items, 1);
    EXPECT_EQ(renderer.LastStats().skippedItems, 1);
    EXPECT_FALSE(renderer.Screenshot(TempPng("_null.png").string()));
    EXPECT_EQ(renderer.FramebufferSize(), glm::ivec2(540, 960));
    // Window and canvas are both 540x960 here, so the mapping leaves points unchanged.
    EXPECT_EQ(renderer.WindowToCanvas({270, 480}), glm::vec2(270, 480));
    EXPECT_GT(renderer.MeasureText("PLAY", 32), 40.0f);
    EXPECT_EQ(renderer.Window(), nullptr);
}

}  // namespace
