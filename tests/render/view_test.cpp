// Camera and canvas math: the host's Euler convention, left-handed projection (x right, y up, z into the
// screen), and the letterboxed canvas fit used for UI hit tests.
#include <gtest/gtest.h>

#include "host/render/view.hpp"
#include "render_fixture.hpp"

namespace hr = host::render;

namespace {

void ExpectVec(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(View, EulerConventionAndLookRotation) {
    ExpectVec(hr::RotationFromEuler(90, 0) * glm::vec3(0, 0, 1), {1, 0, 0});   // positive yaw: +z toward +x
    ExpectVec(hr::RotationFromEuler(0, 90) * glm::vec3(0, 0, 1), {0, -1, 0});  // positive pitch tips down
    ExpectVec(hr::RotationFromEuler(0, 0, 90) * glm::vec3(0, 1, 0), {-1, 0, 0});
    const glm::quat look = hr::LookRotation({1, -1, 1});
    ExpectVec(look * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(1, -1, 1)));
    EXPECT_GT((look * glm::vec3(0, 1, 0)).y, 0.0f);
    ExpectVec(hr::LookRotation({0, -1, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});  // straight down still works
}

TEST(View, ProjectionIsLeftHandedScreenSpace) {
    const hr::CameraDesc camera{};  // at the origin looking +z
    const glm::ivec2 size{540, 960};
    const glm::vec2 centre = render_test::Project(camera, {0, 0, 10}, size);
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    EXPECT_LT(render_test::Project(camera, {-3, 0, 10}, size).x, 270.0f);
    EXPECT_GT(render_test::Project(camera, {3, 0, 10}, size).x, 270.0f);
    EXPECT_LT(render_test::Project(camera, {0, 3, 10}, size).y, 480.0f);
    // Depth grows into the screen within the NO (-1..1) range.
    const glm::mat4 vp = hr::ProjectionMatrix(camera, 0.5625f) * hr::ViewMatrix(camera);
    const glm::vec4 nearPoint = vp * glm::vec4(0, 0, 1, 1), farPoint = vp * glm::vec4(0, 0, 100, 1);
    EXPECT_LT(nearPoint.z / nearPoint.w, farPoint.z / farPoint.w);
    EXPECT_NEAR((vp * glm::vec4(0, 0, camera.nearZ, 1)).z / (vp * glm::vec4(0, 0, camera.nearZ, 1)).w, -1.0f, 1e-4f);
}

TEST(View, CanvasFitLetterboxes) {
    struct Row {
        glm::vec2 framebuffer;
        float scale;
        glm::vec2 offset;
    };
    for (const Row& row : {Row{{540, 960}, 1.0f, {0, 0}}, Row{{1080, 1920}, 2.0f, {0, 0}},
                           Row{{1920, 1080}, 1.125f, {656.25f, 0}}, Row{{540, 1200}, 1.0f, {0, 120}}}) {
        const hr::CanvasFit fit = hr::CanvasFit::For(row.framebuffer);
        EXPECT_FLOAT_EQ(fit.scale, row.scale);
        EXPECT_FLOAT_EQ(fit.offset.x, row.offset.x);
        EXPECT_FLOAT_EQ(fit.offset.y, row.offset.y);
        const glm::vec2 corner = fit.ToCanvas(row.framebuffer - row.offset);
        EXPECT_NEAR(corner.x, 540.0f, 1e-3f);
        EXPECT_NEAR(corner.y, 960.0f, 1e-3f);
        EXPECT_EQ(fit.ToCanvas(fit.ToFramebuffer({123, 456})), glm::vec2(123, 456));
    }
}

}  // namespace
