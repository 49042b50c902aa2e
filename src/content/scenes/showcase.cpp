// The host's showcase: lit low-poly meshes, a ball falling onto a block (contact callbacks, a particle burst and
// a landing sound each time), a button that plays a sound and fires an animator trigger, and text.
#include <string>

#include "content/scenes/scenes.hpp"
#include "content/sounds/sounds.hpp"
#include "host/anim/animator.hpp"
#include "host/anim/controller.hpp"
#include "host/api.hpp"
#include "host/audio/audio_source.hpp"
#include "host/particles.hpp"
#include "host/physics/physics_system.hpp"
#include "host/render/mesh.hpp"
#include "host/scene3d.hpp"
#include "host/ui/widgets.hpp"

namespace content::scenes {

namespace {

using host::Color;
using host::Vec3;
namespace render = host::render;

// Builds a self-running scene in which two small chains of events can be watched. Physics contacts
// on the ball reach Bouncer, which updates the counter text, spawns a copy of the burst template
// and plays a sound, then lifts the ball again once it rests. A click on the UI button reaches
// PopButton, which sets a trigger on the prize box's animator and plays its own sound.
// BuildShowcase creates the objects first and then hands these components their references, so the
// targets must exist before the components are wired.
const Color kSky = Color::Bytes(142, 200, 244);
const Color kButton = Color::Bytes(255, 127, 39);

// Moves the built mesh into a shared read-only object, so several renderers can use one copy
// without any of them changing it.
std::shared_ptr<const render::MeshData> Mesh(render::MeshData m) {
    return std::make_shared<const render::MeshData>(std::move(m));
}

// The colour goes on the material while the meshes below are built white, so mesh data stays
// independent of the object that uses it.
host::MeshRenderer* AddMesh(host::GameObject* o, std::shared_ptr<const render::MeshData> mesh, Color c) {
    auto* mr = o->AddComponent<host::MeshRenderer>();
    mr->mesh = std::move(mesh);
    mr->material.color = c;
    return mr;
}

// Counts the ball's landings, shows them, and throws a burst and a thud at each one.
struct Bouncer : host::Behaviour {
    host::Ref<host::ui::Text> label;
    host::Ref<host::GameObject> burst;  // particle template
    host::AudioClip thud;
    int landings = 0;
    // One drop usually adds several landings, because the ball bounces and each new contact
    // counts. The count goes up even if the label is gone; the text and the sound are each skipped
    // when their component is missing.
    void OnCollisionEnter(const host::Collision& c) override {
        ++landings;
        if (auto* t = label.get()) t->text = "landings: " + std::to_string(landings);
        // The quaternion is the identity (w first), so the burst keeps the template's upward
        // direction whatever way the ball is turned.
        host::Instantiate(burst.get(), c.point, host::Quat(1, 0, 0, 0));
        if (auto* src = gameObject()->GetComponent<host::AudioSource>()) src->PlayOneShot(thud);
    }
    void FixedUpdate() override {
        // Back to the top once it has settled, so the show goes on.
        auto* rb = gameObject()->GetComponent<host::Rigidbody>();
        // The block's top is at y 1 and the ball's radius is 1, so it rests with its centre near y
        // 2, under the 3.01 limit. Both tests are needed: height alone would also match a ball
        // still bouncing low, and speed alone would match it hanging at its start height.
        if (rb && transform().position().y < 3.01f && glm::length(rb->velocity()) < 0.01f) {
            // The same point where BuildShowcase places the ball, so keep the two in step. The
            // velocity is not reset, but it is below 0.01 here, so the ball falls practically from
            // rest.
            transform().SetPosition({0, 9, 14});
        }
    }
};

// The button's action: a click sound and the "pop" trigger on the prize box.
struct PopButton : host::Behaviour {
    host::Ref<host::anim::Animator> target;
    host::AudioClip click;
    int presses = 0;
    void Press() {
        ++presses;
        // The name must match the trigger declared on the prize's controller. The click sound
        // below does not depend on the animator being there.
        if (auto* a = target.get()) a->SetTrigger("pop");
        if (auto* src = gameObject()->GetComponent<host::AudioSource>()) src->PlayOneShot(click);
    }
};

// Turns its object about the y angle at a rate independent of the frame rate, keeping the x and z
// angles. At 40 degrees per second a full turn takes 9 seconds.
struct Spin : host::Behaviour {
    float degreesPerSecond = 40;
    void Update() override {
        Vec3 e = transform().localEulerAngles();
        transform().SetLocalEulerAngles({e.x, e.y + degreesPerSecond * host::Time::deltaTime, e.z});
    }
};

}  // namespace

void BuildShowcase(host::Runtime& rt) {
    // The run scene sets gravity on this same system to 150, so this scene sets its own value
    // instead of relying on what is there.
    if (auto* ps = rt.GetSystem<host::PhysicsSystem>()) ps->SetGravity({0, -30, 0});
    auto effects = content::MakeEffectClips();
    // Finds a clip by name and copies it into shared ownership, so it outlives the local effects
    // list. An unknown name gives a null clip.
    auto clip = [&](const char* name) -> host::AudioClip {
        for (auto& c : effects)
            if (c.name == name) return std::make_shared<const host::audio::Clip>(c);
        return nullptr;
    };

    host::GameObject* cam = rt.NewObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 14, -9});
    cam->transform().SetEulerAngles({30, 0, 0});
    auto* camera = cam->AddComponent<host::Camera>();
    camera->background = kSky;
    camera->fogStart = 30;
    camera->fogEnd = 90;
    rt.NewObject("Sun")->AddComponent<host::Light>();

    // The block the ball lands on, and a far row of blocks fading into the fog.
    host::GameObject* block = rt.NewObject("block");
    block->transform().SetPosition({0, 0, 14});
    AddMesh(block, Mesh(render::RoundedBox({.size = {6, 2, 6}, .radius = 0.3f, .segments = 2, .color = {1, 1, 1, 1}})),
            Color::Bytes(120, 200, 90));
    // Matches the visible block, which puts the landing surface at y 1. Only the block and the
    // ball get colliders; the other shapes are just scenery.
    block->AddComponent<host::BoxCollider>()->size = {6, 2, 6};
    auto blockMesh = Mesh(render::Box({.size = {4, 2, 4}, .color = {1, 1, 1, 1}}));
    for (int i = 0; i < 8; ++i) {
        host::GameObject* b = rt.NewObject("row");
        // Even indices go left and odd ones right, 9 apart in depth: i = 0 gives (-5, -1, 24) and
        // i = 7 gives (5, -1, 87). The last is 96 ahead of the camera in z, beyond the fog's end
        // at 90.
        b->transform().SetPosition({(i % 2 ? 5.0f : -5.0f), -1, 24.0f + i * 9});
        AddMesh(b, blockMesh, Color::Bytes(240, 200, 120));
    }
    auto treeMesh = Mesh(render::Cone({.radius = 1.2f, .height = 3, .segments = 7, .color = {1, 1, 1, 1}}));
    for (int i = 0; i < 4; ++i) {
        host::GameObject* t = rt.NewObject("tree");
        // The first two trees stand left and the last two right, each pair at z 12 and 17. At x
        // 4.5 they are clear of the block, which reaches only to 3.
        t->transform().SetPosition({i < 2 ? -4.5f : 4.5f, 2.5f, 12.0f + (i % 2) * 5});
        AddMesh(t, treeMesh, Color::Bytes(60, 160, 90));
    }
    host::GameObject* ring = rt.NewObject("ring");
    ring->transform().SetPosition({3.2f, 5.5f, 16});
    ring->transform().SetEulerAngles({70, 0, 0});
    AddMesh(ring, Mesh(render::Torus({.radius = 0.9f, .tube = 0.25f, .color = {1, 1, 1, 1}})), Color::Bytes(255, 205, 60));
    ring->AddComponent<Spin>();

    // The burst thrown at each landing.
    host::GameObject* burst = rt.templates().NewObject("landing burst");
    // The emitter sits on a library template, not on a scene object; Bouncer instantiates a copy
    // for each landing.
    auto* em = burst->AddComponent<host::ParticleEmitter>();
    em->burst = 40;
    em->speed = {3, 9};
    em->direction = {0, 1, 0};
    em->spread = 70;
    em->gravity = {0, -12, 0};
    em->colors = {Color::Bytes(255, 255, 255), Color::Bytes(255, 230, 120), Color::Bytes(140, 220, 110)};

    host::GameObject* ball = rt.NewObject("ball");
    ball->transform().SetPosition({0, 9, 14});
    AddMesh(ball, Mesh(render::Sphere({.radius = 1, .rings = 7, .segments = 12, .color = {1, 1, 1, 1}})),
            Color::Bytes(237, 28, 36));
    auto* rb = ball->AddComponent<host::Rigidbody>();
    rb->bounciness = 0.5f;
    ball->AddComponent<host::SphereCollider>()->radius = 1;
    ball->AddComponent<host::AudioSource>();

    // The prize box that pops when the button is pressed.
    host::GameObject* prize = rt.NewObject("prize");
    prize->transform().SetPosition({-3.2f, 5.5f, 16});
    // The animation track finds this child by the name "model", so renaming one without the other
    // breaks the pop. Scaling the child leaves the prize's own transform alone.
    host::GameObject* prizeModel = rt.NewObject("model", prize);
    AddMesh(prizeModel, Mesh(render::RoundedBox({.size = {1.6f, 1.6f, 1.6f}, .radius = 0.3f, .color = {1, 1, 1, 1}})),
            Color::Bytes(163, 73, 164));
    host::anim::Controller pop("prize");
    pop.Trigger("pop");
    pop.State({.name = "idle"});
    pop.State({.name = "pop",
               .duration = 0.8f,
               .tracks = {{.target = "model",
                           .property = host::anim::Property::LocalScale,
                           .keys = {{0, 1.0f}, {0.4f, 1.5f}, {0.8f, 1.0f}}}}});
    // Only the idle state answers the trigger. The pop state leaves by exit time with no
    // condition, so the box returns to idle by itself and can be popped again.
    pop.Transition({.from = "idle", .to = "pop", .when = {{"pop"}}});
    pop.Transition({.from = "pop", .to = "idle", .exitTime = 1.0f});
    auto* prizeAnim = prize->AddComponent<host::anim::Animator>(pop.Build());

    // UI: a title, the landing counter and the button.
    host::GameObject* canvas = rt.NewObject("Canvas");
    canvas->AddComponent<host::ui::Canvas>();
    host::GameObject* title = rt.NewObject("title", canvas);
    title->AddComponent<host::ui::Rect>(host::ui::Rect::Centered({0.5f, 0.08f}, {500, 70}));
    auto* titleText = title->AddComponent<host::ui::Text>();
    titleText->text = "Quorvanta";
    titleText->fontSize = 54;
    host::GameObject* counter = rt.NewObject("landings", canvas);
    counter->AddComponent<host::ui::Rect>(host::ui::Rect::Centered({0.5f, 0.16f}, {400, 50}));
    auto* counterText = counter->AddComponent<host::ui::Text>();
    // Same wording as Bouncer writes, which first touches the text at the first landing.
    counterText->text = "landings: 0";
    counterText->fontSize = 30;

    host::GameObject* button = rt.NewObject("pop", canvas);
    button->AddComponent<host::ui::Rect>(host::ui::Rect::Centered({0.5f, 0.82f}, {300, 96}));
    auto* img = button->AddComponent<host::ui::Image>();
    img->color = kButton;
    img->cornerRadius = 36;
    img->shadow = 10;
    host::GameObject* label = rt.NewObject("pop label", button);
    label->AddComponent<host::ui::Rect>(host::ui::Rect::Stretch());
    auto* labelText = label->AddComponent<host::ui::Text>();
    labelText->text = "POP!";
    labelText->fontSize = 44;
    auto* pb = button->AddComponent<PopButton>();
    pb->target = prizeAnim;
    // This name and "ground" below must match clips from MakeEffectClips, or the component
    // receives a null clip.
    pb->click = clip("buttonup");
    button->AddComponent<host::AudioSource>();
    button->AddComponent<host::ui::Button>()->onClick.Add(host::ui::Bind(pb, &PopButton::Press));

    // Added after the counter text and the burst template exist, because it needs references to
    // both.
    auto* bouncer = ball->AddComponent<Bouncer>();
    bouncer->label = counterText;
    bouncer->burst = burst;
    bouncer->thud = clip("ground");
}

}  // namespace content::scenes
