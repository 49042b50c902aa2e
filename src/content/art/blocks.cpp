// Ground block looks (a light top slab over darker, banded sides, themed per level) and the spinning saw blade.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/gtc/constants.hpp>

#include "content/art/art.hpp"
#include "content/art/kit.hpp"

namespace content::art {

namespace {

enum class Trim { GrassDrips, SandRipples, Kerb, GlowCracks, GlowSeam };
enum class Pattern { Stripes, Ripples, Patches, Tiles };

struct BlockStyle {
    float slab;         // thickness of the top slab
    float overhang;     // how far the slab reaches past the sides
    float rounding;     // radius of the slab's rounded edges
    float bands[3];     // shade of the side bands, top to bottom (the bottom band takes the rest)
    float bandHeight;   // height of each of the upper two bands
    Trim trim;
    Pattern pattern;    // flat detail painted on the top face
    float patternShade; // its shade of the top colour
};

//                       slab  overhang round  side bands            band   trim               top pattern
const BlockStyle kStyles[kLevels] = {
    /* meadow     */ {0.7f, 0.14f, 0.22f, {1.06f, 0.94f, 0.82f}, 1.1f, Trim::GrassDrips, Pattern::Stripes, 1.1f},
    /* desert     */ {0.6f, 0.10f, 0.26f, {1.08f, 0.96f, 0.86f}, 0.8f, Trim::SandRipples, Pattern::Ripples, 0.88f},
    /* city       */ {0.45f, 0.0f, 0.06f, {1.0f, 0.9f, 0.8f}, 0.35f, Trim::Kerb, Pattern::Patches, 0.88f},
    /* underworld */ {0.6f, 0.08f, 0.12f, {1.1f, 0.92f, 0.78f}, 1.3f, Trim::GlowCracks, Pattern::Tiles, 0.86f},
    /* light      */ {0.6f, 0.08f, 0.3f, {1.0f, 0.94f, 0.88f}, 1.0f, Trim::GlowSeam, Pattern::Tiles, 0.93f},
};
constexpr float kStripe = 2.5f;   // width of the meadow's mown stripes and of the tiles
constexpr float kDecal = 0.02f;   // thickness of the painted top detail

// Saw tunings.
const Color kSawRed = Color::Bytes(236, 36, 44);
const Color kSawDark = Color::Bytes(168, 18, 32);
const Color kSawSilver = Color::Bytes(222, 228, 236);
const Color kSawSteel = Color::Bytes(150, 158, 172);
constexpr int kSawTeeth = 14;
constexpr float kSawSpin = 480;  // degrees per second

struct Looks {
    std::shared_ptr<const MeshData> lit, glow;
    std::shared_ptr<const MeshData> far;  // lit as seen from far away, if simpler (see kFarLook)
};

// Beyond this distance from a block its grass lip is made of coarse lobes, a few pixels across there.
constexpr float kFarLook = 55;

// Bits hanging over the slab's four edges (grass drips, glowing seams): `make(position, alongX, length)`.
template <class F>
void AlongEdges(Vec3 size, float spacing, F make) {
    for (int axis = 0; axis < 2; ++axis) {
        const float len = axis == 0 ? size.x : size.z;
        const float across = (axis == 0 ? size.z : size.x) * 0.5f;
        const int n = std::max(1, static_cast<int>(len / spacing));
        for (int side = -1; side <= 1; side += 2) {
            for (int i = 0; i < n; ++i) {
                float t = -len * 0.5f + len * (i + 0.5f) / n;
                Vec3 p = axis == 0 ? Vec3(t, 0, across * side) : Vec3(across * side, 0, t);
                make(p, axis == 0, side, i);
            }
        }
    }
}

// A thin strip (a rail, a kerb): the side colour with a top stripe, no trims.
Looks BuildStrip(const Palette& p, Vec3 size) {
    MeshKit lit;
    lit.Add(BoxM(size, p.side));
    lit.Add(BoxM(Vec3(size.x * 0.98f, 0.02f, size.z * 0.6f), p.top), Vec3(0, size.y * 0.5f, 0));
    return {lit.Share(), nullptr, nullptr};
}

Looks BuildBlock(int level, Vec3 size) {
    const Palette& p = LevelPalette(level);
    const BlockStyle& st = kStyles[level];
    if (size.y < 0.6f || std::min(size.x, size.z) < 1.0f) return BuildStrip(p, size);
    MeshKit lit, glow;
    MeshKit lip, farLip;  // a trim too fine to see from far away, and what stands in for it there
    const float top = size.y * 0.5f;
    const float slab = std::min(st.slab, size.y * 0.5f);

    // The top slab, a little wider than the body, with rounded edges.
    const Vec3 slabSize(size.x + st.overhang * 2, slab, size.z + st.overhang * 2);
    const float round = std::min({st.rounding, slab * 0.45f, size.x * 0.2f, size.z * 0.2f});

    // Side bands, top to bottom. Their tops lie under the band above or the slab and are left out, so they are
    // never shaded only to be painted over. Where the slab's rounded underside lifts off the top band, a ring of
    // that band's top shows in the groove: only that ring is kept.
    MeshKit body;
    float y = top - slab;
    for (int b = 0; b < 3 && y > -top + 1e-3f; ++b) {
        float h = b < 2 ? std::min(st.bandHeight, y + top) : y + top;
        if (b == 2 || h <= 0) h = y + top;
        float inset = 0.04f * b;  // lower bands step in a touch
        const Vec3 band(size.x - inset * 2, h, size.z - inset * 2);
        const Color shade = Shade(p.side, st.bands[b]);
        body.Add(DropFaces(BoxM(band, shade), Vec3(0, 1, 0)), Vec3(0, y - h * 0.5f, 0));
        const float ring = b == 0 ? std::min(round - st.overhang + 0.02f, std::min(band.x, band.z) * 0.5f) : 0.0f;
        if (ring > 0.0f) {
            for (int side = -1; side <= 1; side += 2) {
                body.Add(DecalM(Vec2(band.x, ring), shade), Vec3(0, y, side * (band.z - ring) * 0.5f));
                body.Add(DecalM(Vec2(ring, band.z - 2 * ring), shade), Vec3(side * (band.x - ring) * 0.5f, y, 0));
            }
        }
        y -= h;
        if (y <= -top + 1e-3f) break;
    }

    // Flat detail on the top face, in world-aligned steps so neighbouring blocks agree.
    const Color detail = Shade(p.top, st.patternShade);
    const float inner = 0.25f;  // keep clear of the rounded edge
    const float x0 = -size.x * 0.5f + inner, x1 = size.x * 0.5f - inner;
    const float z0 = -size.z * 0.5f + inner, z1 = size.z * 0.5f - inner;
    auto decal = [&](float ax, float az, float bx, float bz, const Color& c) {
        ax = std::max(ax, x0), bx = std::min(bx, x1);
        az = std::max(az, -size.z * 0.5f), bz = std::min(bz, size.z * 0.5f);
        if (bx - ax < 0.05f || bz - az < 0.05f) return;
        lit.Add(DecalM(Vec2(bx - ax, bz - az), c), Vec3((ax + bx) * 0.5f, top + kDecal, (az + bz) * 0.5f));
    };
    const std::uint32_t seed = static_cast<std::uint32_t>(level * 7919 + std::lround(size.x * 13 + size.z * 101));
    switch (st.pattern) {
        case Pattern::Stripes:
            for (int i = 0; -size.x * 0.5f + kStripe * (2 * i + 1) < size.x * 0.5f; ++i) {
                float a = -size.x * 0.5f + kStripe * (2 * i + 1);
                decal(a, -size.z * 0.5f + 0.02f, a + kStripe, size.z * 0.5f - 0.02f, detail);
            }
            break;
        case Pattern::Tiles:
            for (float a = -size.x * 0.5f; a < size.x * 0.5f - 1e-3f; a += kStripe)
                for (float b = -size.z * 0.5f; b < size.z * 0.5f - 1e-3f; b += kStripe) {
                    int ix = static_cast<int>(std::lround(a / kStripe)), iz = static_cast<int>(std::lround(b / kStripe));
                    if ((ix + iz) % 2 == 0) decal(a + 0.06f, b + 0.06f, a + kStripe - 0.06f, b + kStripe - 0.06f, detail);
                }
            break;
        case Pattern::Ripples: {
            // Gentle waves across the sand: joined segments along a sine.
            const int rows = std::max(1, static_cast<int>(size.z / 3.2f));
            for (int r = 0; r < rows; ++r) {
                const float z = -size.z * 0.5f + size.z * (r + 0.5f) / rows + (Hash01(seed, r) - 0.5f);
                const int segs = std::max(3, static_cast<int>((x1 - x0) / 0.9f));
                const float phase = 6.28f * Hash01(seed + 7, r);
                auto point = [&](int i) {
                    float x = x0 + (x1 - x0) * i / segs;
                    return glm::vec2(x, std::clamp(z + 0.3f * std::sin(x * 0.9f + phase), z0 + 0.15f, z1 - 0.15f));
                };
                for (int i = 0; i < segs; ++i) {
                    glm::vec2 a = point(i), b = point(i + 1), d = b - a;
                    float yaw = glm::degrees(std::atan2(-d.y, d.x));
                    lit.Add(DecalM(Vec2(glm::length(d) + 0.12f, 0.2f), detail),
                            Vec3((a.x + b.x) * 0.5f, top + kDecal, (a.y + b.y) * 0.5f), Vec3(0, yaw, 0));
                }
            }
            break;
        }
        case Pattern::Patches: {
            const int patches = std::max(1, static_cast<int>(size.x * size.z / 45));
            for (int i = 0; i < patches; ++i) {
                float cx = x0 + (x1 - x0) * Hash01(seed + 1, i), cz = z0 + (z1 - z0) * Hash01(seed + 2, i);
                float w = 1.2f + 1.4f * Hash01(seed + 3, i), h = 0.8f + 1.2f * Hash01(seed + 4, i);
                decal(cx - w * 0.5f, cz - h * 0.5f, cx + w * 0.5f, cz + h * 0.5f, detail);
            }
            if (size.x >= 6 && size.z >= 6) {  // a manhole cover
                float cx = (Hash01(seed + 5, 0) - 0.5f) * (size.x - 4), cz = (Hash01(seed + 6, 0) - 0.5f) * (size.z - 4);
                if (std::abs(cx) < 1) cx += 2.2f;
                lit.Add(CylM(0.55f, kDecal * 2, Color::Bytes(70, 72, 80), 10), Vec3(cx, top + kDecal, cz));
            }
            break;
        }
    }

    // In the order the depth test likes best: the detail painted on the top, the slab, then the body under it,
    // so what lies under the slab is turned away unshaded.
    lit.Add(RBoxM(slabSize, round, p.top, 1), Vec3(0, top - slab * 0.5f, 0));
    lit.Add(body);

    std::uint32_t n = 0;
    switch (st.trim) {
        case Trim::GrassDrips: {
            // A wavy lip of grass hanging over the sides: flattened lobes of two sizes under the slab's edge,
            // their outer halves only (the rest is inside the block).
            const Color grass = Shade(p.top, 0.9f);
            AlongEdges(size, 0.9f, [&](Vec3 at, bool alongX, int side, int i) {
                float r = (i % 2 ? 0.42f : 0.3f) + 0.12f * Hash01(level * 31 + 1, n++);
                Vec3 out = alongX ? Vec3(0, 0, side * (st.overhang - 0.04f)) : Vec3(side * (st.overhang - 0.04f), 0, 0);
                float yaw = alongX ? (side > 0 ? 0.0f : 180.0f) : (side > 0 ? 90.0f : -90.0f);
                const Vec3 where = at + out + Vec3(0, top - slab + 0.05f, 0);
                lip.Add(LobeM(Vec3(r * 1.2f, r, r * 0.3f), grass), where, Vec3(0, yaw, 0));
                farLip.Add(LobeM(Vec3(r * 1.2f, r, r * 0.3f), grass, true), where, Vec3(0, yaw, 0));
            });
            break;
        }
        case Trim::SandRipples: {
            // A darker sand rim under the slab and a few pebbles of sandstone on the sides.
            lit.Add(BoxM(Vec3(size.x + 0.06f, 0.14f, size.z + 0.06f), Shade(p.top, 0.82f)),
                    Vec3(0, top - slab - 0.05f, 0));
            AlongEdges(size, 2.6f, [&](Vec3 at, bool alongX, int side, int) {
                if (Hash01(level * 31 + 3, n++) < 0.4f) return;
                float yy = top - slab - 0.6f - Hash01(level * 31 + 4, n) * std::max(0.0f, size.y - slab - 1.4f);
                Vec3 out = alongX ? Vec3(0, 0, side * 0.05f) : Vec3(side * 0.05f, 0, 0);
                lit.Add(BoxM(Vec3(alongX ? 0.7f : 0.3f, 0.3f, alongX ? 0.3f : 0.7f), Shade(p.side, 1.22f)),
                        at + out + Vec3(0, yy, 0));
            });
            break;
        }
        case Trim::Kerb: {
            // Kerbs along the two long sides (x), a dashed centre line along z.
            // Pale kerbs and traffic-yellow road marks, so the grey city reads as a street at a glance.
            const Color kerb = Color::Bytes(206, 206, 212), paint = p.accent;
            const float k = 0.4f;
            lit.Add(BoxM(Vec3(k, 0.06f, size.z), kerb), Vec3(size.x * 0.5f - k * 0.5f, top + 0.03f, 0));
            lit.Add(BoxM(Vec3(k, 0.06f, size.z), kerb), Vec3(-size.x * 0.5f + k * 0.5f, top + 0.03f, 0));
            // A dashed centre line along z.
            if (size.x >= 4 && size.z >= 3) {
                const int dashes = std::max(1, static_cast<int>(size.z / 3.3f));
                for (int i = 0; i < dashes; ++i) {
                    float z = -size.z * 0.5f + size.z * (i + 0.5f) / dashes;
                    lit.Add(BoxM(Vec3(0.28f, 0.04f, 1.5f), paint), Vec3(0, top + 0.02f, z));
                }
            }
            break;
        }
        case Trim::GlowCracks: {
            const Color crack = p.accent;
            // Zigzag cracks down the sides.
            AlongEdges(size, 2.2f, [&](Vec3 at, bool alongX, int side, int) {
                if (Hash01(level * 31 + 5, n++) < 0.35f) return;
                float yy = top - slab * 0.5f;
                float x = 0;
                int segs = 2 + static_cast<int>(Hash01(level * 31 + 6, n) * 3);
                for (int s = 0; s < segs && yy > -top + 0.5f; ++s) {
                    float len = 0.5f + 0.5f * Hash01(level * 31 + 7, n * 7 + s);
                    float lean = (s % 2 ? 1 : -1) * (0.25f + 0.3f * Hash01(level * 31 + 8, n * 5 + s));
                    // Glowing lines painted just off the wall, a little longer than their span so they join.
                    const Vec3 outward = alongX ? Vec3(0, 0, side) : Vec3(side, 0, 0);
                    Vec3 a = at + (alongX ? Vec3(x, yy, 0) : Vec3(0, yy, x)) + outward * 0.06f;
                    x += lean;
                    yy = std::max(yy - len, -top + 0.15f);
                    Vec3 b = at + (alongX ? Vec3(x, yy, 0) : Vec3(0, yy, x)) + outward * 0.06f;
                    const Vec3 reach = glm::normalize(b - a) * 0.05f;
                    glow.Add(StripM(a - reach, b + reach, outward, 0.12f, crack));
                }
            });
            // A few cracks across the top.
            const int cracks = std::max(2, static_cast<int>(size.x * size.z / 40));
            for (int i = 0; i < cracks; ++i) {
                float cx = (Hash01(level * 31 + 9, i) - 0.5f) * (size.x - 2.5f);
                float cz = (Hash01(level * 31 + 10, i) - 0.5f) * (size.z - 2.5f);
                float yaw = 360 * Hash01(level * 31 + 11, i);
                for (int s = 0; s < 3; ++s)
                    glow.Add(DecalM(Vec2(0.18f, 0.9f), s % 2 ? crack : Mix(crack, Color::Bytes(255, 226, 120), 0.5f)),
                             Vec3(cx + 0.6f * (s - 1) * std::sin(glm::radians(yaw)), top + kDecal + 0.02f,
                                  cz + 0.6f * (s - 1) * std::cos(glm::radians(yaw))),
                             Vec3(0, yaw + (s % 2 ? 35.0f : -35.0f), 0));
            }
            break;
        }
        case Trim::GlowSeam: {
            const Color seam = p.accent;
            glow.Add(BoxM(Vec3(size.x + 0.04f, 0.12f, size.z + 0.04f), seam), Vec3(0, top - slab - 0.1f, 0));
            // A thin gold inlay framing the top, inset from the edge.
            if (size.x > 2 && size.z > 1.5f) {
                const float in = 0.35f, w = 0.16f;
                for (int side = -1; side <= 1; side += 2) {
                    glow.Add(DecalM(Vec2(size.x - 2 * in, w), seam), Vec3(0, top + kDecal, side * (size.z * 0.5f - in)));
                    glow.Add(DecalM(Vec2(w, size.z - 2 * in), seam), Vec3(side * (size.x * 0.5f - in), top + kDecal, 0));
                }
            }
            glow.Add(BoxM(Vec3(size.x - 0.04f, 0.08f, size.z - 0.04f), Shade(seam, 0.95f)), Vec3(0, -top + 0.5f, 0));
            break;
        }
    }
    Looks out;
    if (!lip.empty()) {
        MeshKit far = lit;
        far.Add(farLip);
        out.far = far.Share();
        lit.Add(lip);
    }
    out.lit = lit.Share();
    if (!glow.empty()) out.glow = glow.Share();
    return out;
}

const Looks& CachedBlock(int level, Vec3 size) {
    static std::map<std::tuple<int, int, int, int>, Looks> cache;
    auto key = std::make_tuple(level, static_cast<int>(std::lround(size.x * 100)), static_cast<int>(std::lround(size.y * 100)),
                               static_cast<int>(std::lround(size.z * 100)));
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, BuildBlock(level, size)).first;
    return it->second;
}

std::shared_ptr<const MeshData> SawMesh(float radius) {
    constexpr float kPi = glm::pi<float>();
    MeshKit kit;
    const float disc = radius * 0.8f;
    // Blade: a red disc with a darker groove ring; the teeth are chunky hooked triangles.
    kit.Add(CylM(disc, 0.26f, kSawRed, 20), Vec3(0), Vec3(90, 0, 0));
    kit.Add(TorusM(disc * 0.72f, 0.06f, kSawDark, 20, 3), Vec3(0), Vec3(90, 0, 0), Vec3(1, 1, 1.6f));
    for (int i = 0; i < kSawTeeth; ++i) {
        float a = 2 * kPi * i / kSawTeeth;
        Vec3 radial(std::cos(a), std::sin(a), 0);
        Vec3 tangent(-std::sin(a), std::cos(a), 0);
        Vec3 dir = glm::normalize(radial + tangent * 0.45f);  // hooked forward
        kit.Along(ConeM(radius * 0.2f, radius * 0.34f, kSawRed, 3), radial * (disc + radius * 0.06f), dir,
                  Vec3(1, 1, 0.7f));
    }
    // Silver hub with bolts.
    kit.Add(CylM(radius * 0.34f, 0.34f, kSawSilver, 10), Vec3(0), Vec3(90, 0, 0));
    kit.Add(CylM(radius * 0.12f, 0.5f, kSawSteel, 6), Vec3(0), Vec3(90, 0, 0));
    for (int i = 0; i < 4; ++i) {
        float a = kPi * 0.5f * i + kPi / 4;
        for (float z : {-0.18f, 0.18f})
            kit.Add(CylM(radius * 0.05f, 0.04f, kSawSteel, 4), Vec3(std::cos(a), std::sin(a), 0) * (radius * 0.22f) +
                                                               Vec3(0, 0, z), Vec3(90, 0, 0));
    }
    return kit.Share();
}

}  // namespace

