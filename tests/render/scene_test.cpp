// 3D pass on real pixels: clear colour, lighting (top lighter than side), left/right/up on screen, culling of
// back faces, fog, emissive/unlit, transparency order, particles, and instancing matching single draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <glm/ext/matrix_transform.hpp>

#include "host/render/view.hpp"
#include "render_fixture.hpp"

namespace hr = host::render;
using render_test::Image;

namespace {

glm::mat4 At(glm::vec3 p, glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), p), scale);
}

class Scene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::InitHeadless(renderer, 540, 960, Msaa()));
        box = renderer.Upload(hr::Box());
        ASSERT_TRUE(box);
        frame.camera.background = {0.55f, 0.78f, 0.95f, 1.0f};
    }
    virtual int Msaa() const { return 4; }
    glm::ivec4 Background() const { return render_test::ToBytes(frame.camera.background); }
    Image Render() { return render_test::Render(renderer, frame); }
    glm::vec2 Project(glm::vec3 p) const { return render_test::Project(frame.camera, p, {540, 960}); }

    hr::Renderer renderer;
    hr::MeshHandle box;
    hr::FrameDesc frame;
};

TEST_F(Scene, ClearsToBackgroundAndLightsTopFaceMoreThanSide) {
    frame.camera.position = {0, 2.2f, 0};
    frame.camera.rotation = hr::LookRotation(glm::vec3(0, 0, 5) - frame.camera.position);
    frame.items.push_back({box, {.color = {0.9f, 0.2f, 0.2f, 1}}, At({0, 0, 5})});
    const Image image = Render();
    ASSERT_EQ(image.size, glm::ivec2(540, 960));
    EXPECT_EQ(image.At(2, 2), glm::ivec4(Background().r, Background().g, Background().b, 255));
    EXPECT_EQ(image.At(537, 957), image.At(2, 2));

    const glm::ivec4 top = image.At(Project({0, 0.5f, 5}));
    const glm::ivec4 side = image.At(Project({0, -0.2f, 4.5f}));
    for (const glm::ivec4& c : {top, side}) {
        EXPECT_GT(c.r, c.g + 40) << "reddish";
        EXPECT_GT(c.r, c.b + 40) << "reddish";
    }
    EXPECT_GT(render_test::Luminance(top), render_test::Luminance(side) + 10);
    EXPECT_EQ(renderer.LastStats().meshDrawCalls, 1);
}

TEST_F(Scene, MarkersLandLeftRightAndTop) {
    // Camera at the origin looking along +z: world -x is screen left, +y is up. (At 20 m the portrait view is
    // about 8 m wide, so x = +-3 is in view.)
    const hr::MeshHandle marker = renderer.Upload(hr::Sphere({.radius = 0.6f}));
    frame.items.push_back({marker, {.color = {1, 0, 0, 1}, .unlit = true}, At({-3, 0, 20})});
    frame.items.push_back({marker, {.color = {0, 1, 0, 1}, .unlit = true}, At({3, 0, 20})});
    frame.items.push_back({marker, {.color = {0, 0, 1, 1}, .unlit = true}, At({0, 3, 20})});
    const Image image = Render();
    const auto red = image.Centroid([](glm::ivec4 c) { return c.r > 200 && c.g < 60 && c.b < 60; });
    const auto green = image.Centroid([](glm::ivec4 c) { return c.g > 200 && c.r < 60 && c.b < 60; });
    const auto blue = image.Centroid([](glm::ivec4 c) { return c.b > 200 && c.r < 60 && c.g < 60; });
    ASSERT_TRUE(red && green && blue);
    EXPECT_LT(red->x, 270.0f - 50.0f);
    EXPECT_GT(green->x, 270.0f + 50.0f);
    EXPECT_LT(blue->y, 480.0f - 50.0f);
    EXPECT_NEAR(blue->x, 270.0f, 3.0f);
    EXPECT_NEAR(red->y, 480.0f, 3.0f);

    // A positive yaw of 90 degrees looks along +x: a marker there is centred.
    frame.items = {{marker, {.color = {1, 0, 0, 1}, .unlit = true}, At({10, 0, 0})}};
    frame.camera.rotation = hr::RotationFromEuler(90, 0);
    const auto centred = Render().Centroid([](glm::ivec4 c) { return c.r > 200 && c.g < 60; });
    ASSERT_TRUE(centred);
    EXPECT_NEAR(centred->x, 270.0f, 3.0f);
    EXPECT_NEAR(centred->y, 480.0f, 3.0f);
}

