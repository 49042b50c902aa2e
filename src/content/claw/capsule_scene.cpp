// The capsule scenes: a big shiny two-colour capsule that spins until tapped, wobbles and cracks open, with the
// prize's name label, confetti and a back button. The upper shell's colour tells the scene.
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "claw/sphere.hpp"
#include "content/art/kit.hpp"
#include "content/claw/claw.hpp"
#include "content/claw/controls.hpp"
#include "content/claw/looks.hpp"
#include "host/anim/animator.hpp"
#include "host/anim/controller.hpp"
#include "host/particles.hpp"
#include "host/physics/rigidbody.hpp"
#include "host/scene3d.hpp"
#include "host/time.hpp"
#include "host/ui/widgets.hpp"
#include "profile/game_data_obj.hpp"

namespace content::claw {

namespace ui = host::ui;
namespace anim = host::anim;
using host::Color;
using host::GameObject;
using host::Vec3;

namespace {

struct Theme {
    Color shell, sky;
    const char* title;
};

Theme ThemeOf(const std::string& scene) {
    if (scene == "pricerare") return {Color::Bytes(190, 90, 255), Color::Bytes(236, 220, 255), "RARE PRIZE!"};
    if (scene == "priceepic") return {Color::Bytes(255, 190, 20), Color::Bytes(255, 240, 200), "EPIC PRIZE!"};
    if (scene == "present") return {Color::Bytes(255, 70, 110), Color::Bytes(255, 226, 236), "FREE PRESENT!"};
    if (scene == "unlock") return {Color::Bytes(90, 210, 120), Color::Bytes(220, 255, 228), "NEW SKIN!"};
    return {Color::Bytes(60, 170, 255), Color::Bytes(214, 240, 255), "PRIZE!"};
}

std::shared_ptr<const anim::Controller> CapsuleController() {
    anim::Controller c("capsule");
    c.Trigger("open");
    c.State({.name = "closed"});
    using P = anim::Property;
    using E = anim::Ease;
    const float crack = 1.0f, gone = 1.33f;
    std::vector<anim::Track> tracks;
    for (const char* half : {"top", "bottom"}) {
        const float up = std::string(half) == "top" ? 1 : -1;
        tracks.push_back({.target = half,
                          .property = P::LocalEuler,
                          .keys = {{0, Vec3(0)}, {0.15f, Vec3(0, 0, 14)}, {0.35f, Vec3(0, 0, -14)},
                                   {0.55f, Vec3(0, 0, 10)}, {0.75f, Vec3(0, 0, -10)}, {0.9f, Vec3(0, 0, 0)},
                                   {crack, Vec3(0), E::EaseOut}, {gone, Vec3(-70 * up, 0, 60 * up)}}});
        // Cracked open, the halves fly apart and out of the frame (the view is some 14.6 tall at the capsule).
        tracks.push_back({.target = half,
                          .property = P::LocalPosition,
                          .keys = {{0, Vec3(0)}, {crack, Vec3(0), E::EaseIn}, {gone, Vec3(3.0f * up, 10.5f * up, -1)}}});
        tracks.push_back({.target = half, .property = P::Active, .keys = {{0, 1}, {gone, 0}}});
    }
    tracks.push_back({.target = "glow", .property = P::LocalScale,
                      .keys = {{0, 1.0f}, {crack, 1.1f}, {gone, 3.5f, E::EaseOut}, {gone + 0.3f, 0.0f}}});
    c.State({.name = "open", .tracks = tracks});
    c.Transition({.from = "closed", .to = "open", .when = {{"open"}}});
    return c.Build();
}

GameObject* BuildCapsule(host::Runtime& rt, const Theme& theme) {
    GameObject* cap = rt.NewObject("sphere");
    cap->transform().SetPosition(Vec3(0, 0, 20));
    cap->transform().SetEulerAngles(Vec3(0, 0, 12));
    GameObject* top = rt.NewObject("top", cap);
    art::MeshKit shellTop;
    shellTop.Add(art::DomeM(2.2f, theme.shell, 6, 22));
    shellTop.Add(art::TorusM(2.15f, 0.16f, Color::White(), 22, 5), Vec3(0, 0.05f, 0));
    shellTop.Add(art::SphereM(0.45f, Color(1, 1, 1), 3, 8), Vec3(-0.8f, 1.6f, -0.9f), Vec3(0), Vec3(1, 0.5f, 1));
    AddLook(top, shellTop.Share());
    GameObject* bottom = rt.NewObject("bottom", cap);
    art::MeshKit shellBottom;
    shellBottom.Add(art::DomeM(2.2f, Color::Bytes(250, 250, 255), 6, 22), Vec3(0), Vec3(180, 0, 0));
    shellBottom.Add(art::TorusM(2.15f, 0.16f, art::Shade(theme.shell, 0.85f), 22, 5), Vec3(0, -0.05f, 0));
    AddLook(bottom, shellBottom.Share());
    GameObject* glow = rt.NewObject("glow", cap);
    AddLook(glow, art::MeshKit().Add(art::SphereM(1.4f, Color(1, 1, 0.85f), 5, 12)).Share(),
            {Color(1, 1, 0.9f, 0.5f), true, true, true});
    glow->transform().SetLocalScale(Vec3(0.01f));
    auto* body = cap->AddComponent<host::Rigidbody>();
    body->SetConstraints(host::kFreezeAll);
    cap->AddComponent<host::SphereCollider>()->radius = 2.2f;
    cap->AddComponent<anim::Animator>(CapsuleController());
    return cap;
}

// The revealed prize's look: it pops out of the opened capsule big (about half the screen's width), overshoots
// and settles with a little hop, then keeps turning gently to show itself. It only scales and moves the copy.
class PrizePop : public host::Behaviour {
public:
    host::Ref<game::sphere> capsule;
    float size = 2.3f;  // the settled scale over the one the reveal gave it

