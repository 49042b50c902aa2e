// Creature and food avatars: apple, ball, skinny man, mushroom, slime, stickman, tortoise, dirt, rainbow,
// Diduridi, Vornik, Good Observer, Hades' envoy and the photon.
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "content/art/skins.hpp"

namespace content::art {

namespace {
namespace sc = skin_colors;
// One full turn in radians. Dividing an atan2 result by it gives -0.5 to 0.5, so adding 0.5 gives
// a position around the avatar from 0 to 1.
constexpr float kTau = glm::two_pi<float>();

SkinLook Apple() {
    const Color red = Color::Bytes(232, 44, 56), light = Color::Bytes(250, 92, 92), dark = Color::Bytes(186, 28, 44);
    SkinLook look;
    MeshData body = SphereM(1.0f, red, 7, 12);
    // The first match wins, so the highlight is tested before the dark underside. Painting comes
    // before the dimple is pressed in, so these limits refer to the plain unit sphere.
    Paint(body, [&](Vec3 p, Vec3 n, Color c) {
        if (n.y > 0.55f && n.x < 0.2f) return light;
        if (p.y < -0.7f) return dark;
        return c;
    });
    // A dimple on top where the stalk goes.
    Warp(body, [](Vec3 p) {
        float r = std::sqrt(p.x * p.x + p.z * p.z);
        // The drop fades linearly from 0.22 on the axis to nothing at radius 0.5: the top point
        // goes from y 1 to 0.78, and one at r = 0.25 sinks by 0.11. The height test keeps the
        // bottom out, which is just as close to the axis and would otherwise be pushed down into a
        // point.
        if (p.y > 0.6f) p.y -= 0.22f * std::max(0.0f, 1.0f - r / 0.5f);
        return p;
    });
    look.body.Add(body, Vec3(0), Vec3(0), Vec3(1, 0.9f, 1));
    // The dimple's floor ends up at about y 0.7 (0.78 times the 0.9 flattening), and the stalk,
    // centred at 0.86, reaches down to about 0.62, so it is rooted in the fruit. Deepening the
    // dimple means lowering the stalk too.
    look.body.Along(CylM(0.07f, 0.5f, Color::Bytes(120, 76, 40), 5), Vec3(0.04f, 0.86f, 0), Vec3(0.25f, 1, 0));
    look.body.Add(SphereM(0.5f, Color::Bytes(96, 196, 64), 2, 6), Vec3(0.2f, 1.0f, 0.3f), Vec3(30, 40, 20),
                  Vec3(0.9f, 0.12f, 0.42f));
    look.body.Pair(SphereM(0.14f, sc::kCheek, 2, 6), Vec3(-0.84f, -0.12f, 0.56f), Vec3(0, 35, 0), Vec3(0.4f, 0.7f, 1));
    look.eyes.centre = Vec3(-0.82f, 0.2f, 0);
    return look;
}

SkinLook Ball() {
    const Color bands[] = {Color::Bytes(240, 60, 60), Color::Bytes(255, 255, 255), Color::Bytes(60, 130, 240),
                           Color::Bytes(255, 214, 50), Color::Bytes(255, 255, 255), Color::Bytes(70, 200, 110)};
    SkinLook look;
    MeshData ball = SphereM(1.0f, Color::White(), 8, 12);
    Paint(ball, [&](Vec3 p, Vec3 n, Color) {
        // The bands would all run together at the poles, so both caps are plain white.
        if (std::abs(n.y) > 0.9f) return Color::Bytes(255, 255, 255);
        // The extra 1/12 is half a band. At the front atan2 gives pi or -pi depending on the sign
        // of z, so a is 13/12 or 1/12, and a * 6 is 6.5 or 0.5. The % 6 folds both into band 0, so
        // the seam falls inside the red band, not on an edge. Since a is never negative, the index
        // stays within the array.
        float a = std::atan2(p.z, p.x) / kTau + 0.5f + 1.0f / 12;  // the front (-x) is the middle of a band
        return bands[static_cast<int>(a * 6) % 6];
    });
    look.body.Add(ball);
    look.body.Add(CylM(0.16f, 0.06f, Color::Bytes(240, 240, 240), 8), Vec3(0, 1.0f, 0));
    look.eyes.centre = Vec3(-0.86f, 0.26f, 0);
    look.eyes.size = 0.24f;
    return look;
}

SkinLook SkinnyMan() {
    const Color skin = Color::Bytes(250, 206, 170), jeans = Color::Bytes(60, 96, 170), hair = Color::Bytes(96, 58, 36);
    const Color shirtA = Color::Bytes(255, 130, 60), shirtB = Color::Bytes(255, 236, 210);
    SkinLook look;
    MeshKit& k = look.body;
    // The legs run from about y -0.995 to -0.045 and the shirt's lower edge is at -0.07, so they
    // overlap slightly and no gap shows at the waist. The shoes bring the lowest point to -1.
    k.Pair(CylM(0.12f, 0.95f, jeans, 6), Vec3(0, -0.52f, 0.17f));
    k.Pair(RBoxM(Vec3(0.42f, 0.16f, 0.24f), 0.06f, Color::Bytes(60, 50, 60)), Vec3(-0.08f, -0.92f, 0.17f));
    MeshData shirt = RBoxM(Vec3(0.46f, 0.9f, 0.6f), 0.14f, shirtA);
    // p.y is still relative to the shirt's own centre here, so adding 0.45 measures from the lower
    // edge, and the 0.9 height splits into six stripes of 0.15. For example p.y = -0.2 gives 0.25
    // / 0.15 = 1.67, stripe 1, which is shirtB.
    Paint(shirt, [&](Vec3 p, Vec3, Color) { return static_cast<int>(std::floor((p.y + 0.45f) / 0.15f)) % 2 ? shirtB : shirtA; });
    k.Add(shirt, Vec3(0, 0.38f, 0));
    k.Pair(CylM(0.09f, 0.85f, skin, 5), Vec3(0, 0.28f, 0.42f), Vec3(-14, 0, 0));
    k.Pair(SphereM(0.12f, skin, 3, 6), Vec3(0, -0.13f, 0.52f));
    k.Add(CylM(0.1f, 0.2f, skin, 6), Vec3(0, 0.9f, 0));
    k.Add(SphereM(0.44f, skin, 5, 10), Vec3(0, 1.3f, 0), Vec3(0), Vec3(1, 1.08f, 1));
    k.Add(DomeM(0.47f, hair, 3, 10), Vec3(0.05f, 1.38f, 0), Vec3(0, 0, -14), Vec3(1, 0.9f, 1));
    k.Along(ConeM(0.08f, 0.2f, Color::Bytes(240, 180, 150), 4), Vec3(-0.46f, 1.22f, 0), Vec3(-1, 0, 0));
    // The head is a ball of radius 0.44 around y 1.3, much smaller than the usual body, so the
    // eyes need their own position, spacing and size. Move them along with the head.
    look.eyes.centre = Vec3(-0.38f, 1.36f, 0);
    look.eyes.spacing = 0.16f;
    look.eyes.size = 0.13f;
    return look;
}

SkinLook Mushroom() {
    const Color cap = Color::Bytes(236, 52, 56), spot = Color::Bytes(255, 250, 240), stem = Color::Bytes(250, 236, 206);
    SkinLook look;
    MeshKit& k = look.body;
    k.Add(FrustumM(0.58f, 0.46f, 1.1f, stem, 10), Vec3(0, -0.45f, 0));
    k.Add(CylM(0.86f, 0.1f, Color::Bytes(236, 214, 180), 12), Vec3(0, 0.12f, 0));
    k.Add(DomeM(1.08f, cap, 4, 12), Vec3(0, 0.1f, 0), Vec3(0), Vec3(1, 0.78f, 1));
    const Vec3 spots[] = {{0, 1, 0}, {-0.7f, 0.55f, 0.3f}, {-0.6f, 0.5f, -0.5f}, {0.2f, 0.6f, 0.75f},
                          {0.3f, 0.65f, -0.7f}, {0.8f, 0.5f, 0.1f}, {-0.2f, 0.85f, -0.1f}};
    // The list holds rough directions, not points on the cap, so each is normalised before use.
    // The 1.06 and 0.84 follow the cap's half-width of 1.08 and height of 1.08 * 0.78 = 0.84, with
    // 0.1 as its base. The straight-up entry therefore lands at y 0.94. If the cap changes size,
    // these factors must follow or the spots sink in or float.
    for (Vec3 d : spots) {
        d = glm::normalize(d);
        Vec3 at = Vec3(d.x * 1.06f, 0.1f + d.y * 0.84f, d.z * 1.06f);
        // On a flattened cap the surface faces more upward than the direction from its centre, so
        // y is raised by 1.4 to lay each spot roughly flat against it.
        k.Along(CylM(0.2f, 0.06f, spot, 8), at, Vec3(d.x, d.y * 1.4f, d.z));
    }
    k.Pair(SphereM(0.1f, sc::kCheek, 2, 6), Vec3(-0.52f, -0.55f, 0.28f), Vec3(0, 30, 0), Vec3(0.4f, 0.7f, 1));
    look.eyes.centre = Vec3(-0.5f, -0.3f, 0);
    look.eyes.spacing = 0.2f;
    look.eyes.size = 0.17f;
    return look;
}

SkinLook Slime() {
    const Color green = Color::Bytes(116, 222, 92), light = Color::Bytes(170, 246, 140), dark = Color::Bytes(70, 170, 70);
    SkinLook look;
    MeshData blob = SphereM(1.0f, green, 7, 12);
    Paint(blob, [&](Vec3 p, Vec3 n, Color c) { return n.y > 0.6f ? light : (p.y < -0.6f ? dark : c); });
    Warp(blob, [](Vec3 p) {
        // Widening starts at zero at y -0.2, so there is no step in the outline, and reaches 1 +
        // 0.8 * 0.35 = 1.28 at y -1. Height is left alone.
        if (p.y < -0.2f) p *= Vec3(1.0f + (-0.2f - p.y) * 0.35f, 1, 1.0f + (-0.2f - p.y) * 0.35f);  // sags at the bottom
        return p;
    });
    look.body.Add(blob, Vec3(0), Vec3(0), Vec3(1, 0.8f, 1));
    look.body.Add(ConeM(0.45f, 0.6f, light, 8), Vec3(0.1f, 0.88f, 0), Vec3(0, 0, -18));
    look.body.Add(SphereM(0.16f, Color::Bytes(236, 255, 226), 2, 6), Vec3(-0.5f, 0.55f, -0.45f), Vec3(0),
                  Vec3(1, 0.6f, 1));
    look.body.Add(BoxM(Vec3(0.08f, 0.08f, 0.3f), Color::Bytes(40, 90, 40)), Vec3(-1.0f, -0.18f, 0));
    look.eyes.centre = Vec3(-0.88f, 0.12f, 0);
    look.eyes.size = 0.26f;
    return look;
}

SkinLook Stickman() {
    const Color ink = Color::Bytes(36, 34, 44);
    SkinLook look;
    MeshKit& k = look.body;
    constexpr float kLimb = 0.11f;
    // Draws a rod centred between a and b, plus a ball at b only. Chained calls start where the
    // previous one ended, so that ball also rounds the joint. The two points must differ, as b - a
    // supplies the rod's direction.
    auto limb = [&](Vec3 a, Vec3 b) {
        k.Along(CylM(kLimb, glm::length(b - a), ink, 6), (a + b) * 0.5f, b - a);
        k.Add(SphereM(kLimb, ink, 3, 6), b);
    };
    const Vec3 hip(0, -0.15f, 0), neck(0, 0.6f, 0);
    limb(hip, neck);
    limb(hip, Vec3(-0.45f, -0.55f, 0.18f));
    limb(Vec3(-0.45f, -0.55f, 0.18f), Vec3(-0.3f, -0.98f, 0.18f));
    limb(hip, Vec3(0.3f, -0.6f, -0.18f));
    limb(Vec3(0.3f, -0.6f, -0.18f), Vec3(0.62f, -0.9f, -0.18f));
    limb(Vec3(0, 0.45f, 0), Vec3(0.35f, 0.0f, 0.35f));
    limb(Vec3(0.35f, 0.0f, 0.35f), Vec3(0.2f, -0.3f, 0.4f));
    limb(Vec3(0, 0.45f, 0), Vec3(-0.4f, 0.2f, -0.35f));
    limb(Vec3(-0.4f, 0.2f, -0.35f), Vec3(-0.62f, 0.5f, -0.4f));
    // The hip is only ever a start point, so no limb call has put a ball there. The shoulders at y
    // 0.45 need none, being inside the torso rod.
    k.Add(SphereM(kLimb, ink, 3, 6), hip);
    k.Add(SphereM(0.5f, ink, 5, 10), Vec3(0, 1.05f, 0));
    look.eyes.centre = Vec3(-0.42f, 1.1f, 0);
    look.eyes.spacing = 0.18f;
    look.eyes.size = 0.16f;
    return look;
}

SkinLook Tortoise() {
    const Color shellA = Color::Bytes(96, 164, 74), shellB = Color::Bytes(70, 128, 56), rim = Color::Bytes(196, 160, 86);
    const Color skin = Color::Bytes(176, 212, 108);
    SkinLook look;
    MeshKit& k = look.body;
    MeshData shell = DomeM(1.0f, shellA, 3, 8);
    int face = 0;
    Paint(shell, [&](Vec3 p, Vec3, Color) {
        ++face;
        // Ring number and segment number are added and the parity picks the colour, which makes a
        // checkerboard: p.y = 0.5 is ring 1, so its colours are shifted by one against ring 0.
        // With 8 segments, an even count, the pattern also closes where the angle wraps, and the
        // value 8 reached at exactly pi has the same parity as 0.
        float ring = std::floor(p.y * 2.6f);
        float seg = std::floor((std::atan2(p.z, p.x) / kTau + 0.5f) * 8);
        return (static_cast<int>(ring + seg) % 2) ? shellA : shellB;
    });
    k.Add(shell, Vec3(0.08f, -0.5f, 0), Vec3(0), Vec3(0.98f, 0.95f, 0.9f));
    k.Add(CylM(1.0f, 0.18f, rim, 12), Vec3(0.08f, -0.52f, 0), Vec3(0), Vec3(1.02f, 1, 0.92f));
    // The head stretches to about x -1.4 (0.4 * 1.1 in front of its centre), and the mouth and
    // eyes below are placed against that front, so all three move together.
    k.Add(SphereM(0.4f, skin, 5, 8), Vec3(-0.96f, -0.12f, 0), Vec3(0), Vec3(1.1f, 0.92f, 0.95f));
    k.Add(CylM(0.2f, 0.4f, skin, 6), Vec3(-0.72f, -0.4f, 0), Vec3(0, 0, 60));
    for (float x : {-0.45f, 0.55f})
        k.Pair(CylM(0.2f, 0.42f, skin, 6), Vec3(x, -0.78f, 0.5f));
    k.Along(ConeM(0.12f, 0.3f, skin, 4), Vec3(1.1f, -0.6f, 0), Vec3(1, -0.3f, 0));
    k.Add(BoxM(Vec3(0.06f, 0.05f, 0.22f), Color::Bytes(70, 80, 40)), Vec3(-1.38f, -0.25f, 0));
    look.eyes.centre = Vec3(-1.22f, 0.0f, 0);
    look.eyes.spacing = 0.17f;
    look.eyes.size = 0.15f;
    return look;
}

SkinLook Dirt() {
    const Color soil = Color::Bytes(134, 88, 56), dark = Color::Bytes(104, 66, 42), light = Color::Bytes(160, 112, 72);
    SkinLook look;
    MeshData clod = SphereM(1.0f, soil, 5, 9);
    Jitter(clod, 0.1f, 11);
    std::uint32_t n = 0;
    Paint(clod, [&](Vec3, Vec3 nrm, Color c) {
        // The number is drawn before the early return so that each call uses up one value,
        // whichever colour it gets. Drawing it later would make the speckles depend on how many
        // light faces came before.
        float h = Hash01(5, n++);
        if (nrm.y > 0.7f) return light;
        return h < 0.25f ? dark : (h > 0.85f ? light : c);
    });
    look.body.Add(clod, Vec3(0), Vec3(0), Vec3(1.02f, 0.86f, 1));
    const Vec3 pebbles[] = {{0.55f, 0.3f, 0.75f}, {0.75f, -0.3f, -0.6f}, {-0.4f, 0.62f, -0.55f}};
    for (Vec3 p : pebbles) {
        MeshData peb = SphereM(0.16f, Color::Bytes(170, 166, 160), 2, 5);
        look.body.Add(peb, p);
    }
    const Color leaf = Color::Bytes(110, 200, 70);
    look.body.Add(CylM(0.04f, 0.35f, leaf, 4), Vec3(0.05f, 0.98f, 0));
    look.body.Add(SphereM(0.22f, leaf, 2, 6), Vec3(-0.1f, 1.16f, 0.14f), Vec3(0, 0, 30), Vec3(1, 0.25f, 0.6f));
    look.body.Add(SphereM(0.22f, leaf, 2, 6), Vec3(0.18f, 1.16f, -0.12f), Vec3(0, 0, -30), Vec3(1, 0.25f, 0.6f));
    look.eyes.centre = Vec3(-0.86f, 0.14f, 0);
    return look;
}

SkinLook Rainbow() {
    const Color bands[] = {Color::Bytes(240, 60, 70),  Color::Bytes(255, 150, 50), Color::Bytes(255, 226, 70),
                           Color::Bytes(80, 204, 100), Color::Bytes(70, 150, 250)};
    SkinLook look;
    // The ball goes into hue and not body, so it has to be white for the cycling colour to show
    // undimmed. The arch and clouds go into body and keep their fixed colours.
    look.hue.Add(SphereM(0.96f, Color::Bytes(255, 255, 255), 7, 12));
    // A little rainbow arch over the head, standing on two clouds.
    for (int i = 0; i < 5; ++i) {
        // Radii step from 0.96 down to 0.60. Neighbours are 0.09 apart while each tube is 0.11
        // thick, so the bands overlap slightly and leave no gaps.
        MeshData band = TorusM(0.96f - 0.09f * i, 0.055f, bands[i], 16, 4);
        // Nothing is cut away: the unwanted half is pressed onto the plane z = 0, which ends up as
        // the arch's base at y 0.35. There it is hidden by the ball and, at the ends, by the
        // clouds.
        Warp(band, [](Vec3 p) { p.z = std::min(p.z, 0.0f); return p; });  // the upper half once stood up
        look.body.Add(band, Vec3(0.25f, 0.35f, 0), Vec3(90, 90, 0));
    }
    const Color cloud = Color::Bytes(255, 255, 255);
    // The clouds are centred near z 0.8 because the arch's feet lie between 0.60 and 0.96 on each
    // side. They have to cover those cut ends.
    for (float s : {1.0f, -1.0f}) {
        look.body.Add(SphereM(0.26f, cloud, 3, 7), Vec3(0.25f, 0.4f, 0.8f * s));
        look.body.Add(SphereM(0.2f, cloud, 3, 7), Vec3(0.05f, 0.36f, 0.92f * s));
        look.body.Add(SphereM(0.19f, cloud, 3, 7), Vec3(0.45f, 0.34f, 0.92f * s));
    }
    look.eyes.centre = Vec3(-0.82f, 0.12f, 0);
    return look;
}

SkinLook Diduridi() {
    const Color blue = Color::Bytes(58, 108, 220), light = Color::Bytes(120, 164, 250);
    SkinLook look;
    MeshData fluff = SphereM(1.0f, blue, 6, 11);
    Jitter(fluff, 0.07f, 21);
    Paint(fluff, [&](Vec3, Vec3 n, Color c) { return (n.x < -0.4f && n.y < 0.1f) ? light : c; });
    look.body.Add(fluff, Vec3(0), Vec3(0), Vec3(1, 0.95f, 1));
    for (int i = 0; i < 14; ++i) {  // tufts of fur
        // a is the angle around the vertical and b * 1.5 the angle away from straight up, so d has
        // length 1 by construction. For hashes from 0 to 1 that second angle runs from 0.3 to 1.65
        // radians, from near the top to just below the middle.
        float a = kTau * Hash01(3, i), b = 0.2f + 0.9f * Hash01(4, i);
        Vec3 d(std::cos(a) * std::sin(b * 1.5f), std::cos(b * 1.5f), std::sin(a) * std::sin(b * 1.5f));
        // Tufts pointing forward are dropped to keep the face clear, so fewer than 14 may be
        // drawn.
        if (d.x < -0.5f) continue;
        look.body.Along(ConeM(0.16f, 0.36f, blue, 4), d * 0.95f, d);
    }
    for (float s : {1.0f, -1.0f}) {  // antennae with yellow bobbles
        // The antenna's root is (0, 0.9, 0.2 * s), just inside the body, and is written out twice
        // below: once for the midpoint and once for the direction. Both have to change together.
        // The rod is 0.65 long for a span of about 0.69, and the bobble hides the shortfall at the
        // tip.
        Vec3 tip(-0.1f, 1.55f, 0.42f * s);
        look.body.Along(CylM(0.04f, 0.65f, Color::Bytes(40, 70, 160), 4), (tip + Vec3(0, 0.9f, 0.2f * s)) * 0.5f,
                        tip - Vec3(0, 0.9f, 0.2f * s));
        look.body.Add(SphereM(0.13f, Color::Bytes(255, 220, 60), 3, 6), tip);
    }
    look.body.Pair(WedgeM(Vec3(0.24f, 0.14f, 0.34f), Color::Bytes(255, 200, 60)), Vec3(-0.3f, -0.92f, 0.36f),
                   Vec3(0, -90, 0));
    look.body.Add(SphereM(0.2f, Color::Bytes(230, 70, 90), 2, 6), Vec3(-0.9f, -0.2f, 0), Vec3(0), Vec3(0.5f, 0.5f, 1));
    look.eyes.centre = Vec3(-0.82f, 0.3f, 0);
    look.eyes.size = 0.3f;
    look.eyes.spacing = 0.34f;
    return look;
}

SkinLook Vornik() {
    const Color teal = Color::Bytes(52, 196, 184), dark = Color::Bytes(30, 44, 66);
    SkinLook look;
    MeshKit& k = look.body;
    k.Add(RBoxM(Vec3(1.6f, 1.5f, 1.7f), 0.36f, teal, 2), Vec3(0, 0.05f, 0));
    k.Add(RBoxM(Vec3(0.12f, 0.9f, 1.26f), 0.06f, dark, 1), Vec3(-0.76f, 0.12f, 0));
    k.Pair(CylM(0.22f, 0.16f, sc::kSilver, 8), Vec3(0, 0.1f, 0.88f), Vec3(90, 0, 0));
    k.Add(CylM(0.05f, 0.5f, sc::kSilver, 5), Vec3(0, 1.02f, 0));
    k.Pair(RBoxM(Vec3(0.5f, 0.22f, 0.36f), 0.08f, Color::Bytes(40, 140, 136)), Vec3(-0.05f, -0.86f, 0.42f));
    look.glow.Add(SphereM(0.14f, Color::Bytes(255, 80, 90), 3, 6), Vec3(0, 1.3f, 0));
    look.glow.Add(BoxM(Vec3(0.05f, 0.07f, 0.4f), Color::Bytes(120, 255, 240)), Vec3(-0.84f, -0.15f, 0));
    // Glowing screen eyes (they blink like the others).
    look.eyes.centre = Vec3(-0.84f, 0.22f, 0);
    // Positions here are relative to eyes.centre, so the eyes land at x -0.84, barely in front of
    // the dark screen, whose face is at -0.82. Moved further back they would vanish into it.
    look.customEyes.Pair(RBoxM(Vec3(0.05f, 0.34f, 0.22f), 0.06f, Color::Bytes(120, 255, 240), 1), Vec3(0, 0, 0.28f));
    look.customEyesGlow = true;
    return look;
}

SkinLook GoodObserver() {
    const Color white = Color::Bytes(246, 246, 250), iris = Color::Bytes(70, 170, 236), ring = Color::Bytes(36, 96, 176);
    const Color lid = Color::Bytes(170, 120, 226), vein = Color::Bytes(255, 200, 210);
    SkinLook look;
    MeshData ball = SphereM(1.0f, white, 9, 16);
    std::uint32_t n = 0;
    // Veins are kept off the front, where the iris sits. Because && stops early, n only advances
    // for normals that pass the first test, so changing the -0.2 limit also reshuffles the veins.
    Paint(ball, [&](Vec3, Vec3 nrm, Color c) { return (nrm.x > -0.2f && Hash01(17, n++) < 0.06f) ? vein : c; });
    look.body.Add(ball);
    // The lid: a cap over the top of the ball, tipped back, with three lashes at its front edge.
    look.body.Add(CapM(1.06f, 0.55f, lid, 10, 16), Vec3(0), Vec3(0, 0, 16));
    for (int i = -1; i <= 1; ++i)
        look.body.Along(ConeM(0.06f, 0.34f, sc::kDark, 4), Vec3(-0.66f, 0.78f, 0.28f * i), Vec3(-0.7f, 1, 0.55f * i));
    look.body.Pair(RBoxM(Vec3(0.42f, 0.16f, 0.3f), 0.06f, lid), Vec3(-0.1f, -0.94f, 0.38f));
    // The iris, pupil and glint sit on the front of the ball; the blink narrows them.
    look.eyes.centre = Vec3(-0.93f, 0.0f, 0);
    // Turning the flattened balls by 90 degrees makes them discs facing forward. Each layer's
    // front lies further towards -x than the last (about -0.02, -0.07, -0.09 and -0.18), which is
    // what keeps iris, pupil and glint visible on top of each other.
    look.customEyes.Add(SphereM(0.5f, ring, 3, 14), Vec3(0.06f, 0, 0), Vec3(0, 0, 90), Vec3(1, 0.16f, 1));
    look.customEyes.Add(SphereM(0.42f, iris, 3, 14), Vec3(0.0f, 0, 0), Vec3(0, 0, 90), Vec3(1, 0.16f, 1));
    look.customEyes.Add(SphereM(0.2f, Color::Bytes(20, 22, 34), 3, 10), Vec3(-0.05f, 0, 0), Vec3(0, 0, 90),
                        Vec3(1, 0.18f, 1));
    look.customEyes.Add(SphereM(0.08f, Color::White(), 2, 6), Vec3(-0.1f, 0.14f, -0.12f));
    return look;
}

SkinLook Envoy() {
    const Color robe = Color::Bytes(132, 62, 190), hood = Color::Bytes(104, 44, 156), horn = Color::Bytes(244, 232, 214);
    SkinLook look;
    MeshKit& k = look.body;
    MeshData gown = FrustumM(0.95f, 0.5f, 1.3f, robe, 10);
    Paint(gown, [&](Vec3 p, Vec3, Color c) { return p.y < -0.5f ? Color::Bytes(96, 40, 146) : c; });
    k.Add(gown, Vec3(0, -0.35f, 0));
    k.Add(SphereM(0.66f, hood, 5, 10), Vec3(0.02f, 0.6f, 0));
    k.Add(SphereM(0.5f, Color::Bytes(44, 24, 60), 4, 10), Vec3(-0.26f, 0.56f, 0), Vec3(0), Vec3(0.7f, 0.86f, 0.92f));
    k.Pair(ConeM(0.14f, 0.5f, horn, 5), Vec3(0, 1.16f, 0.32f), Vec3(28, 0, 8));
    k.Along(CylM(0.04f, 0.6f, hood, 4), Vec3(0.95f, -0.7f, 0), Vec3(1, 0.7f, 0));
    k.Along(ConeM(0.12f, 0.2f, Color::Bytes(200, 40, 60), 3), Vec3(1.2f, -0.48f, 0), Vec3(1, 0.7f, 0),
            Vec3(1, 1, 0.4f));
    // The fork held in the right hand, upright.
    k.Add(ForkMesh(2.7f), Vec3(-0.25f, -1.0f, 0.92f), Vec3(0, 90, 6));
    // The fist closes around the fork's shaft, so it has to move whenever the fork does.
    k.Add(SphereM(0.16f, hood, 3, 6), Vec3(-0.24f, 0.08f, 0.84f));
    look.eyes.centre = Vec3(-0.58f, 0.58f, 0);
    look.eyes.spacing = 0.18f;
    look.eyes.size = 0.15f;
    look.eyes.white = Color::Bytes(255, 224, 90);
    look.eyes.pupil = Color::Bytes(190, 20, 40);
    return look;
}

// The body kit stays empty here: the orb, rays and ring are all emissive, and the glass shell of
// radius 1 leaves a 0.2 halo around the orb of radius 0.8.
SkinLook Photon() {
    const Color core = Color::Bytes(255, 206, 70), halo = Color::Bytes(255, 250, 200);
    SkinLook look;
    MeshData orb = SphereM(0.8f, core, 7, 12);
    Paint(orb, [&](Vec3, Vec3 n, Color c) { return n.y > 0.5f ? Color::Bytes(255, 236, 140) : c; });
    look.glow.Add(orb);
    look.glass.Add(SphereM(1.0f, Color(1.0f, 0.95f, 0.6f, 0.35f), 6, 12));
    look.glassGlow = true;
    for (int i = 0; i < 8; ++i) {
        float a = kTau * i / 8;
        // The rays stand 45 degrees apart around the x axis, starting straight up. The constant
        // 0.35 tilts them backwards, away from the face. d is about 1.06 long, so it is normalised
        // before being scaled to the 0.98 radius.
        Vec3 d(0.35f, std::cos(a), std::sin(a));
        look.glow.Along(ConeM(0.16f, 0.5f, halo, 4), glm::normalize(d) * 0.98f, d, Vec3(1, 1, 0.5f));
    }
    // The 90 degree turn stands the ring upright, so that it circles the face when seen from the
    // front.
    look.glow.Add(TorusM(1.1f, 0.05f, halo, 18, 4), Vec3(0.1f, 0, 0), Vec3(0, 0, 90));
    look.eyes.centre = Vec3(-0.8f, 0.22f, 0);
    look.eyes.pupil = Color::Bytes(120, 70, 20);
    return look;
}
}  // namespace

// The shaft takes 78 percent of length and the crossbar sits on its upper end. For length 2.7 that
// is 2.106 of shaft and 0.594 for the tines.
MeshKit ForkMesh(float length) {
    const Color shaft = skin_colors::kFork, tines = skin_colors::kForkTines;
    MeshKit k;
    const float shaftLen = length * 0.78f;
    k.Add(CylM(0.07f, shaftLen, shaft, 6), Vec3(0, shaftLen * 0.5f, 0));
    k.Add(BoxM(Vec3(0.62f, 0.12f, 0.14f), tines), Vec3(0, shaftLen, 0));
    const float tineLen = length - shaftLen;
    for (int i = -1; i <= 1; ++i) {
        float h = i == 0 ? tineLen * 1.1f : tineLen;
        // Each tine is a rod of 0.7 h with a cone of 0.4 h on top, so it rises 1.1 h above the
        // crossbar. The middle one also has a larger h, which puts its tip at about 1.046 times
        // length. Allow for that when fitting the fork into a space.
        k.Add(CylM(0.05f, h * 0.7f, tines, 4), Vec3(0.27f * i, shaftLen + h * 0.35f, 0));
        k.Add(ConeM(0.08f, h * 0.4f, tines, 4), Vec3(0.27f * i, shaftLen + h * 0.7f + h * 0.2f, 0));
    }
    return k;
}

// Photon is the default, so it serves 21 and also an index meant for a bird or a thing. A new
// creature needs its own case here, or it will appear as the photon.
SkinLook CreatureLook(int index) {
    switch (index) {
        case 2: return Apple();
        case 3: return Ball();
        case 4: return SkinnyMan();
        case 5: return Mushroom();
        case 6: return Slime();
        case 8: return Stickman();
        case 10: return Tortoise();
        case 11: return Dirt();
        case 13: return Rainbow();
        case 15: return Diduridi();
        case 16: return Vornik();
        case 17: return GoodObserver();
        case 20: return Envoy();
        default: return Photon();
    }
}

}  // namespace content::art
