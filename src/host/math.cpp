// Rotation conventions of the host: Euler order z, x, y; yaw clockwise from above; angles read back in 0..360.
#include "host/math.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace host {

Quat Lerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
    float len = glm::length(r);
    if (len < 1e-12f) return a;
    return r / len;
}

Quat Euler(float x, float y, float z) {
    Quat qy = glm::angleAxis(glm::radians(y), Vec3(0, 1, 0));
    Quat qx = glm::angleAxis(glm::radians(x), Vec3(1, 0, 0));
    Quat qz = glm::angleAxis(glm::radians(z), Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

float WrapDegrees(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 EulerAngles(const Quat& qIn) {
    // R = Ry * Rx * Rz. With m = mat3(q) (column-major, m[col][row]):
    // row1,col2 = -sin(x); row0,col2 = sin(y)cos(x); row2,col2 = cos(y)cos(x);
    // row1,col0 = cos(x)sin(z); row1,col1 = cos(x)cos(z).
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    float sx = -m[2][1];
    sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999995f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the remaining turn into yaw.
        z = 0;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return Vec3(WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z)));
}

}  // namespace host
