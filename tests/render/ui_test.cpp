// UI pass on real pixels: rounded rects with soft shadows, images tinted from textures, rotation, text inside
// its rect with an outline, MeasureText, and the letterboxed canvas on a landscape framebuffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "host/render/mipmaps.hpp"
#include "host/render/ui_geometry.hpp"
#include "host/render/view.hpp"
#include "render_fixture.hpp"

namespace hr = host::render;
using render_test::Image;

namespace {

// Both the background that SetUp gives the frame and the colour IsSky compares with, so a pixel
// counts as untouched only while the two stay the same.
constexpr glm::vec4 kSky{0.55f, 0.78f, 0.95f, 1.0f};

// Googletest builds a new fixture for each test, so every test starts with its own renderer and an
// empty frame.ui. A test fills frame.ui, calls Render and reads pixels at the same coordinates it
// gave the rects.
class Ui : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so no test draws with a
        // renderer that failed to start.
        ASSERT_TRUE(render_test::InitHeadless(renderer));
        frame.camera.background = kSky;
    }
    Image Render() { return render_test::Render(renderer, frame); }
    static bool IsSky(glm::ivec4 c) { return render_test::Near(c, render_test::ToBytes(kSky), 1); }

    hr::Renderer renderer;
    hr::FrameDesc frame;
};

TEST_F(Ui, RoundedRectWithShadow) {
    // A rect is x, y, width, height: this one spans x 100 to 440 and y 300 to 420, with its centre
    // at (270, 360).
    frame.ui.push_back({.kind = hr::UIItem::Kind::RoundedRect, .rect = {100, 300, 340, 120},
                        .color = {1.0f, 0.55f, 0.2f, 1}, .cornerRadius = 40, .shadow = 12});
    const Image image = Render();
    EXPECT_TRUE(render_test::Near(image.At(270, 360), render_test::ToBytes({1.0f, 0.55f, 0.2f, 1}), 1));
    // The corner arc is centred at (140, 340) with radius 40. Pixel (102, 302) is about 53 away,
    // so it is outside the arc and also past the 12 of shadow. At x 145 the arc has ended and the
    // straight top edge begins.
    EXPECT_TRUE(IsSky(image.At(102, 302))) << "corner is rounded off";
    EXPECT_FALSE(IsSky(image.At(145, 302))) << "edge between the corners is filled";
    // The soft shadow darkens just below the rect and fades out further away.
    const glm::ivec4 below = image.At(270, 424), far = image.At(270, 470);
    // Row 424 is 4 below the bottom edge at 420, within the shadow; row 470 is 50 below, well past
    // it.
    EXPECT_LT(render_test::Luminance(below), render_test::Luminance(render_test::ToBytes(kSky)) - 15);
    EXPECT_TRUE(IsSky(far));
    // One item with a shadow counts as two quads.
    EXPECT_EQ(renderer.LastStats().uiQuads, 2);
}

TEST_F(Ui, LaterItemsDrawOnTopAndAlphaBlends) {
    // Half-transparent black over the whole canvas leaves half of the sky colour. The opaque green
    // square comes later in the list and must hide it completely.
    frame.ui.push_back({.kind = hr::UIItem::Kind::Rect, .rect = {0, 0, 540, 960}, .color = {0, 0, 0, 0.5f}});
    frame.ui.push_back({.kind = hr::UIItem::Kind::Rect, .rect = {200, 200, 100, 100}, .color = {0, 1, 0, 1}});
    const Image image = Render();
    EXPECT_TRUE(render_test::Near(image.At(250, 250), {0, 255, 0, 255}, 1));
    EXPECT_TRUE(render_test::Near(image.At(10, 10), render_test::ToBytes(kSky * 0.5f), 1));
    EXPECT_EQ(image.At(199, 250), image.At(10, 10));  // a plain Rect has sharp edges
}

