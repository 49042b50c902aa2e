// Math types and helpers shared by the host and the game: vectors, rotations in the host's Euler convention,
// colours, interpolation and the approximate equality the game's fades and checks rely on.
#pragma once
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace host {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// An RGBA colour with channels in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // An 8-bit colour becomes a 0..1 colour by dividing each channel by 255.
    static constexpr Color Bytes(int r, int g, int b, int a = 255) {
        return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    }
    static constexpr Color White() { return Color(1, 1, 1, 1); }
    static constexpr Color Clear() { return Color(0, 0, 0, 0); }
    Vec4 ToVec4() const { return Vec4(r, g, b, a); }
    friend bool operator==(const Color&, const Color&) = default;
};

inline float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

// Lerp(a, b, t) = a + (b - a) * t with t clamped to 0..1, per component.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}
// Rotations interpolate by normalised linear interpolation along the shorter arc.
Quat Lerp(const Quat& a, const Quat& b, float t);

// Approximate equality: the sum of the squared component differences is under 1e-10.
inline bool Approximately(const Vec3& a, const Vec3& b) {
    Vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}
inline bool Approximately(const Color& a, const Color& b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// Euler angles in degrees (pitch about x, yaw about y, roll about z), applied z first, then x, then y.
// A positive yaw turns +z toward +x (clockwise seen from above).
Quat Euler(float x, float y, float z);
inline Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }
// The Euler angles of a rotation, each in 0..360.
Vec3 EulerAngles(const Quat& q);

// Wraps an angle in degrees into 0..360.
float WrapDegrees(float degrees);

// Two's-complement 32-bit arithmetic without undefined behaviour.
inline std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace host
