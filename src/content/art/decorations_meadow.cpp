// The meadow's decorations: grass tufts, pebbles, a big round tree, a flowering bush, a mossy rock with
// flowers, and tall grass.
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "content/art/decorations.hpp"

namespace content::art {

namespace {
// Builds the meadow's six looks, using Flower and LeafBall for the shapes that recur. Flower grows
// up from y 0 and can be set on the ground directly, while LeafBall is centred on its origin and
// has to be raised by its caller. Leaf balls form both the tree's crown and the bush, each with
// its own seed so that the lumps differ. All parts go into the lit kits.
const Color kGrass = Color::Bytes(74, 150, 52), kGrassTip = Color::Bytes(120, 196, 70);
const Color kStone = Color::Bytes(150, 150, 160), kMoss = Color::Bytes(104, 170, 70);
const Color kBark = Color::Bytes(122, 82, 52), kLeaf = Color::Bytes(70, 160, 64), kLeafLight = Color::Bytes(110, 196, 80);
const Color kBush = Color::Bytes(60, 140, 60);
// Order matters: index 0 also colours the apples, the bush uses 0 and 1, and the flower ring
// cycles through all four.
const Color kPetals[] = {Color::Bytes(255, 90, 100), Color::Bytes(255, 255, 250), Color::Bytes(255, 210, 60),
                         Color::Bytes(180, 120, 255)};
const Color kHeart = Color::Bytes(255, 200, 40);
const Color kTallGreen = Color::Bytes(70, 140, 48), kTallTip = Color::Bytes(170, 210, 80);

MeshKit Flower(Color petal, float stem) {
    MeshKit k;
    k.Add(CylM(0.04f, stem, kGrass, 4), Vec3(0, stem * 0.5f, 0));
    for (int i = 0; i < 5; ++i) {
        float a = glm::radians(72.0f * i);
        // Five petals 72 degrees apart close the ring, and the 0.4 scale flattens each sphere into
        // a petal.
        k.Add(SphereM(0.12f, petal, 2, 5), Vec3(std::cos(a) * 0.13f, stem, std::sin(a) * 0.13f), Vec3(0),
              Vec3(1, 0.4f, 1));
    }
    k.Add(SphereM(0.08f, kHeart, 2, 5), Vec3(0, stem + 0.03f, 0));
    return k;
}

MeshKit LeafBall(float r, std::uint32_t seed) {
    MeshData ball = SphereM(r, kLeaf, 4, 8);
    Jitter(ball, r * 0.08f, seed);
    // Faces pointing within about 63 degrees of straight up get the light green, which reads as
    // sun from above.
    Paint(ball, [](Vec3, Vec3 n, Color c) { return n.y > 0.45f ? kLeafLight : c; });
    MeshKit k;
    k.Add(ball);
    return k;
}
}  // namespace

DecoSet MeadowDecorations() {
    DecoSet d;
    d.grass.lit.Add(Blades(5, 0.8f, 0.18f, kGrass, kGrassTip, 3, 0.13f), Vec3(0, kGrassBase, 0));

    d.stone.lit.Add(Rock(0.42f, kStone, 7, 0.6f), Vec3(0, kGrassBase - 0.05f, 0));
    d.stone.lit.Add(Rock(0.2f, kStone, 8, 0.7f), Vec3(0.42f, kGrassBase - 0.03f, 0.2f));

    // Big round tree: a tall trunk (its lower part hides in a side piece) under a crown of leaf balls.
    MeshKit& t = d.large.lit;
    // The trunk runs from -11.2 to 0.8, ending inside the main leaf ball, whose underside is near
    // -1.4.
    t.Add(FrustumM(1.0f, 0.62f, 12.0f, kBark, 7), Vec3(0, kLargeBase + 6.0f, 0));
    t.Add(FrustumM(1.6f, 1.0f, 0.8f, kBark, 7), Vec3(0, kLargeBase + 0.4f, 0));
    // Branches and crown use heights about the placement origin, not kLargeBase, so changing that
    // constant moves the trunk alone.
    t.Along(FrustumM(0.4f, 0.2f, 3.0f, kBark, 5), Vec3(1.2f, -1.6f, 0.3f), Vec3(1, 1, 0.2f));
    t.Along(FrustumM(0.35f, 0.2f, 2.6f, kBark, 5), Vec3(-1.1f, -1.0f, -0.4f), Vec3(-1, 1.2f, -0.3f));
    t.Add(LeafBall(4.0f, 11), Vec3(0, 2.6f, 0));
    t.Add(LeafBall(2.9f, 12), Vec3(2.6f, 0.8f, 1.6f));
    t.Add(LeafBall(2.8f, 13), Vec3(-2.5f, 1.2f, -1.4f));
    t.Add(LeafBall(2.4f, 14), Vec3(-0.8f, 1.0f, 2.8f));
    t.Add(LeafBall(2.6f, 15), Vec3(0.6f, 5.8f, -0.4f));
    for (int i = 0; i < 7; ++i) {  // a few red apples
        // Seven steps of 51 degrees make 357, almost a full ring. Height runs from 0.5 at hash 0
        // to 4.0 at hash 1, and the radius below from 3.6 to 4.2, out near the crown's surface.
        float a = glm::radians(51.0f * i + 10), y = 0.5f + 3.5f * Hash01(16, i);
        float r = 3.6f + 0.6f * Hash01(17, i);
        t.Add(SphereM(0.3f, kPetals[0], 3, 6), Vec3(std::cos(a) * r, y, std::sin(a) * r));
    }

    // Flowering bush.
    MeshKit& b = d.side.lit;
    // The squashed half-height is 1.105 against a centre at 1.1, so the ball just touches the
    // ground; the two smaller ones sink slightly.
    b.Add(LeafBall(1.3f, 21), Vec3(0, kSideBase + 1.1f, 0), Vec3(0), Vec3(1, 0.85f, 1));
    b.Add(LeafBall(1.0f, 22), Vec3(1.1f, kSideBase + 0.8f, 0.5f), Vec3(0), Vec3(1, 0.85f, 1));
    b.Add(LeafBall(0.95f, 23), Vec3(-0.9f, kSideBase + 0.75f, -0.7f), Vec3(0), Vec3(1, 0.85f, 1));
    for (int i = 0; i < 9; ++i) {
        float a = glm::radians(40.0f * i), r = 1.1f + 0.2f * Hash01(24, i);
        // Even steps are red and odd ones white. With nine blossoms, the first and last are both
        // red.
        b.Add(SphereM(0.16f, kPetals[i % 2 ? 1 : 0], 2, 5),
              Vec3(std::cos(a) * r, kSideBase + 1.0f + 0.7f * Hash01(25, i), std::sin(a) * r));
    }

    // A mossy rock ringed by flowers.
    MeshKit& g = d.group.lit;
    g.Add(Rock(1.1f, kStone, 31, 0.7f, kMoss), Vec3(0, kGroupBaseLow - 0.1f, 0));
    g.Add(Rock(0.55f, kStone, 32, 0.7f, kMoss), Vec3(1.2f, kGroupBaseLow - 0.05f, 0.7f));
    const Vec3 spots[] = {{-1.4f, 0, 0.5f}, {-1.0f, 0, -1.1f}, {0.4f, 0, -1.4f}, {1.5f, 0, -0.5f}, {-0.3f, 0, 1.4f},
                          {1.9f, 0, 0.9f}};
    // The loop bound must match the length of `spots`. Colours wrap after four, so the last two
    // flowers are red and white again, and the stems measure 0.55 to 0.8.
    for (int i = 0; i < 6; ++i)
        g.Add(Flower(kPetals[i % 4], 0.55f + 0.25f * Hash01(33, i)), spots[i] + Vec3(0, kGroupBaseLow, 0));
    g.Add(Blades(6, 0.7f, 0.3f, kGrass, kGrassTip, 34, 0.12f), Vec3(-0.6f, kGroupBaseLow, 0.9f));

    // Rooted at y 0, because the rig lowers the whole tuft to its base.
    d.tall.lit.Add(Blades(11, 3.2f, 0.7f, kTallGreen, kTallTip, 41, 0.2f));
    return d;
}

}  // namespace content::art