TEST_F(Ui, ImagesAreTintedAndRotateAboutTheirCentre) {
    // 2x2 picture: red, green / blue, white.
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const hr::TextureHandle tex = renderer.UploadTexture(2, 2, pixels);
    ASSERT_TRUE(tex);
    // A texture with a zero side is refused with a handle that tests false.
    EXPECT_FALSE(renderer.UploadTexture(0, 2, pixels));
    frame.ui.push_back({.kind = hr::UIItem::Kind::Image, .rect = {100, 100, 200, 200}, .texture = tex});
    frame.ui.push_back({.kind = hr::UIItem::Kind::Image, .rect = {300, 500, 200, 200},
                        .color = {0.5f, 0.5f, 0.5f, 1}, .texture = tex});
    Image image = Render();
    // Each texel fills a 100 by 100 quarter of the image. The samples sit 20 in from the outer
    // corners, away from the middle where neighbouring colours could blend.
    EXPECT_TRUE(render_test::Near(image.At(120, 120), {255, 0, 0, 255}, 2));
    EXPECT_TRUE(render_test::Near(image.At(280, 120), {0, 255, 0, 255}, 2));
    EXPECT_TRUE(render_test::Near(image.At(120, 280), {0, 0, 255, 255}, 2));
    EXPECT_TRUE(render_test::Near(image.At(480, 680), {128, 128, 128, 255}, 2));  // tinted white
    EXPECT_EQ(renderer.LastStats().uiDrawCalls, 1);  // same texture: one batch

    // Rotated 90 degrees clockwise the red corner moves from the top-left to the top-right.
    frame.ui.resize(1);
    // The square turns about its centre (200, 200), so it covers the same pixels and only the
    // colours move.
    frame.ui[0].rotationDegrees = 90.0f;
    image = Render();
    EXPECT_TRUE(render_test::Near(image.At(280, 120), {255, 0, 0, 255}, 2));
    // Blue coming up from the bottom-left proves the direction: a counter-clockwise turn would put
    // green here.
    EXPECT_TRUE(render_test::Near(image.At(120, 120), {0, 0, 255, 255}, 2));

    // A thin bar turned 90 degrees becomes tall.
    frame.ui = {{.kind = hr::UIItem::Kind::Rect, .rect = {170, 470, 200, 20}, .color = {1, 0, 0, 1},
                 .rotationDegrees = 90.0f}};
    image = Render();
    // About its centre (270, 480) the bar now covers x 260 to 280 and y 380 to 580. The first
    // point is covered only when turned, the second only when not.
    EXPECT_TRUE(render_test::Near(image.At(270, 400), {255, 0, 0, 255}, 1));
    EXPECT_TRUE(IsSky(image.At(200, 480)));
}

// A picture clear but for two soft blobs, drawn turned and enlarged: drawn only through its cover (a quad
// round each blob, with room for filtering) it must give the pixels the whole quad gives, in fewer quads.
// Shrunk, smaller levels reach further, and the whole quad is drawn.
TEST_F(Ui, AnImageDrawnThroughItsCoverGivesTheSamePixelsAsTheWholeQuad) {
    constexpr int n = 64;
    std::vector<std::uint8_t> blobs(n * n * 4, 0);
    auto blob = [&](glm::vec2 centre, float radius, glm::ivec3 rgb) {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float a = 1 - glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre) / radius;
                if (a <= 0) continue;
                std::uint8_t* t = &blobs[(y * n + x) * 4];
                t[0] = static_cast<std::uint8_t>(rgb.r);
                t[1] = static_cast<std::uint8_t>(rgb.g);
                t[2] = static_cast<std::uint8_t>(rgb.b);
                t[3] = static_cast<std::uint8_t>(std::lround(255 * std::min(1.0f, a * 1.5f)));
            }
    };
    blob({18, 20}, 10, {250, 220, 40});
    blob({44, 46}, 12, {40, 120, 250});
    const float m = 1.5f / n;  // room for bilinear filtering
    auto around = [&](float x0, float y0, float x1, float y1) {
        return std::array<glm::vec2, 4>{glm::vec2(x0 - m, y0 - m), glm::vec2(x1 + m, y0 - m), glm::vec2(x1 + m, y1 + m),
                                        glm::vec2(x0 - m, y1 + m)};
    };
    const auto cover = std::make_shared<const std::vector<std::array<glm::vec2, 4>>>(std::vector{
        around(8.0f / n, 10.0f / n, 28.0f / n, 30.0f / n), around(32.0f / n, 34.0f / n, 56.0f / n, 58.0f / n)});
    const hr::TextureHandle tex = renderer.UploadTexture(n, n, blobs.data());
    for (float size : {420.0f, 64.0f, 60.0f}) {  // enlarged, at one pixel a texel, and shrunk (whole)
        frame.ui = {{.kind = hr::UIItem::Kind::Image, .rect = {270 - size / 2, 480 - size / 2, size, size},
                     .color = {1, 1, 1, 0.9f}, .texture = tex, .clearEdges = true, .rotationDegrees = 23}};
        const Image whole = Render();
        EXPECT_EQ(renderer.LastStats().uiQuads, 1);
        frame.ui[0].cover = cover;
        frame.ui[0].coverFrom = {n, n};
        const Image parts = Render();
        EXPECT_EQ(renderer.LastStats().uiQuads, size >= n ? 2 : 1) << size;
        ASSERT_EQ(parts.rgba.size(), whole.rgba.size());
        int worst = 0;  // texture coordinates blended across other triangles may round a level apart
        for (std::size_t i = 0; i < whole.rgba.size(); ++i) worst = std::max(worst, std::abs(parts.rgba[i] - whole.rgba[i]));
        EXPECT_LE(worst, 1) << size;
        EXPECT_GT(whole.Count([&](glm::ivec4 c) { return !IsSky(c); }), size * size / 20) << "the blobs show";
    }
}

