// Icons and pictures drawn with signed distance functions in a unit square (x right, y down), rasterised once
// with smooth edges. White fill so an Image's colour can tint them; a soft dark rim dropped slightly below the
// shape keeps them readable on light and dark faces.
#include "content/menus/icons.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <utility>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace content::menus::icons {

namespace {

using host::Color;
using host::Vec2;
using Shape = std::function<float(Vec2)>;

// Shapes here are closures that take a point and return its signed distance: negative inside, zero
// on the outline, positive outside. Primitives such as Circle and Polygon are joined with min and
// max into one closure per icon, and Render samples that closure at pixel centres to make
// white-on-dark RGBA bytes. An icon's shape is built and rendered on the first call and then kept
// in a function-local static. Glow, Burst, Gradient, Curtain and Coin fill their pixels directly
// because they need other colours or soft falloffs. Gradient depends on its arguments and makes a
// new picture on each call.
constexpr float kPi = 3.14159265f;

Shape Circle(Vec2 c, float r) {
    return [=](Vec2 p) { return glm::length(p - c) - r; };
}

// Scales space so that the ellipse becomes a unit circle, then scales the distance back by the
// smaller radius. The outline is exact, but distances off it are too small along the longer axis:
// with radii 0.13 and 0.10, a point 0.01 past the long tip gets about 0.0077. A Ring around an
// ellipse is therefore thicker at its long ends.
Shape Ellipse(Vec2 c, Vec2 radii) {
    return [=](Vec2 p) { return (glm::length((p - c) / radii) - 1) * std::min(radii.x, radii.y); };
}

// `half` holds half-sizes, and the rounding stays within them as long as `round` is no larger than
// the smaller one. The sample point is turned by minus `degrees` instead of turning the box, so a
// positive angle looks clockwise with y pointing down.
Shape Box(Vec2 c, Vec2 half, float round = 0, float degrees = 0) {
    const float a = -degrees * kPi / 180, cs = std::cos(a), sn = std::sin(a);
    return [=](Vec2 p) {
        Vec2 d = p - c;
        d = Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
        // The box is first shrunk by `round`, and the last term of the return grows it back with
        // rounded corners. The length term measures points outside the shrunken box, the min term
        // those inside it.
        Vec2 q = glm::abs(d) - half + round;
        return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - round;
    };
}

// A line with round caps, 2r thick. The ends a and b must differ, because their squared distance
// is a divisor.
Shape Segment(Vec2 a, Vec2 b, float r) {
    return [=](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        // h is where the point projects onto the line, 0 at a and 1 at b. Clamping it makes points
        // past an end measure to that end, which gives the round caps.
        float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - r;
    };
}

Shape Polygon(std::vector<Vec2> v, float round = 0) {
    return [v = std::move(v), round](Vec2 p) {
        // d stays squared through the loop, so one square root at the end is enough.
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            Vec2 e = v[j] - v[i], w = p - v[i];
            Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            // An edge counts as crossed when it spans the point's row and lies on the tested side.
            // Each crossing flips the sign, so an odd number leaves s at -1, meaning inside.
            // Pairing >= with < keeps a vertex exactly on the row from counting twice.
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d) - round;
    };
}

// Inside where dot(p - point, outward) < 0.
Shape HalfPlane(Vec2 point, Vec2 outward) {
    // Normalising makes the result a true distance, so edge smoothing has the usual width;
    // `outward` must not be zero. With point (0.5, 0.16) and outward (0, -1) the result is 0.16 -
    // y, so an Intersect keeps what lies below y 0.16.
    return [=](Vec2 p) { return glm::dot(p - point, glm::normalize(outward)); };
}

