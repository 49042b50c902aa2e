// The skin screen's templates (question mark, sparkle effect) kept on a registry template root, and the looks
// of the stand and the stage.
#include "content/skins/skin_templates.hpp"

#include "content/art/art.hpp"
#include "content/art/kit.hpp"
#include "host/particles.hpp"

namespace content::skins {

namespace {

using host::Color;
using host::GameObject;
using host::Vec3;
namespace art = content::art;

// Builds the skin screen's template objects once per library and shapes the stand and the stage
// out of simple meshes. Templates looks for a root object under this name and returns the set
// stored on it. When there is none, it creates the root and fills the set from the two template
// builders. The stand and stage functions keep no state and add fresh meshes at each call.
constexpr const char* kRegistryName = "skins.templates";

// Holding the set on a component of the template root ties it to its library, where a static would
// be shared between libraries.
struct Registry : host::Component {
    SkinTemplates set;
};

GameObject* QuestionMark(host::TemplateLibrary& lib) {
    GameObject* root = lib.NewObject("questionMark.skin");
    // The art is a child of a plain root, so its turn, scale and offset stay intact when the root
    // is placed somewhere else.
    GameObject* mark = art::BuildQuestionMark(lib);
    mark->transform().SetParent(&root->transform(), false);
    mark->transform().SetLocalEulerAngles(Vec3(0, 90, 0));  // the art faces -x; the camera looks from +z
    mark->transform().SetLocalScale(Vec3(1.25f));
    // The scale of 1.25 moves the lowest point from -1 to -1.25, and the lift of 0.25 brings it
    // back to -1.
    mark->transform().SetLocalPosition(Vec3(0, 0.25f, 0));  // keeps the lowest point 1 below the root
    // It swings to and fro instead of spinning, so it is never seen from behind (a mirrored "?").
    auto* swing = mark->AddComponent<art::Sway>();
    swing->axis = Vec3(0, 1, 0);
    swing->degrees = 35;
    swing->period = 3.2f;
    return root;
}

GameObject* SkinParticle(host::TemplateLibrary& lib) {
    GameObject* root = lib.NewObject("skinparticle");
    auto* e = root->AddComponent<host::ParticleEmitter>();
    e->burst = 46;
    e->colors = {Color::Bytes(255, 226, 92), Color::Bytes(255, 255, 255), Color::Bytes(255, 150, 200),
                 Color::Bytes(120, 220, 255)};
    e->lifetime = {0.5f, 1.0f};
    e->speed = {5, 11};
    e->direction = Vec3(0, 1, 0);
    e->spread = 75;
    e->shapeRadius = 0.6f;
    e->gravity = Vec3(0, -9, 0);
    e->drag = 1.4f;
    e->startSize = {0.22f, 0.45f};
    e->endSizeFactor = 0.1f;
    e->emissive = true;
    // A second burst without gravity. The strong drag slows it soon after the start, and its
    // particles are gone after 0.55 seconds at the latest.
    GameObject* ring = lib.NewObject("ring", root);
    auto* r = ring->AddComponent<host::ParticleEmitter>();
    r->burst = 28;
    r->colors = {Color::Bytes(255, 246, 200)};
    r->lifetime = {0.35f, 0.55f};
    r->speed = {7, 9};
    r->direction = Vec3(1, 0, 0);
    r->spread = 180;
    r->gravity = Vec3(0);
    r->drag = 3;
    r->startSize = {0.3f, 0.4f};
    r->endSizeFactor = 0;
    r->emissive = true;
    return root;
}

SkinTemplates Build(host::TemplateLibrary& lib) {
    SkinTemplates t;
    t.questionMark = QuestionMark(lib);
    t.skinparticle = SkinParticle(lib);
    return t;
}

}  // namespace

const SkinTemplates& Templates(host::TemplateLibrary& lib) {
    if (GameObject* root = lib.Get(kRegistryName))
        if (auto* registry = root->GetComponent<Registry>()) return registry->set;
    GameObject* root = lib.NewObject(kRegistryName);
    auto* registry = root->AddComponent<Registry>();
    registry->set = Build(lib);
    // The reference points into the component, so it holds only as long as the template root does.
    return registry->set;
}

void AddStandLook(host::ObjectSpace& space, GameObject* holder, float top) {
    const Color base = Color::Bytes(72, 64, 128), rim = Color::Bytes(255, 206, 84), face = Color::Bytes(120, 108, 196);
    art::MeshKit k;
    // The three parts stack without gaps. Measured from the top, the plinth fills -1.2 to -0.5,
    // the rim -0.5 to -0.36 and the face -0.36 to 0.
    k.Add(art::FrustumM(2.3f, 2.0f, 0.7f, base, 28), Vec3(0, top - 0.85f, 0));
    k.Add(art::CylM(2.05f, 0.14f, rim, 28), Vec3(0, top - 0.43f, 0));
    k.Add(art::CylM(1.9f, 0.36f, face, 28), Vec3(0, top - 0.18f, 0));
    // Gold studs round the plinth show the turn.
    for (int i = 0; i < 10; ++i) {
        const float a = glm::radians(36.0f * i);
        // The plinth is about 2.15 wide in radius at this height, so a stud centred at 2.17 stands
        // half out of its wall.
        k.Add(art::SphereM(0.13f, rim, 4, 8), Vec3(std::sin(a) * 2.17f, top - 0.85f, std::cos(a) * 2.17f));
    }
    art::MeshChild(space, holder, "stand", k);
}

void AddStage(host::ObjectSpace& space) {
    GameObject* stage = space.NewObject("stage");
    art::MeshKit floor;
    floor.Add(art::CylM(9, 0.2f, Color::Bytes(150, 170, 236), 40), Vec3(0, -0.1f, 0));
    floor.Add(art::TorusM(3.4f, 0.08f, Color::Bytes(255, 255, 255), 40, 6), Vec3(0, 0.02f, 0));
    art::MeshChild(space, stage, "floor", floor);
    // A soft halo disc behind the stand.
    art::MeshKit halo;
    halo.Add(art::CylM(5.2f, 0.1f, Color::Bytes(255, 250, 225, 60), 40), Vec3(0), Vec3(90, 0, 0));
    // The smaller disc sits 0.05 nearer the camera and is a little thicker, so its front lies
    // before the larger one's and the two do not share a plane.
    halo.Add(art::CylM(3.9f, 0.12f, Color::Bytes(255, 236, 170, 80), 40), Vec3(0, 0, 0.05f), Vec3(90, 0, 0));
    art::MeshChild(space, stage, "halo", halo, {.unlit = true, .transparent = true}, Vec3(0, 4.2f, -4));
}

}  // namespace content::skins
