// Camera matrices for the left-handed world and the letterboxed fit of the portrait UI canvas into the
// framebuffer. Pure math, no GL: the renderer, picking and UI hit tests share it.
#pragma once
#include <glm/glm.hpp>

#include "host/render/frame.hpp"

namespace host::render {

inline constexpr glm::vec2 kCanvasSize{540.0f, 960.0f};

glm::mat4 ViewMatrix(const CameraDesc& camera);                      // lookAtLH along the camera's local +z
glm::mat4 ProjectionMatrix(const CameraDesc& camera, float aspect);  // perspectiveLH_NO
glm::vec3 CameraForward(const CameraDesc& camera);

// Rotation from the host's Euler angles in degrees: angleAxis(yaw, Y) * angleAxis(pitch, X) * angleAxis(roll, Z).
// A positive yaw turns +z toward +x; a positive pitch tips +z down.
glm::quat RotationFromEuler(float yawDegrees, float pitchDegrees, float rollDegrees = 0.0f);
// Rotation whose local +z looks along `forward` with local +y as close to `up` as possible.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f});

// Where the canvas lands in a framebuffer: uniformly scaled, centred, letterboxed on the long side.
struct CanvasFit {
    float scale = 1.0f;           // framebuffer pixels per logical pixel
    glm::vec2 offset{0.0f};       // framebuffer pixel of canvas (0, 0), top-left origin
    glm::vec2 framebuffer{kCanvasSize};

    static CanvasFit For(glm::vec2 framebufferSize);
    glm::vec2 ToCanvas(glm::vec2 framebufferPixel) const { return (framebufferPixel - offset) / scale; }
    glm::vec2 ToFramebuffer(glm::vec2 canvasPoint) const { return offset + canvasPoint * scale; }
};

}  // namespace host::render
