// Scene "01" after its persistent objects and the menus' canvases: the run controller with its templates,
// the avatar's holder, the ground already under and ahead of the avatar, the camera rig, the light, the death
// plane, the backdrop and the play screen. Physics gravity is the run's.
#include <string>

#include "content/art/art.hpp"
#include "content/run/hud.hpp"
#include "content/run/run.hpp"
#include "content/run/templates.hpp"
#include "host/api.hpp"
#include "host/physics/physics_system.hpp"
#include "host/physics/rigidbody.hpp"
#include "host/scene3d.hpp"
#include "profile/game_data_obj.hpp"
#include "run/backdrop.hpp"
#include "run/camera_follow.hpp"
#include "run/camera_holder.hpp"
#include "run/character_holder.hpp"
#include "run/control.hpp"
#include "run/run_hints.hpp"
#include "host/ui/widgets.hpp"

namespace content {

namespace {

using host::GameObject;
using host::Vec3;
using run::RunTemplates;

// Where the avatar appears: on the first piece, its pivot 1 above the walking surface.
constexpr Vec3 kAvatarStart{0, 4.5f, 0};
// The camera hangs behind and above the avatar, looking down the track.
constexpr Vec3 kCameraOffset{0, 34, -40};
constexpr float kCameraPitch = 32;
// With the avatar's mass a jump flies 0.36 s and peaks 2.4 over the surface (see the avatar in templates.cpp).
constexpr float kGravity = 150;

game::control* BuildController(host::Runtime& rt, const RunTemplates& t) {
    GameObject* o = rt.NewObject("GameController");
    o->SetTag("GameController");
    auto* c = o->AddComponent<game::control>();
    for (GameObject* g : t.ground) c->GroundAll.emplace_back(g);
    for (GameObject* d : t.decorations) c->MiscellaneousAll.emplace_back(d);
    const art::Effects& fx = t.effects;
    c->coin = t.coin;
    c->deathParticle = fx.deathParticle;
    c->clawDeathParticle = fx.clawDeathParticle;
    c->fbDeathParticle = fx.fbDeathParticle;
    c->yellowDeathParticle = fx.yellowDeathParticle;
    c->vornikDeathParticle = fx.vornikDeathParticle;
    c->grayDeathParticle = fx.grayDeathParticle;
    c->glassDeathParticle = fx.glassDeathParticle;
    c->purpleDeathParticle = fx.purpleDeathParticle;
    c->whiteDeathParticle = fx.whiteDeathParticle;
    c->dirtDeathParticle = fx.dirtDeathParticle;
    c->rainbowDeathParticle = fx.rainbowDeathParticle;
    c->appleDeathParticle = fx.appleDeathParticle;
    c->envoyFork = fx.envoyFork;
    c->moveParticle = fx.moveParticle;
    c->whitemoveParticle = fx.whitemoveParticle;
    c->purplemoveParticle = fx.purplemoveParticle;
    c->dirtmoveParticle = fx.dirtmoveParticle;
    c->coinGetParticle = fx.coinGetParticle;
    return c;
}

void BuildAvatarHolder(host::Runtime& rt, const RunTemplates& t) {
    rt.NewObject("Player");  // the placeholder the first avatar replaces; it has no tag
    GameObject* holder = rt.NewObject("characterHolder");
    holder->transform().SetPosition(kAvatarStart);
    holder->AddComponent<game::characterHolder>()->Snow = t.effects.snow;
    art::AddContactShadow(rt);
    art::AddRoadside(rt);
}

// Plain level-0 ground from z -30 to 70 (the controller's `length`), placed 5 below rest so that it rises.
void BuildInitialGround(host::Runtime& rt, const RunTemplates& t) {
    for (int z = -30; z <= 70; z += 10)
        rt.Instantiate(t.ground[0], Vec3(0, -5, static_cast<float>(z)), host::Quat(1, 0, 0, 0));
}

void BuildCameraRig(host::Runtime& rt) {
    GameObject* holder = rt.NewObject("cameraholder");
    holder->SetTag("camholder");
    holder->transform().SetPosition(kAvatarStart);
    holder->AddComponent<game::cameraholder>();
    GameObject* cam = rt.NewObject("Main Camera", holder);
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition(kCameraOffset);
    cam->transform().SetLocalEulerAngles(Vec3(kCameraPitch, 0, 0));
    cam->AddComponent<game::cameraFollow>()->offset = kCameraOffset;
    auto* camera = cam->AddComponent<host::Camera>();
    camera->background = art::LevelPalette(0).background;
    camera->fieldOfView = 42;
    camera->nearClip = 1;
    camera->farClip = 420;
    camera->fog = true;
    camera->fogStart = 120;
    camera->fogEnd = 290;

    GameObject* light = rt.NewObject("Directional Light");
    auto* l = light->AddComponent<host::Light>();
    l->direction = glm::normalize(Vec3(0.5f, -0.85f, 0.3f));
}

void BuildDeathPlane(host::Runtime& rt) {
    GameObject* plane = rt.NewObject("deathPlane");
    plane->SetTag("saw");
    plane->transform().SetPosition(kAvatarStart - Vec3(0, 5, 0));
    auto* box = plane->AddComponent<host::BoxCollider>();
    box->isTrigger = true;
    box->size = Vec3(400, 1, 400);
}

// A backdrop layer: an object of the follower class with the art's look under it at an authored offset.
template <class Follower>
GameObject* Layer(host::Runtime& rt, const char* name, const GameObject* look, Vec3 position, Vec3 lookOffset) {
    GameObject* o = rt.NewObject(name);
    o->transform().SetPosition(position);
    o->AddComponent<Follower>();
    if (look) {
        GameObject* l = rt.Instantiate(look, &o->transform());
        if (l) l->transform().SetLocalPosition(lookOffset);
    }
    return o;
}

void BuildBackdrop(host::Runtime& rt, const RunTemplates& t) {
    const art::Backdrop& b = t.backdrop;
    Layer<game::bgPlane>(rt, "bgPlane", b.bgPlane, Vec3(60, -40, 0), Vec3(0, 0, 320));
    Layer<game::bgground>(rt, "bgground", b.bgGround, Vec3(60, 0, 0), Vec3(200, 0, 120));
    Layer<game::cloud>(rt, "cloud", b.cloud, Vec3(0, 0, 0), Vec3(0, -80, 140));
    Layer<game::bghorizon>(rt, "bghorizon", b.horizon, Vec3(0, 0, 0), Vec3(0, 0, 200));
}

// The first-run hints: a label low on the screen, over the track already run (the track ahead is above the
// avatar), that touches do not hit.
void BuildHints(host::Runtime& rt) {
    namespace ui = host::ui;
    GameObject* canvas = rt.NewObject("HintCanvas");
    canvas->AddComponent<ui::Canvas>()->sortOrder = 1;
    GameObject* o = rt.NewObject("hint", canvas);
    o->AddComponent<ui::Rect>(ui::Rect::Centered({0.5f, 0.86f}, {500, 70}));
    auto* text = o->AddComponent<ui::Text>();
    text->fontSize = 44;
    canvas->AddComponent<game::runHints>()->label = text;
}

// The profile keeper's avatar templates, until the first scene's persistent objects set them.
void FillKeeperSkins(host::Runtime& rt, const RunTemplates& t) {
    GameObject* o = rt.Find("GameDataObj");
    auto* keeper = o ? o->GetComponent<game::GameDataObj>() : nullptr;
    if (!keeper) {
        host::LogLine("run scene: no profile keeper \"GameDataObj\"; the avatar cannot be created");
        return;
    }
    for (std::size_t i = 0; i < keeper->skin.size() && i < t.skins.size(); ++i)
        if (!keeper->skin[i]) keeper->skin[i] = t.skins[i];
}

}  // namespace

void BuildRunTemplates(host::TemplateLibrary& lib) { run::Templates(lib); }

std::array<GameObject*, 22> RunSkinTemplates(host::TemplateLibrary& lib) { return run::Templates(lib).skins; }

void BuildRunScene(host::Runtime& rt) {
    const RunTemplates& t = run::Templates(rt.templates());
    if (auto* physics = rt.GetSystem<host::PhysicsSystem>()) physics->SetGravity(Vec3(0, -kGravity, 0));
    FillKeeperSkins(rt, t);
    game::control* controller = BuildController(rt, t);
    BuildAvatarHolder(rt, t);
    BuildInitialGround(rt, t);
    BuildCameraRig(rt);
    BuildDeathPlane(rt);
    BuildBackdrop(rt, t);
    run::BuildHud(rt, controller);
    BuildHints(rt);
}

}  // namespace content