Shape Union(std::vector<Shape> parts) {
    return [parts = std::move(parts)](Vec2 p) {
        // Starts far outside, so an empty list draws nothing.
        float d = 1e9f;
        for (const Shape& s : parts) d = std::min(d, s(p));
        return d;
    };
}
// Negating b swaps its inside and outside, so the max keeps points that are in a and not in b. The
// order of the arguments matters.
Shape Subtract(Shape a, Shape b) {
    return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
Shape Intersect(Shape a, Shape b) {
    return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
// Keeps a band centred on the outline, half the width to each side: a circle of radius 0.34 with
// width 0.07 covers radii 0.305 to 0.375 and is hollow within.
Shape Ring(Shape s, float width) {
    return [=](Vec2 p) { return std::abs(s(p)) - width / 2; };
}

// Clamping comes before the conversion, so a value a little over 1 gives 255 instead of wrapping
// round to a dark one.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Pixels are worked out in 8 x 8 blocks: a block whose centre lies far enough outside the shape and its
// shadow is clear, one far enough inside is solid white, and only blocks near an edge are shaded pixel by
// pixel. "Far enough" allows the distance to change twice as fast as in space (the ellipse's distance is
// not exact), so the picture is the same as shading every pixel, in a fraction of the time.
PicturePtr Render(const Shape& shape, int n = 128) {
    const float px = 1.0f / static_cast<float>(n);
    const float rim = 0.035f;
    const Vec2 drop(0.0f, 0.018f);
    const Color dark(0.10f, 0.11f, 0.22f);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n * n * 4));
    auto put = [&](int x, int y, float fill, float shadow) {
        const float a = fill + shadow * (1 - fill);
        const float k = a > 0 ? fill / a : 0;  // share of white in the colour
        std::uint8_t* o = &rgba[static_cast<std::size_t>((y * n + x) * 4)];
        o[0] = Byte(k + (1 - k) * dark.r);
        o[1] = Byte(k + (1 - k) * dark.g);
        o[2] = Byte(k + (1 - k) * dark.b);
        o[3] = Byte(a);
    };
    constexpr int kBlock = 8;
    constexpr float kSlope = 2.0f;
    const float reach = kSlope * 0.5f * std::sqrt(2.0f) * kBlock * px;  // centre to corner, with the allowance
    for (int by = 0; by < n; by += kBlock) {
        for (int bx = 0; bx < n; bx += kBlock) {
            const int ex = std::min(bx + kBlock, n), ey = std::min(by + kBlock, n);
            const Vec2 centre(0.5f * static_cast<float>(bx + ex) * px, 0.5f * static_cast<float>(by + ey) * px);
            const float d = shape(centre);
            const bool solid = d < -(reach + 0.5f * px);
            const bool clear = !solid && d > reach + 0.5f * px && shape(centre - drop) > reach + rim + 1.25f * px;
            for (int y = by; y < ey; ++y) {
                for (int x = bx; x < ex; ++x) {
                    if (solid || clear) {
                        put(x, y, solid ? 1.0f : 0.0f, 0.0f);
                        continue;
                    }
                    const Vec2 p((static_cast<float>(x) + 0.5f) * px, (static_cast<float>(y) + 0.5f) * px);
                    const float fill = std::clamp(0.5f - shape(p) / px, 0.0f, 1.0f);
                    const float shadow = 0.42f * std::clamp(0.5f - (shape(p - drop) - rim) / (2.5f * px), 0.0f, 1.0f);
                    put(x, y, fill, shadow);
                }
            }
        }
    }
    return host::ui::Picture::Make(n, n, std::move(rgba));
}

// Speaker body shared by the two sound icons.
Shape Speaker() {
    // The box ends at x 0.33 and the cone starts at 0.26, so they overlap without a seam. With its
    // rounding the cone reaches 0.52, while SoundOff's cross begins at 0.575; a wider cone would
    // run into it.
    return Union({Box({0.24f, 0.5f}, {0.09f, 0.12f}, 0.03f),
                  Polygon({{0.26f, 0.38f}, {0.50f, 0.18f}, {0.50f, 0.82f}, {0.26f, 0.62f}}, 0.02f)});
}