TEST_F(Scene, BackFacesAreCulled) {
    // A plane (front face up) turned to face the camera draws; turned away it is culled.
    const hr::MeshHandle plane = renderer.Upload(hr::Plane({.size = {2, 2}}));
    const glm::mat4 towardCamera = glm::rotate(At({0, 0, 6}), glm::radians(-90.0f), glm::vec3(1, 0, 0));
    const glm::mat4 awayFromCamera = glm::rotate(At({0, 0, 6}), glm::radians(90.0f), glm::vec3(1, 0, 0));
    frame.items = {{plane, {.color = {1, 0, 0, 1}, .unlit = true}, towardCamera}};
    EXPECT_EQ(Render().At(270, 480), glm::ivec4(255, 0, 0, 255));
    frame.items = {{plane, {.color = {1, 0, 0, 1}, .unlit = true}, awayFromCamera}};
    EXPECT_EQ(Render().At(270, 480), glm::ivec4(Background().r, Background().g, Background().b, 255));

    // Lit from the left, a box turned 45 degrees shows a bright left face and a dark right face.
    frame.light.direction = {1, 0, 0};
    frame.light.rim = 0.0f;
    frame.items = {{box, {.color = {1, 1, 1, 1}}, glm::rotate(At({0, 0, 5}), glm::radians(45.0f), glm::vec3(0, 1, 0))}};
    const Image image = Render();
    const glm::ivec4 left = image.At(Project({-0.35f, 0, 4.65f})), right = image.At(Project({0.35f, 0, 4.65f}));
    EXPECT_GT(render_test::Luminance(left), render_test::Luminance(right) + 60);
}

TEST_F(Scene, FogFadesFarBoxesIntoTheSkyBehindThem) {
    const glm::vec2 farPixel = Project({0, 0, 140}), nearPixel = Project({-0.5f, 0, 5.5f});
    frame.fog = {.enabled = true, .start = 10, .end = 100};
    const glm::ivec4 sky = Render().At(farPixel);  // nothing there yet: the sky itself

    frame.items.push_back({box, {.color = {0.2f, 0.6f, 0.3f, 1}}, At({0, 0, 150}, glm::vec3(20.0f))});
    frame.items.push_back({box, {.color = {0.2f, 0.6f, 0.3f, 1}}, At({-0.5f, 0, 6})});
    frame.fog.enabled = false;
    const Image clear = Render();
    EXPECT_FALSE(render_test::Near(clear.At(farPixel), sky, 20));
    EXPECT_FALSE(render_test::Near(clear.At(nearPixel), Background(), 20)) << "the near box is in view";

    frame.fog = {.enabled = true, .start = 10, .end = 100};
    const Image foggy = Render();
    EXPECT_TRUE(render_test::Near(foggy.At(farPixel), sky, 2)) << foggy.At(farPixel).g;
    EXPECT_EQ(foggy.At(nearPixel), clear.At(nearPixel));  // closer than the fog start: untouched

    frame.fog = {.enabled = true, .start = 100, .end = 200};  // halfway: in between
    const glm::ivec4 half = Render().At(farPixel);
    EXPECT_GT(half.b, clear.At(farPixel).b + 20);
    EXPECT_LT(half.b, sky.b - 20);
}