TEST_F(Ui, ShrunkenImagesShowTheMeanOfTheirTexels) {
    // A 1-texel black and white check drawn at a sixth of its size is an even grey, not speckles or black
    // (every mipmap level is there and used); opaque red stays red at every level.
    std::vector<std::uint8_t> check(64 * 64 * 4, 255), red(63 * 33 * 4, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if ((x + y) % 2) std::fill_n(&check[(y * 64 + x) * 4], 3, std::uint8_t{0});
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    frame.ui.push_back({.kind = hr::UIItem::Kind::Image, .rect = {100, 100, 10, 10},
                        .texture = renderer.UploadTexture(64, 64, check.data())});
    frame.ui.push_back({.kind = hr::UIItem::Kind::Image, .rect = {300, 100, 4, 4},
                        .texture = renderer.UploadTexture(63, 33, red.data())});
    const Image image = Render();
    for (int i = 1; i < 9; ++i)
        EXPECT_TRUE(render_test::Near(image.At(100 + i, 100 + (i * 3) % 10), {128, 128, 128, 255}, 3)) << i;
    EXPECT_TRUE(render_test::Near(image.At(302, 102), {255, 0, 0, 255}, 2));
}

TEST(UiPrograms, EachQuadTakesTheCheapestProgramThatDrawsItRight) {
    // Coverage (the anti-aliased edge) is worked out only where the quad's own edge shows: rounded corners, or
    // turned with an opaque edge. Upright square fills and images, and turned images with a transparent edge,
    // go to the plain program; shadows and glyphs keep theirs.
    const struct {
        hr::UIItem item;
        hr::UiProgram program;
    } cases[] = {
        {{.kind = hr::UIItem::Kind::Rect}, hr::UiProgram::Plain},
        {{.kind = hr::UIItem::Kind::Image, .texture = {7}}, hr::UiProgram::Plain},
        {{.kind = hr::UIItem::Kind::Image, .texture = {7}, .clearEdges = true, .rotationDegrees = 30}, hr::UiProgram::Plain},
        {{.kind = hr::UIItem::Kind::Image, .texture = {7}, .rotationDegrees = 30}, hr::UiProgram::Image},
        {{.kind = hr::UIItem::Kind::Image, .cornerRadius = 8, .texture = {7}, .clearEdges = true}, hr::UiProgram::Image},
        {{.kind = hr::UIItem::Kind::Rect, .rotationDegrees = 10}, hr::UiProgram::Shape},
        {{.kind = hr::UIItem::Kind::RoundedRect, .cornerRadius = 12}, hr::UiProgram::Shape},
    };
    hr::FontCache fonts;
    for (const auto& c : cases) {
        hr::UiGeometry geometry;
        hr::BuildUi({c.item}, hr::CanvasFit::For({540, 960}), fonts, geometry);
        ASSERT_EQ(geometry.batches.size(), 1u);
        EXPECT_EQ(geometry.batches[0].program, c.program) << int(c.item.kind) << " " << c.item.rotationDegrees;
        EXPECT_EQ(geometry.batches[0].texture, c.item.texture);
    }
}

// A large shape's middle, where neither its corners nor its soft or anti-aliased edge reach, takes the plain
// program; only the ring round it keeps the edge's (the RoundedRectWithShadow pixels hold across the seam).
TEST(UiBatches, ALargeShapeDrawsItsMiddlePlainAndOnlyItsRingWithItsEdge) {
    // A see-through shape: its shadow shows through it, middle and all.
    hr::FontCache fonts;
    hr::UiGeometry geometry;
    const hr::UIItem shape{.kind = hr::UIItem::Kind::RoundedRect, .rect = {70, 300, 400, 300}, .color = {1, 1, 1, 0.9f},
                           .cornerRadius = 30, .shadow = 12, .rotationDegrees = -4};
    hr::BuildUi({shape}, hr::CanvasFit::For({540, 960}), fonts, geometry);
    auto programs = [](const hr::UiGeometry& g) {
        std::vector<std::pair<hr::UiProgram, int>> got;
        for (const hr::UiBatch& b : g.batches) got.emplace_back(b.program, b.count / 6);
        return got;
    };
    const std::vector<std::pair<hr::UiProgram, int>> expected = {
        {hr::UiProgram::Plain, 1}, {hr::UiProgram::Shape, 4}, {hr::UiProgram::Plain, 1}, {hr::UiProgram::Shape, 4}};
    EXPECT_EQ(programs(geometry), expected);
    // The shape's middle reaches to its corner radius and a pixel short of its edge, and no further.
    float reach = 0;
    for (int i = 30; i < 36; ++i) reach = std::max(reach, std::abs(geometry.vertices[static_cast<std::size_t>(i)].local.x));
    EXPECT_FLOAT_EQ(reach, 200.0f - 30.0f - 1.0f);

    // Opaque, the shape paints over its shadow's middle (shifted down, turned with it): that middle is left out.
    hr::UIItem opaque = shape;
    opaque.color.a = 1;
    hr::UiGeometry without;
    hr::BuildUi({opaque}, hr::CanvasFit::For({540, 960}), fonts, without);
    const std::vector<std::pair<hr::UiProgram, int>> ringOnly = {
        {hr::UiProgram::Shape, 4}, {hr::UiProgram::Plain, 1}, {hr::UiProgram::Shape, 4}};
    EXPECT_EQ(programs(without), ringOnly);
    // A picture with see-through texels hides nothing, whatever its tint.
    hr::UIItem picture = opaque;
    picture.kind = hr::UIItem::Kind::Image;
    picture.texture = {3};
    hr::UiGeometry behind;
    hr::BuildUi({picture}, hr::CanvasFit::For({540, 960}), fonts, behind);
    ASSERT_FALSE(behind.batches.empty());
    EXPECT_EQ(behind.batches.front().program, hr::UiProgram::Plain) << "the shadow's middle is drawn";
}

TEST(SceneShowsIn, WhatOpaqueUprightSquarePartsLeaveUncovered) {
    // A curtain: two opaque images, each a little over half the screen when closed. Anything that lets the 3D
    // pass show through (a gap, a tint, a turn, a round corner, a see-through texel) counts as uncovered.
    auto half = [](float x, float w) {
        return hr::UIItem{.kind = hr::UIItem::Kind::Image, .rect = {x, 0, w, 960}, .texture = {3}, .opaque = true};
    };
    const hr::UIItem left = half(0, 280), right = half(260, 280);
    auto with = [](hr::UIItem item, auto change) {
        change(item);
        return item;
    };
    const hr::CanvasFit portrait = hr::CanvasFit::For({540, 960}), landscape = hr::CanvasFit::For({1280, 720});
    const glm::ivec4 none{0, 0, 0, 0}, all{0, 0, 540, 960};
    const struct {
        const char* what;
        std::vector<hr::UIItem> ui;
        hr::CanvasFit fit;
        glm::ivec4 shows;
    } cases[] = {
        {"closed curtain", {left, right}, portrait, none},
        {"one full-screen fill", {{.kind = hr::UIItem::Kind::Rect, .rect = {-10, -10, 600, 1000}}}, portrait, none},
        {"opening curtain: the strip between", {half(0, 200.5f), half(339.5f, 200.5f)}, portrait, {200, 0, 340, 960}},
        {"a gap of a pixel", {left, half(281, 259)}, portrait, {280, 0, 281, 960}},
        {"a half only", {left}, portrait, {280, 0, 540, 960}},
        {"see-through tint", {left, with(right, [](hr::UIItem& i) { i.color.a = 0.99f; })}, portrait, {280, 0, 540, 960}},
        {"see-through texels", {left, with(right, [](hr::UIItem& i) { i.opaque = false; })}, portrait, {280, 0, 540, 960}},
        {"turned", {left, with(right, [](hr::UIItem& i) { i.rotationDegrees = 1; })}, portrait, {280, 0, 540, 960}},
        {"round corners", {left, with(right, [](hr::UIItem& i) { i.cornerRadius = 8; })}, portrait, {280, 0, 540, 960}},
        {"text is no cover", {left, with(right, [](hr::UIItem& i) { i.kind = hr::UIItem::Kind::Text; })}, portrait,
         {280, 0, 540, 960}},
        {"the canvas but not the side bars", {left, right}, landscape, {0, 0, 1280, 720}},
        {"nothing", {}, portrait, all},
    };
    for (const auto& c : cases) {
        const glm::ivec4 shows = hr::SceneShowsIn(c.ui, c.fit);
        EXPECT_EQ(shows, c.shows) << c.what << ": " << shows.x << " " << shows.y << " " << shows.z << " " << shows.w;
    }
}

TEST(UiBatches, WhatOpaquePartsDrawnLaterHideIsLeftOut) {
    // A panel with a shadow (the probe, in its own colour) and a curtain of two opaque images over it. Whatever
    // of the probe could show (a gap, a see-through cover, a cover a pixel short, drawn on top) keeps it.
    auto half = [](float x, float w) {
        return hr::UIItem{.kind = hr::UIItem::Kind::Image, .rect = {x, 0, w, 960}, .texture = {3}, .opaque = true};
    };
    const hr::UIItem probe{.kind = hr::UIItem::Kind::RoundedRect, .rect = {40, 300, 200, 100}, .cornerRadius = 20,
                           .shadow = 12};
    const hr::UIItem label{.kind = hr::UIItem::Kind::Text, .rect = {40, 300, 200, 100}, .text = "tap!", .outline = true};
    const hr::UIItem left = half(0, 280), right = half(260, 280);
    hr::UIItem wide = probe;
    wide.rect = {60, 100, 420, 120};
    const hr::UIItem edge{.kind = hr::UIItem::Kind::Rect, .rect = {-20, 880, 580, 100}, .color = {1, 1, 1, 0.5f}};
    hr::UIItem seeThrough = left;
    seeThrough.color.a = 0.99f;
    const struct {
        const char* what;
        hr::UIItem item;
        std::vector<hr::UIItem> under, over;  // drawn before it and after it
        bool drawn;
    } cases[] = {
        {"under a closed curtain", probe, {}, {left, right}, false},
        {"across both halves of a closed curtain", wide, {}, {left, right}, false},
        {"text under a closed curtain", label, {}, {left, right}, false},
        {"under one half", probe, {}, {left}, false},
        {"on top of the curtain", probe, {left, right}, {}, true},
        {"in the gap of an opening curtain", probe, {}, {half(0, 30), half(300, 240)}, true},
        {"its shadow past the one half", probe, {}, {half(0, 245)}, true},
        {"under a see-through half", probe, {}, {seeThrough, right}, true},
        {"under a cover a pixel short of its shadow", probe, {}, {half(0, 240 + 12 * 2 + 1.5f)}, true},
        {"under a cover with pixels to spare", probe, {}, {half(0, 240 + 12 * 2 + 3)}, false},
        {"out to the screen's edges under a closed curtain", edge, {}, {left, right}, false},
        {"at the edge of a cover short of the screen's", edge, {}, {half(1, 539)}, true},
    };
    hr::FontCache fonts;
    ASSERT_TRUE(fonts.Open());
    const hr::CanvasFit fit = hr::CanvasFit::For({540, 960});
    for (const auto& c : cases) {
        std::vector<hr::UIItem> all = c.under, others = c.under;
        all.push_back(c.item);
        all.insert(all.end(), c.over.begin(), c.over.end());
        others.insert(others.end(), c.over.begin(), c.over.end());
        hr::UiGeometry with, without;
        hr::BuildUi(all, fit, fonts, with);
        hr::BuildUi(others, fit, fonts, without);
        EXPECT_EQ(with.vertices.size() > without.vertices.size(), c.drawn) << c.what;
        int vertices = 0;  // the batches still add up to the vertices left
        for (const hr::UiBatch& b : with.batches) vertices += b.count;
        EXPECT_EQ(vertices, static_cast<int>(with.vertices.size())) << c.what;
    }
}

TEST(Mipmaps, EachLevelHalvesAndAveragesIncludingOddEdges) {
    struct Case {
        int w, h, outW, outH;
    };
    for (const Case c : {Case{4, 4, 2, 2}, Case{5, 3, 2, 1}, Case{1, 7, 1, 3}, Case{1, 1, 1, 1}}) {
        std::vector<std::uint8_t> in(static_cast<std::size_t>(c.w) * c.h * 4);
        for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<std::uint8_t>(i * 37 % 251);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> out = hr::HalveRgba(in.data(), c.w, c.h, &w, &h);
        ASSERT_EQ(w, c.outW);
        ASSERT_EQ(h, c.outH);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(w) * h * 4);
        // Texel (0,0) of the next level: the rounded mean of the 2x2 block (clamped at a 1-wide edge).
        auto at = [&](int x, int y, int ch) { return in[(std::min(y, c.h - 1) * c.w + std::min(x, c.w - 1)) * 4 + ch]; };
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_EQ(out[ch], (at(0, 0, ch) + at(1, 0, ch) + at(0, 1, ch) + at(1, 1, ch) + 2) / 4) << c.w << "x" << c.h;
    }
}