// Eighth notes shared by the two music icons.
Shape Notes() {
    // Each stem ends at its note head's centre height (0.74 and 0.66) and starts under the slanted
    // beam. The beam runs from 0.355 to 0.835, the outer sides of the two stems, so moving a stem
    // means moving the beam's corners too.
    return Union({Ellipse({0.30f, 0.74f}, {0.13f, 0.10f}), Ellipse({0.70f, 0.66f}, {0.13f, 0.10f}),
                  Box({0.395f, 0.47f}, {0.04f, 0.27f}), Box({0.795f, 0.39f}, {0.04f, 0.27f}),
                  Polygon({{0.355f, 0.17f}, {0.835f, 0.09f}, {0.835f, 0.23f}, {0.355f, 0.31f}})});
}

// `half` is the offset along x and y, not the arm's length, so the cross reaches half + r from its
// centre on each axis: 0.22 and 0.085 give 0.305.
Shape Cross(Vec2 c, float half, float r) {
    return Union(
        {Segment(c - Vec2(half), c + Vec2(half), r), Segment(c + Vec2(-half, half), c + Vec2(half, -half), r)});
}

// Each picture is made once, by whichever thread asks first (the background maker or the menus; the other
// waits), and kept to the end of the process, so a maker still busy at exit never meets a destroyed one.
template <class Make>
PicturePtr Once(Make make) {
    static const PicturePtr* const picture = new PicturePtr(make());
    return *picture;
}

}  // namespace

#define QV_ICON(Name, ...) \
    PicturePtr Name() { return Once([] { return Render(__VA_ARGS__); }); }

// The points are mirrored about x 0.5. The neck circle reaches down to y 0.24 while the rounded
// top edge is at 0.14, so the collar is 0.10 deep.
QV_ICON(Shirt, Subtract(Polygon({{0.31f, 0.17f},
                                 {0.69f, 0.17f},
                                 {0.90f, 0.37f},
                                 {0.78f, 0.51f},
                                 {0.71f, 0.45f},
                                 {0.71f, 0.85f},
                                 {0.29f, 0.85f},
                                 {0.29f, 0.45f},
                                 {0.22f, 0.51f},
                                 {0.10f, 0.37f}},
                                0.03f),
                        Circle({0.5f, 0.13f}, 0.11f)))

QV_ICON(Capsule, Union({Subtract(Circle({0.5f, 0.5f}, 0.37f),
                                 Union({Box({0.5f, 0.5f}, {0.5f, 0.035f}),
                                        Intersect(Circle({0.5f, 0.5f}, 0.27f), HalfPlane({0.5f, 0.5f}, {0, -1}))})),
                        Circle({0.5f, 0.5f}, 0.085f)}))

QV_ICON(Gift,
        Union({Subtract(Union({Box({0.5f, 0.64f}, {0.30f, 0.21f}, 0.04f), Box({0.5f, 0.37f}, {0.37f, 0.08f}, 0.04f)}),
                        Union({Box({0.5f, 0.55f}, {0.045f, 0.5f}), Box({0.5f, 0.465f}, {0.5f, 0.02f})})),
               Ring(Ellipse({0.385f, 0.20f}, {0.10f, 0.075f}), 0.055f),
               Ring(Ellipse({0.615f, 0.20f}, {0.10f, 0.075f}), 0.055f)}))

QV_ICON(Trophy, Union({Intersect(Circle({0.5f, 0.22f}, 0.33f), HalfPlane({0.5f, 0.16f}, {0, -1})),
                       Intersect(Ring(Circle({0.22f, 0.32f}, 0.10f), 0.055f), HalfPlane({0.3f, 0.3f}, {1, 0})),
                       Intersect(Ring(Circle({0.78f, 0.32f}, 0.10f), 0.055f), HalfPlane({0.7f, 0.3f}, {-1, 0})),
                       Box({0.5f, 0.64f}, {0.05f, 0.12f}), Box({0.5f, 0.80f}, {0.21f, 0.065f}, 0.03f)}))