host::GameObject* AddBlockLook(host::ObjectSpace& space, host::GameObject* parent, int level, Vec3 center,
                               Vec3 size) {
    level = std::clamp(level, 0, kLevels - 1);
    const Looks& looks = CachedBlock(level, size);
    host::GameObject* look = space.NewObject("look", parent);
    look->transform().SetLocalPosition(center);
    auto* mr = look->AddComponent<host::MeshRenderer>();
    mr->mesh = looks.lit;
    if (looks.far) {
        mr->farMesh = looks.far;
        mr->farFrom = kFarLook + 0.5f * glm::length(glm::vec2(size.x, size.z));  // from its middle: no part nearer
    }
    if (looks.glow) {
        host::GameObject* glow = space.NewObject("glow", look);
        auto* g = glow->AddComponent<host::MeshRenderer>();
        g->mesh = looks.glow;
        g->material.emissive = true;
    }
    return look;
}

host::GameObject* AddSawLook(host::ObjectSpace& space, host::GameObject* parent, Vec3 center, float radius) {
    host::GameObject* saw = space.NewObject("saw", parent);
    saw->transform().SetLocalPosition(center);
    auto* mr = saw->AddComponent<host::MeshRenderer>();
    mr->mesh = SawMesh(radius);
    saw->AddComponent<Spinner>()->degreesPerSecond = kSawSpin;
    return saw;
}

}  // namespace content::art
