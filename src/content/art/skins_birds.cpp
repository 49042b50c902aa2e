// The four birds: round chicks that differ by colour and by a feature (crest, tail, curl, cockatoo crest).
#include "content/art/skins.hpp"

namespace content::art {

namespace {
namespace sc = skin_colors;

// Bird chooses the head and tail pieces in switches without a default, so a new enumerator draws
// nothing until it gets a case there.
enum class Crest { None, Tuft, Curl, Cockatoo };
enum class Tail { Short, Long, Fan };

// The four looks fill this by position and the first four fields share one type, so reordering
// them would still compile and swap colours. The crest colour matters even with Crest::None,
// because the Long and Fan tails use it too.
struct BirdStyle {
    Color body, belly, wing, crest;
    Crest crestKind;
    Tail tail;
    bool cheeks;
    bool brows;
};

//                         body                    belly                    wing                    crest
const BirdStyle kBlue = {Color::Bytes(66, 156, 240), Color::Bytes(222, 242, 255), Color::Bytes(44, 112, 212),
                         Color::Bytes(40, 98, 200), Crest::Tuft, Tail::Short, false, false};
const BirdStyle kGray = {Color::Bytes(150, 158, 172), Color::Bytes(232, 232, 236), Color::Bytes(104, 112, 128),
                         Color::Bytes(84, 90, 104), Crest::None, Tail::Fan, false, true};
const BirdStyle kYellow = {Color::Bytes(255, 214, 54), Color::Bytes(255, 246, 196), Color::Bytes(246, 170, 30),
                           Color::Bytes(246, 160, 24), Crest::Curl, Tail::Short, true, false};
const BirdStyle kWhite = {Color::Bytes(246, 246, 250), Color::Bytes(255, 255, 255), Color::Bytes(214, 220, 232),
                          Color::Bytes(255, 204, 40), Crest::Cockatoo, Tail::Long, true, false};

SkinLook Bird(const BirdStyle& s) {
    SkinLook look;
    MeshKit& k = look.body;
    MeshData body = SphereM(1.0f, s.body, 7, 12);
    // The belly colour goes where the normal points forward and not much upward, leaving the back
    // in the body colour. The test sees the round sphere, before Add flattens it to 0.94 of its
    // height.
    Paint(body, [&](Vec3, Vec3 n, Color c) { return (n.x < -0.35f && n.y < 0.2f) ? s.belly : c; });
    k.Add(body, Vec3(0), Vec3(0), Vec3(1, 0.94f, 1));
    // Beak: a chunky diamond pointing forward, with a darker lower half.
    k.Along(ConeM(0.24f, 0.5f, sc::kBeak, 4), Vec3(-1.08f, 0.0f, 0), Vec3(-1, -0.12f, 0), Vec3(1, 1, 0.8f));
    // Wings: flattened blobs on the sides, tipped back.
    k.Pair(SphereM(0.5f, s.wing, 3, 8), Vec3(0.12f, -0.08f, 0.94f), Vec3(0, 0, 22), Vec3(1.05f, 0.62f, 0.28f));
    // Feet.
    k.Pair(WedgeM(Vec3(0.22f, 0.14f, 0.4f), sc::kFeet), Vec3(-0.32f, -0.92f, 0.34f), Vec3(0, -90, 0));
    if (s.cheeks) k.Pair(SphereM(0.14f, sc::kCheek, 2, 6), Vec3(-0.82f, -0.06f, 0.6f), Vec3(0, 35, 0),
                         Vec3(0.4f, 0.7f, 1));
    if (s.brows) k.Pair(BoxM(Vec3(0.1f, 0.08f, 0.3f), sc::kDark), Vec3(-0.86f, 0.6f, 0.36f), Vec3(0, 12, -10));
    switch (s.crestKind) {
        case Crest::None: break;
        case Crest::Tuft:
            // Each spike sits further back and leans further back than the one before: x -0.1 with
            // lean 0.25 at i = 0, x 0.26 with lean 0.95 at i = 2.
            for (int i = 0; i < 3; ++i)
                k.Along(ConeM(0.16f, 0.62f, s.crest, 4), Vec3(-0.1f + 0.18f * i, 0.92f - 0.04f * i, 0),
                        Vec3(0.25f + 0.35f * i, 1, 0), Vec3(1, 1, 0.6f));
            break;
        case Crest::Curl:
            k.Add(TorusM(0.16f, 0.06f, s.crest, 10, 4), Vec3(0.0f, 1.06f, 0), Vec3(90, 0, 0));
            break;
        case Crest::Cockatoo:
            // The feathers grow as they turn from leaning forward to leaning back: lean -0.45 and
            // height 0.8 at i = 0, lean 0.9 and height 1.1 at i = 3.
            for (int i = 0; i < 4; ++i)
                k.Along(ConeM(0.15f, 0.8f + 0.1f * i, s.crest, 4), Vec3(-0.25f + 0.15f * i, 0.88f - 0.05f * i, 0),
                        Vec3(-0.45f + 0.45f * i, 1, 0), Vec3(1, 1, 0.55f));
            break;
    }
    switch (s.tail) {
        case Tail::Short:
            k.Along(ConeM(0.3f, 0.55f, s.wing, 4), Vec3(1.0f, -0.1f, 0), Vec3(1, 0.5f, 0), Vec3(1, 1, 0.5f));
            break;
        case Tail::Long:
            for (int i = -1; i <= 1; ++i)
                k.Along(ConeM(0.2f, 1.1f, s.crest, 4), Vec3(1.0f, -0.05f, 0.16f * i), Vec3(1, 0.6f, 0.25f * i),
                        Vec3(1, 1, 0.45f));
            break;
        case Tail::Fan:
            // i % 2 is -1 for i = -1, which still counts as true, so feathers -1 and 1 take the
            // wing colour and -2, 0 and 2 the crest colour.
            for (int i = -2; i <= 2; ++i)
                k.Along(ConeM(0.2f, 0.9f, i % 2 ? s.wing : s.crest, 4), Vec3(0.95f, 0.0f, 0.1f * i),
                        Vec3(1, 0.9f, 0.45f * i), Vec3(1, 1, 0.45f));
            break;
    }
    look.eyes.centre = Vec3(-0.82f, 0.3f, 0);
    look.eyes.spacing = 0.34f;
    look.eyes.size = 0.26f;
    return look;
}
}  // namespace

// Index 0 has no case of its own: it gets the blue bird through the default, as does an index that
// belongs to no bird.
SkinLook BirdLook(int index) {
    switch (index) {
        case 1: return Bird(kGray);
        case 7: return Bird(kYellow);
        case 14: return Bird(kWhite);
        default: return Bird(kBlue);
    }
}

}  // namespace content::art
