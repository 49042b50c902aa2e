// Scene "price": a bright toy claw machine (glass box, candy frame, ball pit, prize chute in the front left
// corner), the claw with four fingers, the prize balls, the room music and the screen controls.
#include <cmath>
#include <string>
#include <vector>

#include "claw/claw.hpp"
#include "claw/claw_shadow.hpp"
#include "claw/price_button_controller.hpp"
#include "claw/priceball.hpp"
#include "claw/pricecontrol.hpp"
#include "claw/pricedoor.hpp"
#include "content/art/kit.hpp"
#include "content/claw/claw.hpp"
#include "content/claw/controls.hpp"
#include "content/claw/looks.hpp"
#include "content/persistent.hpp"
#include "host/anim/animator.hpp"
#include "host/anim/controller.hpp"
#include "host/physics/rigidbody.hpp"
#include "host/scene3d.hpp"
#include "host/ui/widgets.hpp"

namespace content::claw {

namespace ui = host::ui;
using host::Color;
using host::GameObject;
using host::Vec3;

namespace {

// The machine's inside: x -9..9, z 35..48, floor at y 0. The chute is the open front left corner
// (x -9..-3.6, z 35..40.4), under the claw's home; a rim keeps the balls where the claw reaches them.
constexpr float kLeft = -9, kRight = 9, kFront = 35, kBack = 48, kTop = 17;
constexpr float kChuteX = -3.6f, kChuteZ = 40.4f;
constexpr float kRimX = 7.1f, kRimFront = 37.1f, kRimBack = 45.9f, kRimTop = 1.3f;
constexpr float kBallRadius = 1;

const Color kFrame = Color::Bytes(255, 84, 140);
const Color kTrim = Color::Bytes(255, 214, 60);
const Color kFloor = Color::Bytes(120, 220, 255);

void Solid(host::Runtime& rt, const std::string& name, Vec3 center, Vec3 size, const Color* look,
           bool glass = false) {
    GameObject* o = rt.NewObject(name);
    o->transform().SetPosition(center);
    o->AddComponent<host::BoxCollider>()->size = size;
    if (look) {
        host::MaterialDesc m{*look};
        m.transparent = glass;
        AddLook(o, art::MeshKit().Add(art::RBoxM(size, std::min(0.3f, size.y * 0.3f), Color::White())).Share(), m);
    }
}

// A box between two corners.
void Span(host::Runtime& rt, const std::string& name, Vec3 a, Vec3 b, const Color* look) {
    Solid(rt, name, (a + b) * 0.5f, glm::abs(b - a), look);
}

void BuildRoom(host::Runtime& rt) {
    GameObject* cam = rt.NewObject("Main Camera");
    cam->SetTag("MainCamera");
    // Looking down into the machine, so that the pit shows between the title and the controls.
    cam->transform().SetPosition(Vec3(0, 21, 15.5f));
    cam->transform().SetEulerAngles(Vec3(38, 0, 0));
    auto* camera = cam->AddComponent<host::Camera>();
    camera->background = Color::Bytes(255, 226, 240);
    camera->fieldOfView = 62;
    camera->fog = false;
    rt.NewObject("light")->AddComponent<host::Light>()->ambient = Color(0.62f, 0.6f, 0.66f);

    // Floor of the room; the pit (two slabs around the chute's opening); the rim; the chute's shaft.
    const Color wall = Color::Bytes(255, 180, 210);
    Solid(rt, "roomfloor", Vec3(0, -6, 41), Vec3(60, 1, 60), &wall);
    Span(rt, "pit", Vec3(kLeft, -2, kChuteZ), Vec3(kRight, 0, kBack), &kFloor);
    Span(rt, "pitfront", Vec3(kChuteX, -2, kFront), Vec3(kRight, 0, kChuteZ), &kFloor);
    Span(rt, "rimright", Vec3(kRimX, 0, kRimFront), Vec3(kRimX + 0.3f, kRimTop, kRimBack), &kTrim);
    Span(rt, "rimleft", Vec3(-kRimX - 0.3f, 0, kChuteZ), Vec3(-kRimX, kRimTop, kRimBack), &kTrim);
    Span(rt, "rimback", Vec3(-kRimX - 0.3f, 0, kRimBack), Vec3(kRimX + 0.3f, kRimTop, kRimBack + 0.3f), &kTrim);
    Span(rt, "rimfront", Vec3(kChuteX, 0, kRimFront - 0.3f), Vec3(kRimX + 0.3f, kRimTop, kRimFront), &kTrim);
    Span(rt, "chutewall1", Vec3(kChuteX, -4, kFront), Vec3(kChuteX + 0.3f, kRimTop + 0.4f, kChuteZ + 0.3f), &kTrim);
    Span(rt, "chutewall2", Vec3(kLeft, -4, kChuteZ), Vec3(kChuteX, kRimTop + 0.4f, kChuteZ + 0.3f), &kTrim);
    const Color chute = Color::Bytes(60, 60, 90);
    Span(rt, "chutefloor", Vec3(kLeft, -5, kFront), Vec3(kChuteX, -4, kChuteZ), &chute);

    // The prize door at the chute's bottom.
    GameObject* door = rt.NewObject("pricedoor");
    door->transform().SetPosition(Vec3((kLeft + kChuteX) / 2, -3.8f, (kFront + kChuteZ) / 2));
    door->AddComponent<host::BoxCollider>()->size = Vec3(kChuteX - kLeft - 0.2f, 0.4f, kChuteZ - kFront - 0.2f);
    door->AddComponent<game::pricedoor>();

    // Glass walls and the candy frame.
    const Color glass = Color(0.8f, 0.95f, 1, 0.16f);
    const float cx = (kLeft + kRight) / 2, cz = (kFront + kBack) / 2, h = kTop + 4;
    Solid(rt, "glassfront", Vec3(cx, h / 2 - 4, kFront - 0.2f), Vec3(kRight - kLeft, h, 0.3f), &glass, true);
    Solid(rt, "glassback", Vec3(cx, h / 2 - 4, kBack + 0.2f), Vec3(kRight - kLeft, h, 0.3f), &glass, true);
    Solid(rt, "glassleft", Vec3(kLeft - 0.2f, h / 2 - 4, cz), Vec3(0.3f, h, kBack - kFront), &glass, true);
    Solid(rt, "glassright", Vec3(kRight + 0.2f, h / 2 - 4, cz), Vec3(0.3f, h, kBack - kFront), &glass, true);
    GameObject* frame = rt.NewObject("machineframe");
    art::MeshKit kit;
    for (float x : {kLeft - 0.4f, kRight + 0.4f})
        for (float z : {kFront - 0.4f, kBack + 0.4f}) kit.Add(art::RBoxM(Vec3(1, h + 1, 1), 0.3f, kFrame), Vec3(x, h / 2 - 4, z));
    kit.Add(art::RBoxM(Vec3(kRight - kLeft + 2, 1.6f, kBack - kFront + 2), 0.5f, kFrame), Vec3(cx, kTop + 0.8f, cz));
    kit.Add(art::RBoxM(Vec3(kRight - kLeft + 2.4f, 0.5f, kBack - kFront + 2.4f), 0.2f, kTrim), Vec3(cx, kTop + 1.8f, cz));
    kit.Add(art::RBoxM(Vec3(kRight - kLeft + 2, 6, 1.2f), 0.4f, kFrame), Vec3(cx, -3, kFront - 0.8f));
    kit.Add(art::RBoxM(Vec3(5, 3, 0.4f), 0.3f, chute), Vec3((kLeft + kChuteX) / 2, -2.5f, kFront - 1.5f));
    for (int i = 0; i < 9; ++i)  // marquee bulbs
        kit.Add(art::SphereM(0.35f, i % 2 ? kTrim : Color::White(), 4, 8),
                Vec3(kLeft + 1 + i * 2, kTop + 0.8f, kFront - 0.1f));
    AddLook(frame, kit.Share());
}

// A finger hangs from its pivot at the end of one of the hub's arms: a long bar down, then a short hook inward
// (its local +z points to the claw's axis). The arms are wide, so that open the fingers come down around a ball
// without touching it; closing (the pitch lowered by 39 degrees) the long bars sweep in from far out and meet
// the ball late, low and only just under its middle. A ball well centred is pinched evenly by all four hooks
// and carried, the larger balls more surely than the small ones; one off-centre is met by the near finger
// first, rolled along and often squeezed out between the hooks or lost on the way. Opened again over the chute
// they let the ball drop. The pivots sit above the balls when the claw is down.
constexpr float kFingerRadius = 2.7f, kPivotY = -0.6f, kBarLength = 2.0f, kHookLength = 0.3f, kHookTilt = 0;

GameObject* Finger(host::Runtime& rt, GameObject* clawObject, const char* name, Vec3 at, float yaw) {
    GameObject* f = rt.NewObject(name, clawObject);
    f->transform().SetLocalPosition(at);
    f->transform().SetLocalEulerAngles(Vec3(359, yaw, 0));
    auto* body = f->AddComponent<host::Rigidbody>();
    body->isKinematic = true;
    body->friction = 1;
    AddLook(f, art::MeshKit().Add(art::SphereM(0.3f, kTrim, 4, 8)).Share());
    GameObject* bar = rt.NewObject(std::string(name) + "bar", f);
    const Color metal = Color::Bytes(235, 240, 250);
    const float tilt = glm::radians(kHookTilt);
    const Vec3 hookAt(0, -kBarLength - std::sin(tilt) * kHookLength / 2, std::cos(tilt) * kHookLength / 2);
    const Vec3 barSize(0.5f, kBarLength, 0.3f), hookSize(1.0f, 0.3f, kHookLength + 0.15f);
    art::MeshKit kit;
    kit.Add(art::RBoxM(barSize, 0.12f, metal), Vec3(0, -kBarLength / 2, 0));
    kit.Add(art::RBoxM(hookSize, 0.12f, kTrim), hookAt, Vec3(kHookTilt, 0, 0));
    AddLook(bar, kit.Share());
    auto* shape = bar->AddComponent<host::BoxCollider>();
    shape->size = barSize;
    shape->center = Vec3(0, -kBarLength / 2, 0);
    GameObject* hook = rt.NewObject(std::string(name) + "hook", bar);
    hook->transform().SetLocalPosition(hookAt);
    hook->transform().SetLocalEulerAngles(Vec3(kHookTilt, 0, 0));
    hook->AddComponent<host::BoxCollider>()->size = hookSize;
    return f;
}

void BuildClaw(host::Runtime& rt) {
    GameObject* c = rt.NewObject("claw");
    // It waits at its home corner, over the chute.
    c->transform().SetPosition(Vec3(game::claw::kMinX, game::claw::kTopY, game::claw::kMinZ));
    art::MeshKit kit;
    kit.Add(art::CylM(1.1f, 0.8f, kFrame, 16));
    kit.Add(art::DomeM(1.1f, kTrim, 3, 16), Vec3(0, 0.4f, 0));
    kit.Add(art::CylM(0.12f, 8, Color::Bytes(90, 90, 110), 6), Vec3(0, 5, 0));
    kit.Add(art::CylM(0.35f, -kPivotY, Color::Bytes(90, 90, 110), 8), Vec3(0, kPivotY / 2, 0));
    kit.Add(art::RBoxM(Vec3(2 * kFingerRadius, 0.25f, 0.3f), 0.1f, kTrim), Vec3(0, kPivotY, 0));  // the hub's arms
    kit.Add(art::RBoxM(Vec3(0.3f, 0.25f, 2 * kFingerRadius), 0.1f, kTrim), Vec3(0, kPivotY, 0));
    AddLook(c, kit.Share());
    const float r = kFingerRadius;
    Finger(rt, c, "leftclaw", Vec3(-r, kPivotY, 0), 90);
    Finger(rt, c, "rightclaw", Vec3(r, kPivotY, 0), 270);
    Finger(rt, c, "frontclaw", Vec3(0, kPivotY, -r), 0);
    Finger(rt, c, "backclaw", Vec3(0, kPivotY, r), 180);
    c->AddComponent<game::claw>();

    // The drop guide straight under the claw: a ring the size of a ball on the pit's floor and a thin beam up
    // to the claw's hub that shows above the balls.
    GameObject* guide = rt.NewObject("clawshadow");
    AddLook(guide,
            art::MeshKit()
                .Add(art::CylM(kBallRadius, 0.04f, Color(0.1f, 0.1f, 0.3f), 20))
                .Add(art::TorusM(kBallRadius, 0.08f, Color::White(), 20, 4), Vec3(0, 0.04f, 0))
                .Share(),
            {Color(1, 1, 1, 0.45f), true, false, true});
    GameObject* beam = rt.NewObject("clawbeam", guide);
    const float beamTop = game::claw::kTopY + kPivotY - 0.2f;
    AddLook(beam, art::MeshKit().Add(art::CylM(0.07f, beamTop, Color::White(), 6), Vec3(0, beamTop / 2, 0)).Share(),
            {Color::Bytes(255, 60, 110, 150), true, true, true});
    auto* follow = guide->AddComponent<game::clawshadow>();
    follow->target = c;
    follow->floorY = 0.03f;
}

// The ball pit's places: three rows across the reach of the claw, with a gap of most of a ball's radius between
// neighbours, so that a claw brought down beside a ball lands a finger on it instead of finding another one
// there. The front row starts right of the chute.
std::vector<Vec3> BallPlaces() {
    std::vector<Vec3> at;
    const float xs[] = {-5.4f, -2.7f, 0.0f, 2.7f, 5.4f};
    const float zs[] = {38.6f, 41.7f, 44.8f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            const float x = xs[col], z = zs[row];
            if (row == 0 && x < kChuteX + 0.3f + kBallRadius + 0.2f) continue;  // the chute's corner
            // A little unevenness, the same in every game.
            const float jx = 0.08f * static_cast<float>((row * 7 + col * 3) % 5 - 2) / 2;
            const float jz = 0.08f * static_cast<float>((row * 3 + col * 5) % 5 - 2) / 2;
            at.push_back(Vec3(x + jx, kBallRadius, z + jz));
        }
    return at;
}

// The balls come in sizes from 0.8 to 1.2 across the pit, each sitting a little differently in the claw.
float BallRadius(int n) { return kBallRadius + 0.4f * (static_cast<float>((n * 7) % 18) / 17 - 0.5f); }

void BuildBalls(host::Runtime& rt) {
    const host::MaterialDesc looks[] = {NormalBall(), {Color::Bytes(255, 120, 170)}, {Color::Bytes(120, 230, 110)},
                                        RareBall(), {Color::Bytes(255, 160, 60)}, EpicBall()};
    const char* tags[] = {"normalprice", "normalprice", "normalprice", "rareprice", "normalprice", "epicprice"};
    int n = 0;
    for (const Vec3& at : BallPlaces()) {
        const float radius = BallRadius(n);
        auto mesh = art::MeshKit()
                        .Add(art::SphereM(radius, Color::White(), 8, 14))
                        .Add(art::TorusM(radius * 0.98f, 0.07f, Color(0.85f, 0.85f, 0.9f), 18, 4))
                        .Share();
        GameObject* b = rt.NewObject("priceball" + std::to_string(n));
        b->transform().SetPosition(Vec3(at.x, radius, at.z));
        b->transform().SetEulerAngles(Vec3(20.0f * n, 37.0f * n, 0));
        const int k = (n * 7 + n / 6) % 6;
        b->SetTag(tags[k]);
        AddLook(b, mesh, looks[k]);
        auto* body = b->AddComponent<host::Rigidbody>();
        body->mass = 0.6f;
        body->friction = 1.5f;
        body->angularDrag = 0.4f;
        b->AddComponent<host::SphereCollider>()->radius = radius;
        auto* ball = b->AddComponent<game::priceball>();
        ball->normal = NormalBall();
        ball->rare = RareBall();
        ball->epic = EpicBall();
        ++n;
    }
}

GameObject* CoinCounter(host::Runtime& rt, GameObject* canvas) {
    GameObject* pill = rt.NewObject("coinpill", canvas);
    pill->AddComponent<ui::Rect>(ui::Rect::Centered({0.78f, 0.06f}, {190, 70}));
    auto* bg = pill->AddComponent<ui::Image>();
    bg->color = Color(1, 1, 1, 0.92f);
    bg->cornerRadius = 35;
    bg->shadow = 5;
    bg->hitTarget = false;
    GameObject* icon = rt.NewObject("coinicon", pill);
    icon->AddComponent<ui::Rect>(ui::Rect::Centered({0.2f, 0.5f}, {48, 48}));
    auto* disc = icon->AddComponent<ui::Image>();
    disc->color = Color::Bytes(255, 196, 40);
    disc->cornerRadius = 24;
    disc->hitTarget = false;
    GameObject* label = rt.NewObject("coinNo", pill);
    ui::Rect r = ui::Rect::Centered({0.62f, 0.5f}, {120, 60});
    label->AddComponent<ui::Rect>(r);
    auto* text = label->AddComponent<ui::Text>();
    text->fontSize = 40;
    text->color = Color::Bytes(240, 120, 20);
    text->outline = false;
    return label;
}

// The band of the screen that the room's controls use: above the menu bar (which starts at y 790).
constexpr float kControlsTop = 590, kControlsBottom = 785;

// The chance of each rarity, as the balls draw it in this room, on a pill under the title.
void OddsPill(host::Runtime& rt, GameObject* canvas) {
    GameObject* pill = rt.NewObject("odds", canvas);
    pill->AddComponent<ui::Rect>(ui::Rect::Centered({0.5f, 222 / ui::kCanvasHeight}, {470, 48}));
    auto* bg = pill->AddComponent<ui::Image>();
    bg->color = Color(1, 1, 1, 0.9f);
    bg->cornerRadius = 24;
    bg->shadow = 4;
    bg->hitTarget = false;
    struct Odd {
        const char* name;
        const char* text;
        Color color;
        float at;
    } odds[] = {{"oddsNormal", "Normal 96%", Color::Bytes(40, 140, 240), 0.2f},
                {"oddsRare", "Rare 3%", Color::Bytes(160, 70, 230), 0.52f},
                {"oddsEpic", "Epic 1%", Color::Bytes(230, 150, 0), 0.8f}};
    for (const Odd& o : odds) {
        GameObject* label = rt.NewObject(o.name, pill);
        label->AddComponent<ui::Rect>(ui::Rect::Centered({o.at, 0.5f}, {160, 44}));
        auto* text = label->AddComponent<ui::Text>();
        text->text = o.text;
        text->fontSize = 28;
        text->color = o.color;
        text->outline = false;
    }
}

void BuildScreen(host::Runtime& rt) {
    GameObject* canvas = rt.NewObject("PriceCanvas");
    canvas->AddComponent<ui::Canvas>()->sortOrder = 1;

    GameObject* counter = rt.NewObject("pricecontrol", canvas);
    counter->AddComponent<game::pricecontrol>()->coinNo = CoinCounter(rt, canvas);

    // "blockprice": the title banner, which drops away when the player leaves.
    GameObject* block = rt.NewObject("blockprice", canvas);
    block->AddComponent<ui::Rect>(ui::Rect::Centered({0.5f, 0.16f}, {360, 74}));
    auto* banner = block->AddComponent<ui::Image>();
    banner->color = kFrame;
    banner->cornerRadius = 30;
    banner->shadow = 6;
    banner->hitTarget = false;
    GameObject* title = rt.NewObject("blocktitle", block);
    title->AddComponent<ui::Rect>(ui::Rect::Stretch());
    auto* t = title->AddComponent<ui::Text>();
    t->text = "PRIZE CLAW";
    t->fontSize = 46;
    host::anim::Controller c("blockprice");
    c.Trigger("isend");
    c.State({.name = "shown"});
    c.State({.name = "end",
             .tracks = {{.property = host::anim::Property::LocalScale,
                         .keys = {{0, 1.0f}, {0.25f, 0.0f, host::anim::Ease::EaseIn}}}}});
    c.Transition({.from = "shown", .to = "end", .when = {{"isend"}}});
    block->AddComponent<host::anim::Animator>(c.Build());

    OddsPill(rt, canvas);

    // The movement controls, shown once a game is paid for. They and the pay panel sit above the menu bar.
    GameObject* moves = rt.NewObject("movecontrol", canvas);
    ui::Rect panelRect;
    panelRect.anchorMin = {0, kControlsTop / ui::kCanvasHeight};
    panelRect.anchorMax = {1, kControlsBottom / ui::kCanvasHeight};
    panelRect.size = {0, 0};
    moves->AddComponent<ui::Rect>(panelRect);
    GameObject* clawObject = rt.Find("claw");
    auto* clawScript = clawObject ? clawObject->GetComponent<game::claw>() : nullptr;
    struct Arrow {
        const char* name;
        const char* label;
        host::Vec2 at;
        void (game::claw::*move)();
    } arrows[] = {{"up", "^", {0.278f, 0.215f}, &game::claw::MoveUp},
                  {"down", "v", {0.278f, 0.785f}, &game::claw::MoveDown},
                  {"left", "<", {0.111f, 0.5f}, &game::claw::MoveLeft},
                  {"right", ">", {0.444f, 0.5f}, &game::claw::MoveRight}};
    for (const Arrow& a : arrows) {
        ButtonLook look{.anchor = a.at, .size = {84, 84}, .face = Color::Bytes(80, 190, 255), .label = a.label,
                        .fontSize = 52};
        GameObject* b = MakeButton(rt, a.name, moves, look);
        if (!clawScript) continue;
        auto* events = b->GetComponent<ui::Button>();
        events->onDown.Add(ui::Bind(clawScript, a.move));
        events->onUp.Add(ui::Bind(clawScript, &game::claw::ResetDir));
    }
    ButtonLook grabLook{.anchor = {0.76f, 0.5f}, .size = {190, 150}, .face = Color::Bytes(255, 70, 110),
                        .label = "GRAB!", .fontSize = 50};
    GameObject* grab = MakeButton(rt, "grab", moves, grabLook);
    if (clawScript) grab->GetComponent<ui::Button>()->onDown.Add(ui::Bind(clawScript, &game::claw::Grap));
    moves->SetActive(false);

    // The pay panel with the pay control "pay".
    GameObject* panel = rt.NewObject("paypanel", canvas);
    panel->AddComponent<ui::Rect>(panelRect);
    ButtonLook payLook{.anchor = {0.5f, 0.5f}, .size = {320, 150}, .face = Color::Bytes(255, 200, 40),
                       .label = "PLAY", .fontSize = 56};
    GameObject* pay = MakeButton(rt, "pay", panel, payLook);
    pay->GetComponent<ui::Button>();
    if (GameObject* l = rt.Find("payLabel")) l->transform().SetLocalPosition(Vec3(0, -28, 0));

    GameObject* tag = rt.NewObject("pricetag", pay);
    tag->AddComponent<ui::Rect>(ui::Rect::Centered({0.5f, 0.72f}, {150, 50}));
    GameObject* tagText = rt.NewObject("pricetagtext", tag);
    tagText->AddComponent<ui::Rect>(ui::Rect::Centered({0.62f, 0.5f}, {80, 50}));
    auto* price = tagText->AddComponent<ui::Text>();
    price->text = "10";
    price->fontSize = 40;
    GameObject* coin = rt.NewObject("pricetagcoin", tag);
    coin->AddComponent<ui::Rect>(ui::Rect::Centered({0.25f, 0.5f}, {40, 40}));
    auto* coinImage = coin->AddComponent<ui::Image>();
    coinImage->color = Color::Bytes(255, 240, 120);
    coinImage->cornerRadius = 20;
    coinImage->hitTarget = false;

    GameObject* badge = rt.NewObject("rewardbadge", pay);
    badge->AddComponent<ui::Rect>(ui::Rect::Centered({0.5f, 0.72f}, {190, 50}));
    auto* badgeFace = badge->AddComponent<ui::Image>();
    badgeFace->color = Color::Bytes(120, 230, 110);
    badgeFace->cornerRadius = 22;
    badgeFace->hitTarget = false;
    GameObject* badgeText = rt.NewObject("rewardbadgetext", badge);
    badgeText->AddComponent<ui::Rect>(ui::Rect::Stretch());
    auto* free = badgeText->AddComponent<ui::Text>();
    free->text = "FREE  > AD";
    free->fontSize = 32;
    badge->SetActive(false);

    AttachMenuButton(pay, "paybutton", moves);
    auto* controller = pay->AddComponent<game::priceButtonController>();
    controller->pricetag = tag;
    controller->reward = badge;
    controller->movecontrol = moves;
    host::Ref<GameObject> payRef(pay);
    pay->GetComponent<ui::Button>()->onUp.Add([payRef]() {
        GameObject* p = payRef.get();
        if (!p || !p->CompareTag("reward")) return;
        if (auto* pc = p->GetComponent<game::priceButtonController>())
            p->runtime()->Dispatch(pc, [pc](host::Behaviour*) { pc->CallAds(); });
    });

    MakeBackButton(rt, canvas);
}

}  // namespace

void BuildPriceScene(host::Runtime& rt) {
    LinkPayButtonToClaw();
    BuildRoom(rt);
    BuildClaw(rt);
    BuildBalls(rt);
    BuildClawBgmManager(rt);
    BuildScreen(rt);
}

}  // namespace content::claw
