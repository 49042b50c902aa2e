// Assembles scene "skin": the stage, camera and light, the turntable holder with its stand, the "skin Canvas"
// with its labels, arrows and back button.
#include "content/skins/skin_scene.hpp"

#include "content/art/kit.hpp"
#include "content/skins/skin_templates.hpp"
#include "content/skins/skin_widgets.hpp"
#include "host/scene3d.hpp"
#include "host/ui/widgets.hpp"
#include "skins/skin_canvas.hpp"
#include "skins/skin_charactor_holder.hpp"

namespace content::skins {

namespace {

using host::Color;
using host::GameObject;
using host::Vec2;
using host::Vec3;
namespace ui = host::ui;

// Builds the skin screen when the runtime opens scene "skin". The builder fetches the shared
// templates first, then lays out the stage, the camera and the light. The holder is made before
// the canvas because the arrows bind their clicks to its pointer. The canvas gets its skinCanvas
// component last, once the labels and buttons stand under it.
constexpr float kStandTop = 2;  // the model's lowest point, 1 below its root, rests on the stand

void BuildCameraAndLight(host::Runtime& rt) {
    GameObject* cam = rt.NewObject("Main Camera");
    cam->SetTag("MainCamera");
    // The yaw of 180 turns the view towards -z. Over the 14.5 units to the turntable the 9 degree
    // tilt drops it by about 2.3, so it meets the axis near y = 3.3, just above a model root at 3.
    cam->transform().SetPosition(Vec3(0, 5.6f, 14.5f));
    cam->transform().SetEulerAngles(Vec3(9, 180, 0));
    auto* camera = cam->AddComponent<host::Camera>();
    camera->background = Color::Bytes(118, 132, 222);
    camera->fieldOfView = 38;
    camera->nearClip = 0.5f;
    camera->farClip = 120;
    camera->fog = false;
    GameObject* light = rt.NewObject("Directional Light");
    auto* l = light->AddComponent<host::Light>();
    l->direction = glm::normalize(Vec3(-0.35f, -0.8f, -0.5f));
    l->ambient = Color(0.58f, 0.58f, 0.70f);
}

game::skincharactorholder* BuildHolder(host::Runtime& rt, const SkinTemplates& t) {
    GameObject* holder = rt.NewObject("skincharactorholder");
    AddStandLook(rt, holder, kStandTop);
    auto* turn = holder->AddComponent<content::art::Spinner>();
    turn->axis = Vec3(0, 1, 0);
    // One turn takes 10 seconds. The spinner sits on the holder itself, so the stand, being its
    // child, turns with it.
    turn->degreesPerSecond = 36;
    auto* h = holder->AddComponent<game::skincharactorholder>();
    h->questionMark = t.questionMark;
    h->skinparticle = t.skinparticle;
    return h;
}

void BuildCanvas(host::Runtime& rt, game::skincharactorholder* holder) {
    GameObject* canvas = rt.NewObject("skin Canvas");
    canvas->AddComponent<ui::Canvas>()->sortOrder = 1;
    canvas->AddComponent<ui::Rect>(ui::Rect::Stretch());

    auto* title = Label(rt, canvas, "title", ui::Rect::Centered({0.5f, 0.075f}, {300, 70}), 46, Color::White());
    title->text = "SKINS";

    // The name plate: the name over its number.
    GameObject* plate = Widget(rt, canvas, "plate", ui::Rect::Centered({0.5f, 0.2f}, {440, 150}));
    auto* card = plate->AddComponent<ui::Image>();
    card->color = Color(1, 1, 1, 0.94f);
    card->cornerRadius = 34;
    card->shadow = 10;
    // The plate is only a backdrop, so it must not catch presses.
    card->hitTarget = false;
    // In the 150 high plate the name spans about 22 to 86 and the number 92 to 136, so the two
    // lines do not overlap.
    auto* name = Label(rt, plate, "skinName", ui::Rect::Centered({0.5f, 0.36f}, {420, 64}), 44, Color::White());
    name->outline = false;
    auto* no = Label(rt, plate, "skinNo", ui::Rect::Centered({0.5f, 0.76f}, {200, 44}), 32, Color::White());
    no->outline = false;

    // The count of owned skins in a pill above the menu bar.
    GameObject* pill = Widget(rt, canvas, "countPill", ui::Rect::Centered({0.5f, 0.765f}, {400, 70}));
    auto* bg = pill->AddComponent<ui::Image>();
    bg->color = Color(1, 1, 1, 0.94f);
    // Half of the height of 70, which makes the ends fully round.
    bg->cornerRadius = 35;
    bg->shadow = 8;
    bg->hitTarget = false;
    Label(rt, pill, "skinUnlocked", ui::Rect::Stretch(), 32, Color::Bytes(92, 70, 170))->outline = false;

    AddArrow(rt, canvas, holder, true);
    AddArrow(rt, canvas, holder, false);
    AddBackButton(rt, canvas);
    canvas->AddComponent<game::skinCanvas>();
}

}  // namespace

void BuildSkinScene(host::Runtime& rt) {
    const SkinTemplates& t = Templates(rt.templates());
    AddStage(rt);
    BuildCameraAndLight(rt);
    // The inner call runs first and hands the finished holder to the canvas.
    BuildCanvas(rt, BuildHolder(rt, t));
}

void RegisterScenes(host::Runtime& rt) { rt.RegisterScene("skin", BuildSkinScene); }

}  // namespace content::skins
