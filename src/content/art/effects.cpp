// Effect templates: the death bursts of each skin, the trail puffs, the coin, the snow, the coin shower and
// the envoy's fork. Every effect but the snow removes itself when done.
#include <cmath>
#include <string>
#include <vector>

#include "content/art/art.hpp"
#include "content/art/kit.hpp"
#include "content/art/skins.hpp"
#include "host/anim/animator.hpp"
#include "host/particles.hpp"

namespace content::art {

namespace {
using host::anim::Ease;
using host::anim::Property;
using C = Color;

// A death burst: chunky pieces in the skin's colours flung out and falling, plus a quick ring of sparks.
struct BurstStyle {
    // The presets below fill these members by position, so their order matters. Members a preset
    // leaves out keep the defaults given here.
    std::vector<Color> chunks;
    std::vector<Color> sparks;
    // Integer division gives the sparks: 52 chunks bring 17, and 60 bring 20.
    int count = 52;          // chunks; sparks are a third of that
    // Chunks start at 0.35 of this up to all of it, so 13 gives 4.55 to 13. The sparks' speeds are
    // scaled from it too.
    float speed = 13;        // top chunk speed
    // Written as a positive number; Burst negates it to pull the chunks down. Sparks have no
    // gravity.
    float gravity = 22;
    Vec2 size{0.35f, 0.8f};
};

const BurstStyle kDefaultBurst{{C::Bytes(255, 255, 255), C::Bytes(255, 236, 150), C::Bytes(140, 200, 255),
                                C::Bytes(255, 170, 200)},
                               {C::Bytes(255, 250, 220)}};
const BurstStyle kClawBurst{{C::Bytes(210, 218, 230), C::Bytes(170, 226, 255, 200), C::Bytes(250, 96, 150),
                             C::Bytes(255, 214, 60)},
                            {C::Bytes(235, 250, 255)}};
const BurstStyle kDiduridiBurst{{C::Bytes(58, 108, 220), C::Bytes(120, 164, 250), C::Bytes(40, 80, 190),
                                 C::Bytes(255, 220, 60)},
                                {C::Bytes(200, 220, 255)}};
const BurstStyle kYellowBurst{{C::Bytes(246, 200, 92), C::Bytes(226, 172, 70), C::Bytes(255, 226, 110),
                               C::Bytes(255, 240, 170)},
                              {C::Bytes(255, 246, 190)}};
const BurstStyle kVornikBurst{{C::Bytes(52, 196, 184), C::Bytes(200, 208, 220), C::Bytes(30, 44, 66),
                               C::Bytes(120, 255, 240)},
                              {C::Bytes(150, 255, 245)}};
const BurstStyle kGrayBurst{{C::Bytes(176, 182, 194), C::Bytes(130, 136, 150), C::Bytes(70, 110, 160),
                             C::Bytes(255, 220, 110)},
                            {C::Bytes(230, 232, 236)}};
const BurstStyle kGlassBurst{{C::Bytes(210, 240, 255, 200), C::Bytes(255, 255, 255, 220), C::Bytes(180, 130, 230),
                              C::Bytes(70, 170, 236)},
                             {C::Bytes(240, 252, 255)}};
const BurstStyle kPurpleBurst{{C::Bytes(132, 62, 190), C::Bytes(104, 44, 156), C::Bytes(180, 110, 240),
                               C::Bytes(44, 24, 60)},
                              {C::Bytes(255, 224, 90)}};
// The trailing numbers are count 60, speed 16 and gravity 6: faster chunks than the default,
// pulled down far less, so they spread out rather than drop.
const BurstStyle kWhiteBurst{{C::Bytes(255, 255, 255), C::Bytes(255, 246, 200), C::Bytes(255, 230, 130)},
                             {C::Bytes(255, 255, 240)}, 60, 16, 6};
// Heavier than the default: up to 10 fast but pulled down at 30, so the clods stay low.
const BurstStyle kDirtBurst{{C::Bytes(134, 88, 56), C::Bytes(104, 66, 42), C::Bytes(160, 112, 72),
                             C::Bytes(170, 166, 160), C::Bytes(110, 200, 70)},
                            {C::Bytes(190, 150, 110)}, 60, 10, 30, {0.3f, 0.75f}};
const BurstStyle kRainbowBurst{{C::Bytes(255, 86, 86), C::Bytes(255, 170, 60), C::Bytes(255, 232, 80),
                                C::Bytes(110, 224, 110), C::Bytes(90, 170, 255), C::Bytes(190, 120, 255)},
                               {C::Bytes(255, 255, 255)}, 60};
const BurstStyle kAppleBurst{{C::Bytes(232, 44, 56), C::Bytes(250, 92, 92), C::Bytes(255, 240, 200),
                              C::Bytes(96, 196, 64)},
                             {C::Bytes(255, 220, 220)}};

// A trail puff: born up to 2 under the walking surface (the trail is spawned 3 under the avatar's pivot), it
// pops up behind the avatar; the 30 copies of a take-off or landing make a ring of dust around it.
struct PuffStyle {
    std::vector<Color> colors;
};
const PuffStyle kDustPuff{{C::Bytes(244, 238, 222, 220), C::Bytes(226, 218, 200, 220)}};
const PuffStyle kWhitePuff{{C::Bytes(255, 255, 255, 230), C::Bytes(255, 246, 200, 230)}};
const PuffStyle kPurplePuff{{C::Bytes(160, 90, 220, 220), C::Bytes(110, 50, 160, 220)}};
const PuffStyle kDirtPuff{{C::Bytes(134, 88, 56, 230), C::Bytes(104, 66, 42, 230), C::Bytes(160, 112, 72, 230)}};

// Coin tunings.
const Color kGold = C::Bytes(255, 196, 40), kGoldDark = C::Bytes(226, 150, 24), kGoldLight = C::Bytes(255, 230, 120);
// The rim and the face discs are sized from this, but the star in CoinMesh has fixed sizes and
// does not follow a new radius.
constexpr float kCoinRadius = 0.72f;
constexpr float kCoinSpin = 200;

host::ParticleEmitter* Emitter(host::GameObject* o) { return o->AddComponent<host::ParticleEmitter>(); }

// Builds a two-level template: the root emits the chunks and its child emits the sparks. Looping
// and destroyWhenDone are left at the emitter's defaults, whereas the snow sets both.
host::GameObject* Burst(host::TemplateLibrary& lib, const std::string& name, const BurstStyle& s) {
    host::GameObject* root = lib.NewObject(name);
    auto* e = Emitter(root);
    e->burst = s.count;
    e->colors = s.chunks;
    e->lifetime = {0.55f, 1.15f};
    e->speed = {s.speed * 0.35f, s.speed};
    e->direction = Vec3(0, 1, 0);
    e->spread = 110;
    e->shapeRadius = 0.6f;
    e->gravity = Vec3(0, -s.gravity, 0);
    e->drag = 1.6f;
    e->startSize = s.size;
    e->endSizeFactor = 0.25f;
    e->endAlpha = 0.2f;
    host::GameObject* sparks = lib.NewObject("sparks", root);
    auto* k = Emitter(sparks);
    k->burst = s.count / 3;
    k->colors = s.sparks;
    k->lifetime = {0.25f, 0.5f};
    // The slowest spark starts faster than the fastest chunk, 14.3 against 13 for the default
    // style, so the ring runs ahead of the pieces before its strong drag slows it.
    k->speed = {s.speed * 1.1f, s.speed * 1.7f};
    k->spread = 180;
    k->gravity = Vec3(0);
    k->drag = 5;
    k->startSize = {0.18f, 0.32f};
    k->endSizeFactor = 0.1f;
    k->emissive = true;
    return root;
}

host::GameObject* Puff(host::TemplateLibrary& lib, const std::string& name, const PuffStyle& s) {
    host::GameObject* root = lib.NewObject(name);
    auto* e = Emitter(root);
    // Kept to two because copies are spawned in bulk: the 30 of a take-off or landing already make
    // 60 particles.
    e->burst = 2;
    e->colors = s.colors;
    e->lifetime = {0.32f, 0.48f};
    e->speed = {8, 13};
    e->direction = Vec3(0, 1, 0);
    e->spread = 50;
    e->shapeBox = Vec3(0.6f, 0, 0.6f);
    e->gravity = Vec3(0, -3, 0);
    e->drag = 4;
    e->startSize = {0.3f, 0.5f};
    // Unlike the burst pieces, a puff grows while it fades, one born at 0.5 reaching 0.85, so it
    // thins out like dust.
    e->endSizeFactor = 1.7f;
    e->endAlpha = 0;
    e->maxParticles = 4;
    return root;
}

// The round parts stand along y until the 90 degree turn about z lays their axis along x. The spin
// about y added in BuildEffects then shows the two faces in turn.
MeshKit CoinMesh() {
    MeshKit k;
    // Standing on its edge: the faces look along ±x; an embossed star on each face.
    k.Add(CylM(kCoinRadius, 0.18f, kGold, 16), Vec3(0), Vec3(0, 0, 90));
    // Scale is applied before the rotation, so 1.6 on y thickens the rim along the coin's axis and
    // leaves its outline round.
    k.Add(TorusM(kCoinRadius - 0.04f, 0.07f, kGoldDark, 16, 4), Vec3(0), Vec3(0, 0, 90), Vec3(1, 1.6f, 1));
    for (float s : {-1.0f, 1.0f}) {
        // This disc reaches from 0.08 to 0.12 out while the coin's own face lies at 0.09, so it is
        // slightly sunk in and stands 0.03 proud.
        k.Add(CylM(kCoinRadius * 0.62f, 0.04f, kGoldDark, 16), Vec3(s * 0.1f, 0, 0), Vec3(0, 0, 90));
        for (int i = 0; i < 5; ++i) {
            // Kept in degrees because Add takes degrees. Turning by it about x carries a cone's +y
            // to (0, cos a, sin a), the same direction the cone is moved in, so each point aims
            // outward: at 72 that is (0, 0.31, 0.95).
            float a = 72.0f * i;
            k.Add(ConeM(0.12f, 0.34f, kGoldLight, 3), Vec3(s * 0.13f, 0, 0) +
                  Vec3(0, std::cos(glm::radians(a)), std::sin(glm::radians(a))) * 0.14f, Vec3(a, 0, 0),
                  Vec3(0.6f, 1, 1));
        }
        k.Add(CylM(0.1f, 0.06f, kGoldLight, 5), Vec3(s * 0.13f, 0, 0), Vec3(0, 0, 90));
    }
    return k;
}

// Built on the first call and shared by later ones, so every fork uses the same read-only
// controller.
std::shared_ptr<const host::anim::Controller> ForkController() {
    static const auto built = [] {
        host::anim::Controller c("envoyFork");
        // The single state pops the fork past full size by 0.12 s, settles it at 0.26, holds it
        // until 2.55 and flattens it to zero height at 2.95. The second track rocks it by 5 and
        // then -3 degrees until 0.8. Both tracks name "model", which must match the child made in
        // BuildEffects.
        c.State({.name = "stuck",
                 .tracks = {{.target = "model",
                             .property = Property::LocalScale,
                             .keys = {{0, Vec3(0.4f, 0.2f, 0.4f), Ease::EaseOut},
                                      {0.12f, Vec3(1.1f, 1.15f, 1.1f), Ease::EaseInOut},
                                      {0.26f, Vec3(1), Ease::Linear},
                                      {2.55f, Vec3(1), Ease::EaseIn},
                                      {2.95f, Vec3(0.2f, 0.0f, 0.2f)}}},
                            {.target = "model",
                             .property = Property::LocalEuler,
                             .keys = {{0, Vec3(0, 0, 0), Ease::EaseOut},
                                      {0.3f, Vec3(0, 0, 5), Ease::EaseInOut},
                                      {0.55f, Vec3(0, 0, -3), Ease::EaseInOut},
                                      {0.8f, Vec3(0, 0, 0)}}}}});
        return c.Build();
    }();
    return built;
}
}  // namespace

Effects BuildEffects(host::TemplateLibrary& lib) {
    Effects fx;
    fx.deathParticle = Burst(lib, "deathParticle", kDefaultBurst);
    fx.clawDeathParticle = Burst(lib, "clawDeathParticle", kClawBurst);
    fx.fbDeathParticle = Burst(lib, "fbDeathParticle", kDiduridiBurst);
    fx.yellowDeathParticle = Burst(lib, "yellowDeathParticle", kYellowBurst);
    fx.vornikDeathParticle = Burst(lib, "vornikDeathParticle", kVornikBurst);
    fx.grayDeathParticle = Burst(lib, "grayDeathParticle", kGrayBurst);
    fx.glassDeathParticle = Burst(lib, "glassDeathParticle", kGlassBurst);
    fx.purpleDeathParticle = Burst(lib, "purpleDeathParticle", kPurpleBurst);
    fx.whiteDeathParticle = Burst(lib, "whiteDeathParticle", kWhiteBurst);
    fx.dirtDeathParticle = Burst(lib, "dirtDeathParticle", kDirtBurst);
    fx.rainbowDeathParticle = Burst(lib, "rainbowDeathParticle", kRainbowBurst);
    fx.appleDeathParticle = Burst(lib, "appleDeathParticle", kAppleBurst);
    fx.moveParticle = Puff(lib, "moveParticle", kDustPuff);
    fx.whitemoveParticle = Puff(lib, "whitemoveParticle", kWhitePuff);
    fx.purplemoveParticle = Puff(lib, "purplemoveParticle", kPurplePuff);
    fx.dirtmoveParticle = Puff(lib, "dirtmoveParticle", kDirtPuff);

    // The envoy's fork, thrust into the ground at the death spot (its shaft's end 0.5 under the surface when
    // placed at the avatar's pivot), wobbling, then shrinking away after about 3 s.
    fx.envoyFork = lib.NewObject("envoyFork");
    host::GameObject* fork = lib.NewObject("model", fx.envoyFork);
    fork->transform().SetLocalPosition(Vec3(0, -1.5f, 0));
    AttachMesh(fork, ForkMesh(3.4f));
    // Sits on the root, since the controller's tracks target "model" below it. The tracks leave
    // the root's own transform free for placing the fork.
    fx.envoyFork->AddComponent<host::anim::Animator>(ForkController());
    // Must outlast the last scale key at 2.95 s; removed sooner, the fork would vanish before it
    // has shrunk away.
    fx.envoyFork->AddComponent<SelfRemove>()->seconds = 3;

    fx.coinModel = lib.NewObject("coinModel");
    // The mesh hangs on a child so that the spin turns only that child and leaves the root's
    // rotation alone.
    host::GameObject* coin = MeshChild(lib, fx.coinModel, "model", CoinMesh());
    coin->AddComponent<Spinner>()->axis = Vec3(0, 1, 0);
    coin->GetComponent<Spinner>()->degreesPerSecond = kCoinSpin;

    // Snow: two layers of flakes falling toward the camera in a box ahead of and above the camera holder,
    // carried along with it.
    fx.snow = lib.NewObject("snow");
    struct Layer {
        const char* name;
        Vec3 at, box;
        Vec2 size;
    };
    const Layer layers[] = {{"near", Vec3(0, 18, 8), Vec3(16, 5, 24), {0.22f, 0.38f}},
                            {"far", Vec3(0, 12, 48), Vec3(26, 8, 26), {0.3f, 0.5f}}};
    for (const Layer& l : layers) {
        host::GameObject* o = lib.NewObject(l.name, fx.snow);
        o->transform().SetLocalPosition(l.at);
        auto* s = Emitter(o);
        s->burst = 60;
        s->rate = 60;
        s->loop = true;
        s->destroyWhenDone = false;
        // Flakes live in the emitter's own space and move with it; in world space a moving camera
        // holder would leave them behind.
        s->worldSpace = false;
        s->shapeBox = l.box;
        s->direction = Vec3(0.1f, -1, -0.5f);
        s->spread = 15;
        s->speed = {4, 7};
        s->lifetime = {3.5f, 5};
        s->gravity = Vec3(0, -0.5f, 0);
        s->startSize = l.size;
        s->endSizeFactor = 0.8f;
        s->colors = {C::Bytes(255, 255, 255, 235), C::Bytes(236, 246, 255, 235)};
        s->endAlpha = 0;
        // Covers the worst case: 60 from the burst plus 60 a second over the longest life of 5 s
        // makes 360. Raise it along with the rate or the lifetime.
        s->maxParticles = 360;
    }

    // A shower of gold coins.
    fx.coinGetParticle = lib.NewObject("coinGetParticle");
    auto* c = Emitter(fx.coinGetParticle);
    c->burst = 56;
    c->colors = {kGold, kGoldLight, kGoldDark};
    c->lifetime = {1.1f, 1.7f};
    // Even the fastest coin, 17 upward against a gravity of 24, tops out after about 0.7 s, before
    // the shortest life of 1.1 s, so the coins are seen falling back.
    c->speed = {9, 17};
    c->direction = Vec3(0, 1, 0);
    c->spread = 38;
    c->shapeRadius = 0.5f;
    c->gravity = Vec3(0, -24, 0);
    c->drag = 0.6f;
    c->startSize = {0.55f, 0.95f};
    c->endSizeFactor = 0.6f;
    c->endAlpha = 0.6f;
    c->emissive = true;
    host::GameObject* glints = lib.NewObject("glints", fx.coinGetParticle);
    auto* g = Emitter(glints);
    g->burst = 20;
    g->colors = {C::Bytes(255, 255, 230)};
    // The glints last 0.7 s at most, so they are gone before the first coin disappears.
    g->lifetime = {0.3f, 0.7f};
    g->speed = {6, 14};
    g->spread = 60;
    g->gravity = Vec3(0, -6, 0);
    g->drag = 2;
    g->startSize = {0.2f, 0.35f};
    g->endSizeFactor = 0.1f;
    g->emissive = true;
    return fx;
}

}  // namespace content::art