TEST_F(Ui, TextDrawsInsideItsRectWithOutline) {
    const glm::vec4 rect{120, 400, 300, 100};
    frame.ui.push_back({.kind = hr::UIItem::Kind::Text, .rect = rect, .color = {1, 1, 1, 1}, .text = "PLAY",
                        .fontSize = 64, .outline = true});
    const Image image = Render();
    const glm::ivec4 inside{120, 400, 300, 100};
    const int white = image.Count([](glm::ivec4 c) { return c.r > 240 && c.g > 240 && c.b > 240; }, inside);
    const int dark = image.Count([](glm::ivec4 c) { return render_test::Luminance(c) < 80; }, inside);
    // Counted over the whole image; the same count limited to the rect must be equal, which shows
    // that no ink spilled outside.
    const int changed = image.Count([](glm::ivec4 c) { return !IsSky(c); });
    EXPECT_GT(white, 1500);
    EXPECT_GT(dark, 500) << "outline";
    EXPECT_EQ(image.Count([](glm::ivec4 c) { return !IsSky(c); }, inside), changed) << "nothing outside the rect";

    // Centred: the ink is balanced around the rect centre.
    const auto ink = image.Centroid([](glm::ivec4 c) { return !IsSky(c); });
    ASSERT_TRUE(ink);
    EXPECT_NEAR(ink->x, 270.0f, 8.0f);
    EXPECT_NEAR(ink->y, 450.0f, 8.0f);
}