TEST_F(Scene, AFoggedSceneStandsInASkyGradientFromItsBackground) {
    // Looking down the way the run's camera does: the sky is lighter toward the horizon (top of the screen)
    // and deeper below, and it follows the camera's background colour.
    frame.camera.rotation = hr::RotationFromEuler(0, 32);
    frame.fog = {.enabled = true, .start = 60, .end = 160};
    const Image blue = Render();
    const glm::ivec4 top = blue.At(270, 20), bottom = blue.At(270, 940);
    EXPECT_GT(render_test::Luminance(top), render_test::Luminance(bottom) + 40);
    EXPECT_GT(top.b, top.r);
    EXPECT_GT(bottom.b, bottom.r) << "the gradient keeps the background's hue";

    frame.camera.background = {0.35f, 0.29f, 0.31f, 1};
    const glm::ivec4 dark = Render().At(270, 480);
    EXPECT_LT(render_test::Luminance(dark), render_test::Luminance(blue.At(270, 480)) - 60);

    frame.fog.enabled = false;  // no fog: the plain background, as before
    const Image plain = Render();
    EXPECT_EQ(plain.At(270, 20), plain.At(270, 940));
}

TEST_F(Scene, TheSkyFillsOnlyWhatTheMeshesLeaveAndShowsThroughGlass) {
    // The sky is drawn after the opaque meshes: it must neither cover them nor the glass drawn after it.
    frame.fog = {.enabled = true, .start = 60, .end = 160};
    const Image sky = Render();
    frame.items = {{box, {.color = {1, 0, 0, 1}, .unlit = true}, At({-1, 0, 5})},
                   {box, {.color = {0, 0, 1, 0.5f}, .unlit = true, .transparent = true}, At({1, 0, 5})}};
    const Image drawn = Render();
    const glm::vec2 solid = Project({-1, 0, 5}), glass = Project({1, 0, 5});
    EXPECT_TRUE(render_test::Near(drawn.At(int(solid.x), int(solid.y)), {255, 0, 0, 255}, 1));
    const glm::ivec4 behind = sky.At(int(glass.x), int(glass.y)), through = drawn.At(int(glass.x), int(glass.y));
    EXPECT_TRUE(render_test::Near(through, {behind.r / 2, behind.g / 2, (behind.b + 255) / 2, 255}, 2))
        << through.r << " " << through.g << " " << through.b;
    EXPECT_EQ(drawn.At(270, 20), sky.At(270, 20)) << "the sky itself, where nothing is";
}

TEST_F(Scene, UnlitIsPlainColourAndEmissiveGlowsOnTheShadowSide) {
    frame.light.direction = {1, 0, 0};  // lights only faces turned to -x; the camera sees the -z face unlit
    frame.light.rim = 0.0f;
    frame.items = {{box, {.color = {0.2f, 0.4f, 0.6f, 1}, .unlit = true}, At({0, 0, 5})}};
    EXPECT_TRUE(render_test::Near(Render().At(270, 480), render_test::ToBytes({0.2f, 0.4f, 0.6f, 1}), 1));

    frame.items = {{box, {.color = {0.8f, 0.5f, 0.1f, 1}}, At({0, 0, 5})}};
    const glm::ivec4 lit = Render().At(270, 480);
    frame.items[0].material.emissive = true;
    const glm::ivec4 glow = Render().At(270, 480);
    EXPECT_GT(render_test::Luminance(glow), 1.5f * render_test::Luminance(lit));
    EXPECT_GT(glow.r, glow.b + 60);  // still its own colour
}

TEST_F(Scene, TransparentItemsBlendBackToFrontWhateverTheOrder) {
    const hr::Material red{.color = {1, 0, 0, 0.5f}, .unlit = true, .transparent = true};
    const hr::Material blue{.color = {0, 0, 1, 0.5f}, .unlit = true, .transparent = true};
    frame.items = {{box, red, At({0, 0, 4})}, {box, blue, At({0, 0, 8}, glm::vec3(3.0f))}};
    const Image nearFirst = Render();
    std::swap(frame.items[0], frame.items[1]);
    const Image farFirst = Render();
    EXPECT_EQ(nearFirst.rgba, farFirst.rgba);
    // Red over blue over sky: more red than blue in the middle, and the sky shows through.
    const glm::ivec4 c = farFirst.At(270, 480);
    EXPECT_GT(c.r, c.b);
    EXPECT_GT(c.b, 40);
    EXPECT_GT(c.g, 20);
}

