// Materials, meshes and the capsule scenes' templates (confetti, sparkles, the coin prize, prize models).
#include "content/claw/looks.hpp"

#include "claw/coinpresent.hpp"
#include "content/art/art.hpp"
#include "content/art/kit.hpp"
#include "host/particles.hpp"
#include "host/physics/rigidbody.hpp"

namespace content::claw {

using host::Color;
using host::GameObject;
using host::Vec3;

host::MaterialDesc NormalBall() { return {Color::Bytes(80, 190, 255)}; }
host::MaterialDesc RareBall() { return {Color::Bytes(190, 90, 255)}; }
host::MaterialDesc EpicBall() { return {Color::Bytes(255, 200, 30), false, true}; }

// The mesh pointer is moved into the renderer, so a caller that keeps its own copy shares one mesh
// with it. The returned renderer lets the caller adjust the look afterwards.
host::MeshRenderer* AddLook(GameObject* o, std::shared_ptr<const host::render::MeshData> mesh,
                            host::MaterialDesc material) {
    auto* r = o->AddComponent<host::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = material;
    return r;
}

namespace {

const std::vector<Color> kParty = {Color::Bytes(255, 70, 110), Color::Bytes(255, 200, 40), Color::Bytes(80, 200, 255),
                                   Color::Bytes(120, 230, 90), Color::Bytes(200, 110, 255), Color::Bytes(255, 140, 40)};

// Keeps the finished set on a library object, so that later calls can find it there without a
// global variable.
struct Registry : host::Component {
    CapsuleTemplates set;
};

GameObject* Confetti(host::TemplateLibrary& lib) {
    GameObject* o = lib.NewObject("clawConfetti");
    auto* e = o->AddComponent<host::ParticleEmitter>();
    e->burst = 120;
    e->lifetime = {1.2f, 2.2f};
    e->speed = {5, 11};
    // In the capsule scenes the camera is at z 0 and the capsule at z 20, so -z leads to the
    // viewer. The upward part makes the pieces rise before gravity bends them down.
    e->direction = Vec3(0, 0.6f, -1);
    e->spread = 55;
    e->gravity = Vec3(0, -6, 0);
    e->drag = 1.2f;
    e->startSize = {0.18f, 0.34f};
    e->endSizeFactor = 0.8f;
    e->colors = kParty;
    e->endAlpha = 0.2f;
    return o;
}

GameObject* Celebrate(host::TemplateLibrary& lib) {
    GameObject* o = lib.NewObject("clawCelebrate");
    auto* e = o->AddComponent<host::ParticleEmitter>();
    e->burst = 40;
    e->rate = 45;
    e->duration = 2.5f;
    e->lifetime = {0.8f, 1.6f};
    e->speed = {2, 5};
    // A little wider than the capsule's radius of 2.2, so the sparkles are not confined to its
    // middle.
    e->shapeRadius = 2.5f;
    e->gravity = Vec3(0, -1.5f, 0);
    e->startSize = {0.12f, 0.26f};
    e->colors = {Color::Bytes(255, 240, 150), Color::White(), Color::Bytes(255, 180, 220)};
    e->emissive = true;
    return o;
}

GameObject* CoinPrize(host::TemplateLibrary& lib) {
    GameObject* o = lib.NewObject("clawCoinPrize");
    art::MeshKit kit;
    const Color gold = Color::Bytes(255, 196, 40), rim = Color::Bytes(230, 150, 20);
    const Vec3 spots[] = {{0, 0, 0}, {0.9f, 0.05f, 0.3f}, {-0.8f, 0.1f, 0.5f}, {0.2f, 0.2f, -0.8f},
                          {-0.3f, 0.45f, 0.1f}, {0.5f, 0.6f, -0.2f}, {-0.1f, 0.8f, -0.1f}};
    // All the coins go into one kit and so into one mesh. Each rim is 0.1 above its coin's centre,
    // around the top face, which is at 0.09.
    for (const Vec3& p : spots) {
        kit.Add(art::CylM(0.7f, 0.18f, gold, 16), p);
        kit.Add(art::TorusM(0.62f, 0.06f, rim, 16, 4), p + Vec3(0, 0.1f, 0));
    }
    GameObject* look = lib.NewObject("coins", o);
    AddLook(look, kit.Share());
    auto* body = o->AddComponent<host::Rigidbody>();
    // Without gravity the prize does not fall away from where it is revealed.
    body->useGravity = false;
    o->AddComponent<game::coinpresent>();
    return o;
}

CapsuleTemplates Build(host::TemplateLibrary& lib) {
    CapsuleTemplates t;
    t.confetti = Confetti(lib);
    t.celebrate = Celebrate(lib);
    t.coinPrize = CoinPrize(lib);
    // The count must match the size of the skins array, as the index is not checked. Slot i holds
    // model i, and the capsule scene fills the keeper's empty slot i from it.
    for (int i = 0; i < 22; ++i) {
        GameObject* skin = art::BuildSkinModel(lib, i);
        skin->AddComponent<host::Rigidbody>()->useGravity = false;
        t.skins[static_cast<std::size_t>(i)] = skin;
    }
    return t;
}

}  // namespace

const CapsuleTemplates& Capsules(host::TemplateLibrary& lib) {
    // The set is looked up by its root's name. A root without a Registry does not count, and the
    // set is then built anew.
    if (GameObject* root = lib.Get("clawCapsuleTemplates"))
        if (auto* r = root->GetComponent<Registry>()) return r->set;
    GameObject* root = lib.NewObject("clawCapsuleTemplates");
    auto* r = root->AddComponent<Registry>();
    // Build returns only pointers to objects made in lib. The reference handed out below points
    // into the Registry, so it is good only while that component lives.
    r->set = Build(lib);
    return r->set;
}

}  // namespace content::claw