TEST_F(Ui, TextAlignmentMovesTheInk) {
    // Replaces the whole item list on each call, so the centroid belongs to one label. The rect
    // spans x 20 to 520 and y 100 to 500, which puts its centre at (270, 300).
    auto inkFor = [&](hr::HAlign h, hr::VAlign v) {
        frame.ui = {{.kind = hr::UIItem::Kind::Text, .rect = {20, 100, 500, 400}, .color = {1, 1, 1, 1}, .text = "128",
                     .fontSize = 48, .halign = h, .valign = v}};
        return *Render().Centroid([](glm::ivec4 c) { return !IsSky(c); });
    };
    const glm::vec2 leftTop = inkFor(hr::HAlign::Left, hr::VAlign::Top);
    const glm::vec2 centre = inkFor(hr::HAlign::Center, hr::VAlign::Middle);
    const glm::vec2 rightBottom = inkFor(hr::HAlign::Right, hr::VAlign::Bottom);
    EXPECT_LT(leftTop.x, 120.0f);
    EXPECT_LT(leftTop.y, 160.0f);
    EXPECT_NEAR(centre.x, 270.0f, 6.0f);
    EXPECT_NEAR(centre.y, 300.0f, 6.0f);
    EXPECT_GT(rightBottom.x, 420.0f);
    EXPECT_GT(rightBottom.y, 440.0f);
}