TEST_F(Scene, ParticlesDrawAsSoftRoundSprites) {
    frame.particles.push_back({.position = {0, 0, 5}, .size = 1.0f, .color = {1, 0.3f, 0.1f, 1}});
    frame.particles.push_back({.position = {0, 0, -5}, .size = 1.0f, .color = {0, 1, 0, 1}});  // behind the camera
    const Image image = Render();
    const glm::ivec4 centre = image.At(270, 480);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.b, 150);
    // The sprite's corner is outside its circle.
    const glm::vec2 corner = Project({0.48f, 0.48f, 5});
    EXPECT_TRUE(render_test::Near(image.At(corner), Background(), 2));
    EXPECT_EQ(renderer.LastStats().particleDrawCalls, 1);
    EXPECT_EQ(image.Count([](glm::ivec4 c) { return c.g > 200 && c.r < 100; }), 0);
}

TEST_F(Scene, InstancedBoxesMatchSingleDraws) {
    for (int i = 0; i < 100; ++i) {
        const glm::vec3 p{(i % 10 - 4.5f) * 1.1f, (i / 10 - 4.5f) * 1.1f, 25.0f + (i % 3)};
        frame.items.push_back({box, {.color = {0.3f + 0.007f * i, 0.5f, 0.8f - 0.005f * i, 1}},
                               At(p, glm::vec3(0.8f, 0.6f + 0.003f * i, 0.8f))});
    }
    const Image instanced = Render();
    EXPECT_EQ(renderer.LastStats().meshDrawCalls, 1);
    EXPECT_EQ(renderer.LastStats().items, 100);

    const hr::MeshData data = hr::Box();
    for (hr::DrawItem& item : frame.items) item.mesh = renderer.Upload(data);  // each its own mesh
    const Image single = Render();
    EXPECT_EQ(renderer.LastStats().meshDrawCalls, 100);
    EXPECT_EQ(instanced.rgba, single.rgba);
    EXPECT_GT(instanced.Count([&](glm::ivec4 c) { return !render_test::Near(c, Background(), 0); }), 10000);
}

TEST_F(Scene, UnknownAndReleasedMeshesAreSkipped) {
    const hr::MeshHandle gone = renderer.Upload(hr::Box());
    renderer.Release(gone);
    frame.items = {{gone, {}, At({0, 0, 5})}, {hr::MeshHandle{999}, {}, At({0, 0, 5})}};
    const Image image = Render();
    EXPECT_EQ(renderer.LastStats().skippedItems, 2);
    EXPECT_EQ(renderer.LastStats().meshDrawCalls, 0);
    EXPECT_TRUE(render_test::Near(image.At(270, 480), Background(), 0));
    EXPECT_FALSE(renderer.Upload({}));  // empty
    hr::MeshData broken = hr::Box();
    broken.indices.push_back(1000);
    EXPECT_FALSE(renderer.Upload(broken));
}

}  // namespace