QV_ICON(Gear, [] {
    std::vector<Shape> parts{Circle({0.5f, 0.5f}, 0.27f)};
    for (int i = 0; i < 8; ++i) {
        // The tooth's position uses radians and its turn uses degrees; both must advance by the
        // same eighth of a circle for teeth to point outward. A tooth spans radii 0.225 to 0.395
        // and so overlaps the hub of radius 0.27.
        const float a = static_cast<float>(i) * kPi / 4;
        parts.push_back(Box({0.5f + 0.31f * std::cos(a), 0.5f + 0.31f * std::sin(a)}, {0.085f, 0.075f}, 0.02f,
                            static_cast<float>(i) * 45));
    }
    return Subtract(Union(std::move(parts)), Circle({0.5f, 0.5f}, 0.11f));
}())

QV_ICON(Back, Union({Segment({0.56f, 0.22f}, {0.28f, 0.5f}, 0.085f), Segment({0.28f, 0.5f}, {0.56f, 0.78f}, 0.085f),
                     Segment({0.30f, 0.5f}, {0.78f, 0.5f}, 0.085f)}))

QV_ICON(SoundOn,
        Union({Speaker(),
               Intersect(Union({Ring(Circle({0.50f, 0.5f}, 0.15f), 0.07f), Ring(Circle({0.50f, 0.5f}, 0.31f), 0.07f)}),
                         Polygon({{0.52f, 0.5f}, {0.95f, 0.05f}, {0.95f, 0.95f}}))}))

QV_ICON(SoundOff, Union({Speaker(), Cross({0.75f, 0.5f}, 0.12f, 0.055f)}))

QV_ICON(MusicOn, Notes())

QV_ICON(MusicOff, Union({Subtract(Notes(), Segment({0.12f, 0.12f}, {0.88f, 0.88f}, 0.11f)),
                         Segment({0.14f, 0.14f}, {0.86f, 0.86f}, 0.055f)}))

QV_ICON(Heart, Union({Circle({0.35f, 0.38f}, 0.19f), Circle({0.65f, 0.38f}, 0.19f),
                      Polygon({{0.18f, 0.46f}, {0.82f, 0.46f}, {0.5f, 0.84f}}, 0.02f)}))

QV_ICON(Camera, Union({Ring(Box({0.5f, 0.5f}, {0.33f, 0.33f}, 0.12f), 0.075f),
                       Ring(Circle({0.5f, 0.5f}, 0.14f), 0.075f), Circle({0.71f, 0.29f}, 0.045f)}))

QV_ICON(Globe, Intersect(Union({Ring(Circle({0.5f, 0.5f}, 0.34f), 0.07f),
                                Ring(Ellipse({0.5f, 0.5f}, {0.14f, 0.34f}), 0.06f), Box({0.5f, 0.5f}, {0.36f, 0.03f}),
                                Box({0.5f, 0.5f}, {0.03f, 0.36f}), Ring(Ellipse({0.5f, 0.5f}, {0.36f, 0.17f}), 0.05f)}),
                         Circle({0.5f, 0.5f}, 0.375f)))

QV_ICON(Shield,
        Subtract(Polygon({{0.5f, 0.12f}, {0.82f, 0.24f}, {0.79f, 0.56f}, {0.5f, 0.88f}, {0.21f, 0.56f}, {0.18f, 0.24f}},
                         0.03f),
                 Union({Segment({0.36f, 0.50f}, {0.46f, 0.61f}, 0.05f),
                        Segment({0.46f, 0.61f}, {0.66f, 0.37f}, 0.05f)})))

QV_ICON(Star, [] {
    std::vector<Vec2> v;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up, since y grows downward, and steps 36 degrees, alternating tip and
        // notch. The first tip lands at (0.5, 0.14) and the lowest ones near y 0.864, so a centre
        // at 0.54 balances the star in the square.
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = i % 2 == 0 ? 0.40f : 0.18f;
        v.push_back({0.5f + r * std::cos(a), 0.54f + r * std::sin(a)});
    }
    return Polygon(std::move(v), 0.025f);
}())