TEST_F(Ui, MeasureTextGrowsWithLengthAndHandlesUtf8) {
    const float one = renderer.MeasureText("A", 32), four = renderer.MeasureText("AAAA", 32);
    EXPECT_GT(one, 5.0f);
    EXPECT_NEAR(four, 4 * one, 4.0f);
    // Doubling the font size should about double the width; 1.8 leaves some slack.
    EXPECT_GT(renderer.MeasureText("AAAA", 64), 1.8f * four);
    EXPECT_EQ(renderer.MeasureText("", 32), 0.0f);
    EXPECT_NEAR(renderer.MeasureText("AAAA\nA", 32), four, 0.01f);  // widest line
    // Each accented letter is two bytes in UTF-8. The hex escape ends at the t because t is not a
    // hex digit.
    EXPECT_GT(renderer.MeasureText("\xC3\xA9t\xC3\xA9", 32), renderer.MeasureText("t", 32));  // "été"
    EXPECT_GT(renderer.MeasureText("\xFF\xFE", 32), 0.0f);  // malformed bytes still measure (replacement glyphs)

    // Accented Latin-1 letters draw their own glyphs.
    auto ink = [&](const char* text) {
        frame.ui = {{.kind = hr::UIItem::Kind::Text, .rect = {0, 0, 540, 200}, .text = text, .fontSize = 80}};
        return Render().rgba;
    };
    // Whole images are compared, so a renderer that dropped the accent would give equal pixels and
    // fail.
    EXPECT_NE(ink("\xC3\xA9"), ink("e"));
    EXPECT_NE(ink("\xC3\x9C"), ink("U"));
}

