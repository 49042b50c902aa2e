// Camera and canvas math (see view.hpp).
#include "host/render/view.hpp"

#include <algorithm>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace host::render {

// Builds the camera's left-handed matrices and rotations from its pose, and fits the fixed-size UI
// canvas into a framebuffer, bounding degenerate lens and size values before they are used.
glm::vec3 CameraForward(const CameraDesc& camera) { return camera.rotation * glm::vec3(0.0f, 0.0f, 1.0f); }

glm::mat4 ViewMatrix(const CameraDesc& camera) {
    const glm::vec3 forward = CameraForward(camera);
    const glm::vec3 up = camera.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::lookAtLH(camera.position, camera.position + forward, up);
}

glm::mat4 ProjectionMatrix(const CameraDesc& camera, float aspect) {
    const float nearZ = std::max(camera.nearZ, 1e-4f);
    // Keeps the depth range from collapsing: near 5 with far 3 becomes 5 to 10.
    const float farZ = std::max(camera.farZ, nearZ * 2.0f);
    const float fov = std::clamp(camera.fovYDegrees, 1.0f, 170.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-4f), nearZ, farZ);
}

glm::quat RotationFromEuler(float yawDegrees, float pitchDegrees, float rollDegrees) {
    return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(rollDegrees), glm::vec3(0, 0, 1));
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    if (glm::length(forward) < 1e-9f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    forward = glm::normalize(forward);
    // An `up` parallel to `forward` leaves no sideways axis, so world y replaces it, or z when
    // `forward` is itself close to y.
    if (glm::length(glm::cross(up, forward)) < 1e-6f) up = std::abs(forward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    return glm::quatLookAtLH(forward, up);
}

CanvasFit CanvasFit::For(glm::vec2 framebufferSize) {
    CanvasFit fit;
    fit.framebuffer = glm::max(framebufferSize, glm::vec2(1.0f));
    // The tighter side decides: 1080 x 1080 gives min(2, 1.125) = 1.125, a canvas 607.5 wide and
    // an x offset of 236.25.
    fit.scale = std::min(fit.framebuffer.x / kCanvasSize.x, fit.framebuffer.y / kCanvasSize.y);
    fit.offset = (fit.framebuffer - kCanvasSize * fit.scale) * 0.5f;
    return fit;
}

}  // namespace host::render