    void Update() override {
        if (!prize_ && capsule && capsule->Present) {
            prize_ = capsule->Present;
            base_ = prize_->transform().localScale();
            rest_ = prize_->transform().position();
            turn_ = prize_->transform().rotation();
            time_ = 0;
        }
        if (!prize_) return;
        time_ += host::Time::deltaTime;
        constexpr float kGrow = 0.22f;
        float k;
        if (time_ < kGrow) {
            const float t = time_ / kGrow;
            k = 0.15f + 1.1f * (1 - (1 - t) * (1 - t));  // ease out to an overshoot of 1.25
        } else {
            const float t = time_ - kGrow;
            k = 1 + 0.25f * std::exp(-7 * t) * std::cos(16 * t);  // a damped wobble down to rest
        }
        const float hop = time_ < 0.5f ? 1.4f * std::sin(glm::pi<float>() * time_ / 0.5f) : 0.0f;
        const float sway = 18 * std::sin(time_ * 1.6f) * std::min(1.0f, time_);
        prize_->transform().SetLocalScale(base_ * (size * k));
        prize_->transform().SetPosition(rest_ + Vec3(0, hop, 0));
        prize_->transform().SetRotation(host::Euler(0, sway, 0) * turn_);
    }

private:
    host::Ref<GameObject> prize_;
    Vec3 base_{1}, rest_{0};
    host::Quat turn_{1, 0, 0, 0};
    float time_ = 0;
};

// The capsule's prize models: the keeper's, or the room's own for an empty slot.
void FillKeeperSkins(host::Runtime& rt, const CapsuleTemplates& t) {
    GameObject* o = rt.Find("GameDataObj");
    auto* keeper = o ? o->GetComponent<game::GameDataObj>() : nullptr;
    if (!keeper) return;
    for (std::size_t i = 0; i < keeper->skin.size() && i < t.skins.size(); ++i)
        if (!keeper->skin[i]) keeper->skin[i] = t.skins[i];
}

}  // namespace

void BuildCapsuleScene(host::Runtime& rt, const std::string& name) {
    const Theme theme = ThemeOf(name);
    const CapsuleTemplates& t = Capsules(rt.templates());
    FillKeeperSkins(rt, t);

    // Framed so the capsule (4.4 across, 20 ahead) takes about half the screen's width.
    GameObject* cam = rt.NewObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition(Vec3(0, 1.4f, 0));
    cam->transform().SetEulerAngles(Vec3(4, 0, 0));
    auto* camera = cam->AddComponent<host::Camera>();
    camera->background = theme.sky;
    camera->fog = false;
    rt.NewObject("light")->AddComponent<host::Light>()->ambient = Color(0.66f, 0.64f, 0.7f);

    // A radial burst behind the capsule: long rays of the theme's colour from a bright heart, slowly turning.
    GameObject* burst = rt.NewObject("sunburst");
    burst->transform().SetPosition(Vec3(0, 0, 34));
    art::MeshKit rays;
    {
        // Triangles from the heart out to 40, in the xy plane facing the camera (clockwise seen from -z).
        constexpr int kRays = 18;
        constexpr float kReach = 40, kHalfAngle = 0.075f;
        host::render::MeshData fan;
        const glm::vec4 heart = art::V(art::Mix(theme.shell, Color::White(), 0.6f));
        const glm::vec4 tip = art::V(art::Mix(theme.shell, theme.sky, 0.7f));
        for (int i = 0; i < kRays; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / kRays;
            const auto base = static_cast<std::uint32_t>(fan.vertices.size());
            fan.vertices.push_back({Vec3(0), Vec3(0, 0, -1), heart});
            fan.vertices.push_back({Vec3(std::cos(a - kHalfAngle), std::sin(a - kHalfAngle), 0) * kReach, Vec3(0, 0, -1), tip});
            fan.vertices.push_back({Vec3(std::cos(a + kHalfAngle), std::sin(a + kHalfAngle), 0) * kReach, Vec3(0, 0, -1), tip});
            fan.indices.insert(fan.indices.end(), {base, base + 2, base + 1});
        }
        rays.data = std::move(fan);
    }
    AddLook(burst, rays.Share(), {Color(1, 1, 1, 0.8f), true, false, true});
    auto* turn = burst->AddComponent<art::Spinner>();
    turn->axis = Vec3(0, 0, 1);
    turn->degreesPerSecond = 14;

    // Confetti drifting down over the whole scene.
    GameObject* confetti = rt.NewObject("confettiFall");
    confetti->transform().SetPosition(Vec3(0, 9, 22));
    auto* fall = confetti->AddComponent<host::ParticleEmitter>();
    fall->burst = 30;
    fall->loop = true;
    fall->rate = 26;
    fall->destroyWhenDone = false;
    fall->lifetime = {3.5f, 5.0f};
    fall->speed = {0.3f, 1.2f};
    fall->direction = Vec3(0, -1, 0);
    fall->spread = 40;
    fall->shapeBox = Vec3(9, 1, 3);
    fall->gravity = Vec3(0, -1.6f, 0);
    fall->drag = 0.4f;
    fall->startSize = {0.22f, 0.38f};
    fall->endSizeFactor = 0.8f;
    fall->colors = {theme.shell, Color::Bytes(255, 214, 60), Color::Bytes(90, 220, 150), Color::Bytes(255, 110, 160),
                    Color::Bytes(110, 170, 255)};
    fall->endAlpha = 0.6f;

    GameObject* cap = BuildCapsule(rt, theme);
    auto* capsule = cap->AddComponent<game::sphere>();
    capsule->presentParticle = t.confetti;
    capsule->celebrateParticle = t.celebrate;
    capsule->coinPresent = t.coinPrize;
    capsule->presentSkin = t.skins[0];
    rt.NewObject("prizePop")->AddComponent<PrizePop>()->capsule = capsule;

    GameObject* canvas = rt.NewObject("CapsuleCanvas");
    canvas->AddComponent<ui::Canvas>()->sortOrder = 1;
    // A tap anywhere (but on the back button) opens the capsule: it is this scene's play area.
    GameObject* tap = rt.NewObject("capsuleTap", canvas);
    tap->AddComponent<ui::Rect>(ui::Rect::Stretch());
    auto* tapButton = tap->AddComponent<ui::Button>();
    tapButton->playArea = true;
    tapButton->onClick.Add(ui::Bind(capsule, &game::sphere::Open));
    GameObject* title = rt.NewObject("title", canvas);
    title->AddComponent<ui::Rect>(ui::Rect::Centered({0.5f, 0.15f}, {500, 90}));
    auto* titleText = title->AddComponent<ui::Text>();
    titleText->text = theme.title;
    titleText->fontSize = 64;
    titleText->color = theme.shell;
    GameObject* label = rt.NewObject("name", canvas);
    // Clear of the menu bar at the screen's foot.
    label->AddComponent<ui::Rect>(ui::Rect::Centered({0.5f, 0.71f}, {520, 90}));
    auto* nameText = label->AddComponent<ui::Text>();
    nameText->text = "Tap to open!";
    nameText->fontSize = 54;
    MakeBackButton(rt, canvas);
}

}  // namespace content::claw