QV_ICON(Person, Union({Circle({0.5f, 0.32f}, 0.155f),
                       Intersect(Ellipse({0.5f, 0.86f}, {0.33f, 0.33f}), HalfPlane({0.5f, 0.84f}, {0, 1}))}))

QV_ICON(Close, Cross({0.5f, 0.5f}, 0.22f, 0.085f))

QV_ICON(Dot, Circle({0.5f, 0.5f}, 0.40f))
QV_ICON(Crown, Union({Polygon({{0.14f, 0.72f}, {0.10f, 0.30f}, {0.33f, 0.50f}, {0.50f, 0.20f}, {0.67f, 0.50f},
                               {0.90f, 0.30f}, {0.86f, 0.72f}}, 0.02f),
                      Box({0.5f, 0.80f}, {0.36f, 0.06f}, 0.03f), Circle({0.10f, 0.27f}, 0.06f),
                      Circle({0.50f, 0.16f}, 0.065f), Circle({0.90f, 0.27f}, 0.06f)}))
// A circular arrow: tap again to play again.
QV_ICON(Restart, [] {
    const Vec2 c(0.5f, 0.53f);
    // The wedge opens the ring from straight up to about 25 degrees above the right-hand side. Its
    // outer corners lie beyond the square so that it cuts through the ring's full width.
    Shape arc = Subtract(Ring(Circle(c, 0.27f), 0.11f), Polygon({c, {0.5f, -0.2f}, {1.2f, -0.2f}, {1.2f, 0.2f}}));
    // Centred near y 0.26, the top of the ring's middle line (0.53 - 0.27), and starting left of
    // the cut at x 0.5 so that it joins the arc.
    Shape head = Polygon({{0.47f, 0.10f}, {0.70f, 0.26f}, {0.47f, 0.41f}}, 0.02f);
    return Union({arc, head});
}())
QV_ICON(Play, Polygon({{0.34f, 0.22f}, {0.80f, 0.5f}, {0.34f, 0.78f}}, 0.05f))
// An arrow leaving a box: a link that opens elsewhere.
QV_ICON(Link, Union({Subtract(Ring(Box({0.44f, 0.56f}, {0.26f, 0.26f}, 0.07f), 0.08f),
                              Box({0.74f, 0.26f}, {0.22f, 0.22f})),
                     Segment({0.42f, 0.58f}, {0.80f, 0.20f}, 0.055f),
                     Polygon({{0.56f, 0.14f}, {0.86f, 0.14f}, {0.86f, 0.44f}}, 0.01f)}))

#undef QV_ICON

PicturePtr Glow() {
    return Once([] {
        constexpr int n = 64;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n * n * 4), 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const Vec2 q((static_cast<float>(x) + 0.5f) / n - 0.5f, (static_cast<float>(y) + 0.5f) / n - 0.5f);
                const float r = std::clamp(glm::length(q) * 2, 0.0f, 1.0f);
                rgba[static_cast<std::size_t>((y * n + x) * 4 + 3)] = Byte((1 - r * r) * (1 - r * r));
            }
        return host::ui::Picture::Make(n, n, std::move(rgba));
    });
}