namespace {

TEST_F(Scene, CullsWhatCannotShowButKeepsWhatOverlapsTheView) {
    frame.fog = {.enabled = true, .start = 10, .end = 50};
    frame.items = {
        {box, {.color = {1, 0, 0, 1}}, At({0, 0, -5})},                        // behind the camera
        {box, {.color = {1, 0, 0, 1}}, At({0, 0, 80})},                        // beyond the fog's end
        {box, {.color = {1, 0, 0, 1}, .unlit = true}, At({3.2f, 0, 6}, glm::vec3(4.0f))},  // centre off screen, edge in view
    };
    const Image image = Render();
    EXPECT_EQ(renderer.LastStats().culledItems, 2);
    EXPECT_EQ(renderer.LastStats().meshDrawCalls, 1);
    EXPECT_EQ(image.At(535, 480), glm::ivec4(255, 0, 0, 255));

    frame.fog.enabled = false;  // without fog the far box shows again
    const Image clear = Render();
    EXPECT_EQ(renderer.LastStats().culledItems, 1);
    EXPECT_FALSE(render_test::Near(clear.At(Project({0, 0, 79.5f})), Background(), 10));
}

// Fog culling goes by the nearest point of each item's box, not its bounding sphere: a long plank lying across
// the view beyond the fog's end goes, though its sphere reaches into the fog; one reaching from beyond the end
// to well inside it stays, turned or not.
// A rolling grid of `cells` x `cells` squares over the unit square (y up), each square its own two faces.
hr::MeshData Hills(int cells) {
    hr::MeshData m;
    auto height = [](float x, float z) { return 0.04f * std::sin(x * 9.0f) * std::cos(z * 7.0f); };
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            const float x0 = -0.5f + static_cast<float>(i) / cells, x1 = x0 + 1.0f / cells;
            const float z0 = -0.5f + static_cast<float>(j) / cells, z1 = z0 + 1.0f / cells;
            for (glm::vec2 p : {glm::vec2(x0, z0), glm::vec2(x0, z1), glm::vec2(x1, z1), glm::vec2(x0, z0),
                                glm::vec2(x1, z1), glm::vec2(x1, z0)}) {
                m.indices.push_back(static_cast<std::uint32_t>(m.vertices.size()));
                m.vertices.push_back({{p.x, height(p.x, p.y), p.y}, {0, 1, 0}, {0.5f, 0.8f, 0.4f, 1}});
            }
        }
    }
    return m;
}

// A far layer reaching past the fog's end draws without its triangles wholly beyond the end, and looks the same:
// they showed the sky's colour, over what lay behind them and was as fogged. The same layer from a mesh too
// small to be cut, scaled up to the same size, is the reference; a mountain stands behind part of it.
TEST_F(Scene, TrianglesWhollyPastTheFogsEndAreLeftOutAndNothingShows) {
    frame.camera.position = {0, 12, 0};
    frame.camera.rotation = hr::RotationFromEuler(0, 12);
    frame.fog = {.enabled = true, .start = 40, .end = 160};
    const hr::MeshData unit = Hills(24);
    hr::MeshData big = unit;
    for (hr::Vertex& v : big.vertices) v.position *= 400.0f;
    const hr::MeshHandle cut = renderer.Upload(big), whole = renderer.Upload(unit);
    const hr::MeshHandle peak = renderer.Upload(hr::Cone({.radius = 0.5f, .height = 1.0f, .color = {0.8f, 0.8f, 0.9f, 1}}));
    ASSERT_TRUE(cut && whole && peak);
    const hr::DrawItem mountain{peak, {}, At({-40, -20, 150}, glm::vec3(90, 60, 90))};
    frame.fog.enabled = false;
    frame.items = {{cut, {}, At({0, -20, 180})}};
    const Image plainBefore = Render();
    frame.fog.enabled = true;

    frame.items = {{whole, {}, At({0, -20, 180}, glm::vec3(400, 400, 400))}, mountain};
    const Image reference = Render();
    const int allTriangles = renderer.LastStats().meshTriangles;
    frame.items = {{cut, {}, At({0, -20, 180})}, mountain};
    const Image drawn = Render();
    EXPECT_LT(renderer.LastStats().meshTriangles, allTriangles * 3 / 4) << "a good part of the layer is past the end";
    EXPECT_GT(renderer.LastStats().meshTriangles, 0);
    EXPECT_EQ(renderer.LastStats().culledItems, 0);

    int differ = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 540; ++x) {
            ASSERT_TRUE(render_test::Near(drawn.At(x, y), reference.At(x, y), 8)) << x << "," << y;
            differ += drawn.At(x, y) != reference.At(x, y);
        }
    }
    EXPECT_LT(differ, 540 * 960 / 4);

    // Without fog the same mesh draws whole again, from its own indices, as it did before it was cut.
    frame.fog.enabled = false;
    frame.items = {{cut, {}, At({0, -20, 180})}};
    EXPECT_TRUE(Render().rgba == plainBefore.rgba);
    EXPECT_EQ(renderer.LastStats().meshTriangles, 24 * 24 * 2);
    frame.fog.enabled = true;

    // Wholly past the end, the layer goes as a whole, as one item.
    frame.items = {{cut, {}, At({0, -20, 800})}};
    Render();
    EXPECT_EQ(renderer.LastStats().culledItems, 1);
    EXPECT_EQ(renderer.LastStats().meshTriangles, 0);
}