TEST(UiLetterbox, LandscapeFramebufferCentresTheCanvas) {
    hr::Renderer renderer;
    ASSERT_TRUE(render_test::InitHeadless(renderer, 1080, 960));
    ASSERT_EQ(renderer.FramebufferSize(), glm::ivec2(1080, 960));
    // The scale is the smaller of 1080/540 and 960/960, so 1, and the 540 left over splits into
    // bars of 270 on each side. Window x 270 is therefore canvas 0, and 810 is canvas 540.
    const glm::vec2 c = renderer.WindowToCanvas({270, 0});
    EXPECT_NEAR(c.x, 0.0f, 1e-3f);
    EXPECT_NEAR(renderer.WindowToCanvas({810, 960}).x, 540.0f, 1e-3f);

    hr::FrameDesc frame;
    frame.ui.push_back({.kind = hr::UIItem::Kind::Rect, .rect = {0, 0, 540, 960}, .color = {1, 0, 0, 1}});
    // Canvas x -270 lands on framebuffer x 0, at the far left of the left bar.
    frame.ui.push_back({.kind = hr::UIItem::Kind::Rect, .rect = {-270, 0, 10, 10}, .color = {0, 1, 0, 1}});
    const Image image = render_test::Render(renderer, frame);
    EXPECT_TRUE(render_test::Near(image.At(100, 480), render_test::ToBytes(frame.camera.background), 1));  // bar: 3D
    EXPECT_EQ(image.At(300, 480), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(image.At(5, 5), glm::ivec4(0, 255, 0, 255));  // UI can still reach into the bars
}

}  // namespace