namespace {
// Where the burst below can show: a polygon round its core and a quad along each ray, every one grown by
// `margin` past the texels that are not clear, so filtering never reaches outside them. The core polygon's
// corners are the rays' inner corners, so the parts meet edge to edge without overlapping.
std::vector<std::array<Vec2, 4>> BurstCover(int rays, float halfAngle, float coreRadius, float rayRadius, float margin) {
    const Vec2 c(0.5f);
    const float slope = std::tan(halfAngle), offset = margin / std::cos(halfAngle);
    auto ray = [&](int k) {
        const float a = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(rays);
        return std::pair{Vec2(std::cos(a), std::sin(a)), Vec2(-std::sin(a), std::cos(a))};
    };
    // The point of side `s` (-1, +1) of ray k's grown edge, `t` along the ray.
    auto side = [&](int k, float s, float t) {
        const auto [u, v] = ray(k);
        return c + u * t + v * (s * (t * slope + offset));
    };
    // How far along the ray its side reaches distance `rho` from the centre: t^2 + (t slope + offset)^2 = rho^2.
    auto along = [&](float rho) {
        const float a = 1 + slope * slope, b = slope * offset, q = offset * offset - rho * rho;
        return (-b + std::sqrt(b * b - a * q)) / a;
    };
    // The core polygon must hold the grown core: its nearest edge at least that far out.
    auto edgeDistance = [](Vec2 a, Vec2 b) {  // of the line through a and b from the centre (a, b about it)
        const Vec2 d = glm::normalize(b - a);
        return std::abs(a.x * d.y - a.y * d.x);
    };
    const float core = coreRadius + margin;
    float rho = core, t = 0;
    for (int i = 0; i < 40; ++i) {
        t = along(rho);
        const Vec2 p0 = side(0, -1, t) - c, p1 = side(0, 1, t) - c, p2 = side(1, -1, t) - c;
        const float nearest = std::min(edgeDistance(p0, p1), edgeDistance(p1, p2));
        if (nearest >= core) break;
        rho *= core / nearest * 1.0001f;
    }
    const float far = rayRadius + margin;  // the far edge stands square to the ray, touching the grown rim
    std::vector<std::array<Vec2, 4>> parts;
    for (int k = 0; k < rays; ++k) {
        parts.push_back({c, side(k, -1, t), side(k, 1, t), side((k + 1) % rays, -1, t)});
        parts.push_back({side(k, -1, t), side(k, -1, far), side(k, 1, far), side(k, 1, t)});
    }
    return parts;
}
}  // namespace

PicturePtr Burst() {
    return Once([] {
        constexpr int n = 256, kRays = 14;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n * n * 4));
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const Vec2 d((x + 0.5f) / n - 0.5f, (y + 0.5f) / n - 0.5f);
                const float r = glm::length(d) * 2, a = std::atan2(d.y, d.x);
                const float ray = std::cos(a * kRays);  // > 0 on a ray
                const float edge = std::clamp(ray * 6 + 0.5f, 0.0f, 1.0f);
                const float fade = std::clamp(1 - r, 0.0f, 1.0f);
                const float core = std::clamp(1 - r * 3.2f, 0.0f, 1.0f);
                std::uint8_t* o = &rgba[static_cast<std::size_t>((y * n + x) * 4)];
                o[0] = o[1] = o[2] = 255;
                o[3] = Byte(std::max(edge * fade * fade * 0.9f, core));
            }
        }
        auto picture = host::ui::Picture::Make(n, n, std::move(rgba));
        // Clear where the ray term is below -1/12 across (edge 0) or the fade too small to round to a level,
        // and the core beyond 1/3.2 (the same), with the room filtering needs.
        const float rayFade = std::sqrt(0.5f / 255 / 0.9f), coreFade = 0.5f / 255;
        picture->cover = BurstCover(kRays, std::acos(-1.0f / 12) / kRays, 0.5f * (1 - coreFade) / 3.2f,
                                    0.5f * (1 - rayFade), 1.5f / n);
        return picture;
    });
}

// Nothing is cached here, so a caller that reuses a gradient should hold on to the result, as
// FacePicture does. Four columns are enough because a row has one colour.
PicturePtr Gradient(Color top, Color bottom) {
    constexpr int w = 4, h = 64;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        // Dividing by h - 1 makes the first row exactly `top` and the last exactly `bottom`.
        const float t = static_cast<float>(y) / (h - 1);
        // The highlight starts at 16% toward white and fades out over rows 0 to 8; alpha is left
        // alone.
        const float shine = t < 0.14f ? 0.16f * (1 - t / 0.14f) : 0.0f;
        const Color c = host::Lerp(top, bottom, t);
        for (int x = 0; x < w; ++x) {
            std::uint8_t* o = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
            o[0] = Byte(c.r + (1 - c.r) * shine);
            o[1] = Byte(c.g + (1 - c.g) * shine);
            o[2] = Byte(c.b + (1 - c.b) * shine);
            o[3] = Byte(c.a);
        }
    }
    return host::ui::Picture::Make(w, h, std::move(rgba));
}