// Drawn as software GL draws the game, one sample a pixel: with several, llvmpipe leaves a rare sample
// between two triangles that share an edge, where the sky (or, left out, the clear colour) shows.
class SingleSampleScene : public Scene {
protected:
    int Msaa() const override { return 0; }
};

// The sky is left out of the rows that see only a vouched-for ground, and the picture stays the same: looking
// down the ground, turned to see past its edge, rolled, from below its top, and straight down onto it.
TEST_F(SingleSampleScene, RowsThatSeeOnlyGroundGoWithoutTheSkyAndTheSameShows) {
    frame.fog = {.enabled = true, .start = 40, .end = 160};
    hr::MeshData big = Hills(24);
    for (hr::Vertex& v : big.vertices) v.position *= 400.0f;  // 400 across, heights within 16 of 0
    const hr::MeshHandle ground = renderer.Upload(big);
    ASSERT_TRUE(ground);
    frame.items = {{ground, {}, At({0, -20, 120})}};
    const hr::GroundCover cover{At({0, -36, 120}), {-200, -200, 200, 200}, 32};
    struct Pose {
        const char* what;
        glm::vec3 eye;
        glm::quat rotation;
        bool fewer;  // rows than the screen's
    };
    for (const Pose& p : {Pose{"down the ground", {0, 12, 0}, hr::RotationFromEuler(0, 20), true},
                          Pose{"past its edge", {120, 12, 60}, hr::RotationFromEuler(70, 15), true},
                          Pose{"rolled", {0, 12, 0}, hr::RotationFromEuler(0, 20, 25), true},
                          Pose{"from below its top", {0, -8, 0}, hr::RotationFromEuler(0, 20), false},
                          Pose{"straight down", {0, 30, 120}, hr::RotationFromEuler(0, 89), true}}) {
        frame.camera.position = p.eye;
        frame.camera.rotation = p.rotation;
        frame.grounds.clear();
        const Image whole = Render();
        EXPECT_EQ(renderer.LastStats().skyRows, 960) << p.what;
        frame.grounds = {cover};
        const Image banded = Render();
        const int rows = renderer.LastStats().skyRows;
        EXPECT_EQ(rows < 960, p.fewer) << p.what << ": " << rows << " rows";
        int differ = 0;
        for (std::size_t i = 0; i < whole.rgba.size(); i += 4)
            differ += std::memcmp(&whole.rgba[i], &banded.rgba[i], 4) != 0;
        EXPECT_EQ(differ, 0) << p.what << ": " << rows << " rows";
    }
}

TEST_F(Scene, FogCullingUsesTheNearestPointOfTheBox) {
    frame.fog = {.enabled = true, .start = 10, .end = 50};
    const glm::mat4 turned = glm::rotate(At({0, -3, 80}), glm::radians(90.0f), glm::vec3(0, 1, 0));
    struct Case {
        const char* what;
        glm::mat4 model;
        int culled;
    };
    for (const Case& c : {Case{"across, beyond the end", At({0, 0, 60}, {300, 1, 1}), 1},
                          Case{"along, from inside to beyond", At({0, -3, 80}, {1, 1, 80}), 0},
                          Case{"turned to lie along", glm::scale(turned, glm::vec3(80, 1, 1)), 0},
                          Case{"turned, beyond the end", glm::scale(glm::rotate(At({0, 0, 60}), 0.3f, glm::vec3(0, 1, 0)),
                                                                    glm::vec3(1, 300, 1)), 1}}) {
        frame.items = {{box, {.color = {1, 0, 0, 1}, .unlit = true}, c.model}};
        const Image image = Render();
        EXPECT_EQ(renderer.LastStats().culledItems, c.culled) << c.what;
        if (c.culled == 0) {
            EXPECT_FALSE(render_test::Near(image.At(Project({0, -3, 45})), Background(), 10)) << c.what;
        }
    }
}

}  // namespace