namespace {

PicturePtr MakeCurtain(bool trimOnRight) {
    constexpr int w = 128, h = 8;
    const Color cloth = Color::Bytes(126, 58, 196), trim = Color::Bytes(255, 201, 64),
                seam = Color::Bytes(176, 120, 30);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    for (int x = 0; x < w; ++x) {
        float u = (static_cast<float>(x) + 0.5f) / w;
        if (!trimOnRight) u = 1 - u;  // u runs toward the inner edge
        Color c;
        if (u > 0.955f) {
            c = trim;
        } else if (u > 0.94f) {
            c = seam;
        } else {
            const float fold = 0.5f + 0.5f * std::cos(u * 2 * kPi * 3.5f);
            const float k = 0.70f + 0.30f * fold;
            c = Color(cloth.r * k, cloth.g * k, cloth.b * k);
        }
        for (int y = 0; y < h; ++y) {
            std::uint8_t* o = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
            o[0] = Byte(c.r);
            o[1] = Byte(c.g);
            o[2] = Byte(c.b);
            o[3] = 255;
        }
    }
    return host::ui::Picture::Make(w, h, std::move(rgba));
}

}  // namespace

PicturePtr Curtain(bool trimOnRight) {
    return trimOnRight ? Once([] { return MakeCurtain(true); }) : Once([] { return MakeCurtain(false); });
}

PicturePtr Coin() {
    return Once([] {
        constexpr int n = 64;
        const float px = 1.0f / n;
        const Shape outer = Circle({0.5f, 0.5f}, 0.44f), inner = Circle({0.5f, 0.5f}, 0.32f);
        const Shape shine = Ellipse({0.38f, 0.34f}, {0.10f, 0.06f});
        const Color rim = Color::Bytes(214, 140, 16), face = Color::Bytes(255, 204, 48), hi = Color::Bytes(255, 244, 190);
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n * n * 4));
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const Vec2 q((static_cast<float>(x) + 0.5f) * px, (static_cast<float>(y) + 0.5f) * px);
                const float a = std::clamp(0.5f - outer(q) / px, 0.0f, 1.0f);
                const float f = std::clamp(0.5f - inner(q) / px, 0.0f, 1.0f);
                const float s = std::clamp(0.5f - shine(q) / px, 0.0f, 1.0f);
                Color c = host::Lerp(host::Lerp(rim, face, f), hi, s);
                std::uint8_t* o = &rgba[static_cast<std::size_t>((y * n + x) * 4)];
                o[0] = Byte(c.r);
                o[1] = Byte(c.g);
                o[2] = Byte(c.b);
                o[3] = Byte(a);
            }
        }
        return host::ui::Picture::Make(n, n, std::move(rgba));
    });
}

void StartMaking() {
#ifndef __EMSCRIPTEN__  // no threads there: each picture is made when first asked for
    static std::once_flag started;
    std::call_once(started, [] {
        // Joined at exit, when this future is destroyed.
        static std::future<void> maker = std::async(std::launch::async, [] {
            Curtain(false);  // the start screen's first
            Curtain(true);
            for (PicturePtr (*make)() : {Coin, Gear, Shirt, Capsule, Gift, Trophy, Play, Glow, Burst, Crown, Restart,
                                          Back, SoundOn, SoundOff, MusicOn, MusicOff, Heart, Camera, Globe, Shield,
                                          Star, Person, Close, Dot, Link})
                make();
        });
    });
#endif
}

}  // namespace content::menus::icons
