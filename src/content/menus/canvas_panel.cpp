// The persistent menu panel "CanvasPanel": a bar along the bottom of every screen with the skin, prize room,
// present, leaderboard and settings buttons. A menu button stays sunk while its screen shows, like a selected tab.
// The bar slides away when a run starts and back when the next run's start screen comes.
#include "content/menus/kit.hpp"
#include "content/menus/menus.hpp"
#include "host/anim/animator.hpp"
#include "menus/button_canvas.hpp"

namespace content::menus {

namespace {

using host::Vec3;
using host::anim::Ease;
using host::anim::Property;

constexpr float kBarY = 846;  // centre line of the buttons
constexpr float kButton = 88;
constexpr float kPresent = 100;
// Added to the bar's local y, which grows downwards on this canvas, so the positive value moves
// the bar down.
constexpr float kSlide = 300;  // how far the bar drops out of sight

// Built on the first call and kept in a static, so every later panel shares the same read-only
// controller.
std::shared_ptr<const host::anim::Controller> PanelController() {
    static const auto built = [] {
        host::anim::Controller c("canvasPanel");
        c.Bool("isStart");
        c.State({.name = "shown"});
        // Slides and fades together over 0.3 s. The Y channel mask leaves the bar's x and z alone.
        // No transition leaves this state until isStart is false again, so the bar stays hidden
        // for as long as the flag is set.
        c.State({.name = "hiding",
                 .tracks = {{.target = "bar",
                             .property = Property::LocalPosition,
                             .keys = {{0, Vec3(0, 0, 0), Ease::EaseIn}, {0.3f, Vec3(0, kSlide, 0)}},
                             .channels = host::anim::Y},
                            {.target = "bar", .property = Property::Alpha, .keys = {{0, 1.0f}, {0.3f, 0.0f}}}}});
        // The fade ends at 0.2 s, well before the slide does at 0.45 s, so the bar is fully opaque
        // while BackOut carries it past its place and back. The duration matches the last position
        // key; change the two together.
        c.State({.name = "showing",
                 .duration = 0.45f,
                 .tracks = {{.target = "bar",
                             .property = Property::LocalPosition,
                             .keys = {{0, Vec3(0, kSlide, 0), Ease::BackOut}, {0.45f, Vec3(0, 0, 0)}},
                             .channels = host::anim::Y},
                            {.target = "bar", .property = Property::Alpha, .keys = {{0, 0.0f}, {0.2f, 1.0f}}}}});
        c.Transition({.from = "shown", .to = "hiding", .when = {{"isStart", true}}});
        // Lets a run that starts during the return slide send the bar away again, without first
        // reaching "shown".
        c.Transition({.from = "showing", .to = "hiding", .when = {{"isStart", true}}});
        c.Transition({.from = "hiding", .to = "showing", .when = {{"isStart", false}}});
        // The one transition without a condition: it is taken when the 0.45 s of "showing" have
        // run out.
        c.Transition({.from = "showing", .to = "shown", .exitTime = 1.0f});
        return c.Build();
    }();
    return built;
}

// Centres the text at y 846 + 62 = 908. The box is 30 high and so starts at 893, just below the
// buttons' bottom edge at 846 + 44 = 890.
void Caption(host::Runtime& rt, GameObject* bar, float x, const char* text) {
    Label(rt, bar, "caption", At(x, kBarY + 62, {110, 30}), text, 20);
}

}  // namespace

GameObject* BuildCanvasPanel(host::Runtime& rt) {
    GameObject* root = NewCanvas(rt, "CanvasPanel", 5);
    auto* panel = root->AddComponent<game::buttonCanvas>();
    // The pictures are static, so building the panel again reuses them.
    static const ui::PicturePtr normal = icons::Gradient(Color::Bytes(92, 226, 238), Color::Bytes(30, 170, 196));
    static const ui::PicturePtr skinLip = icons::Gradient(Color::Bytes(120, 150, 160), Color::Bytes(96, 122, 132));
    static const ui::PicturePtr presentFace = icons::Gradient(Color::Bytes(255, 132, 168), Color::Bytes(236, 64, 122));
    static const ui::PicturePtr presentLip = icons::Gradient(Color::Bytes(176, 40, 92), Color::Bytes(150, 30, 78));
    // Has to be set before the skin button is added, which takes its face picture from this field.
    panel->normalButton = normal;
    panel->whiteButton = FacePicture();

    // Parent of the shelf, buttons and captions, so they move and fade as one. The animation
    // tracks find it by the name "bar"; rename both together.
    GameObject* bar = Widget(rt, root, "bar", ui::Rect::Stretch());
    bar->AddComponent<ui::Group>();
    ui::Image* shelf = Picture(rt, bar, "shelf", At(270, 878, {520, 170}), nullptr, Color(1, 1, 1, 0.30f));
    shelf->cornerRadius = 40;

    const float step = ui::kCanvasWidth / 5;
    // Centre of a slot, counted from 0 at the left: slot 2 lies at 2.5 of 5 steps, the middle of
    // the canvas.
    const auto x = [step](int slot) { return step * (static_cast<float>(slot) + 0.5f); };

    // Skins: its face and lip are tinted by the attention cycle while skins wait to be presented.
    MenuButton skins = AddMenuButton(rt, bar,
                                     {.name = "skinButton",
                                      .tag = "skinbutton",
                                      .rect = At(x(0), kBarY, {kButton, kButton}),
                                      .face = panel->normalButton,
                                      .lip = skinLip,
                                      .icon = icons::Shirt()});
    // These tags go on the two picture objects, apart from the "skinbutton" tag given for the
    // button itself.
    skins.face->SetTag("imageSkin1");
    skins.lip->SetTag("imageSkin2");
    Caption(rt, bar, x(0), "Skins");

    AddMenuButton(rt, bar,
                  {.name = "priceButton",
                   .tag = "pricebutton",
                   .rect = At(x(1), kBarY, {kButton, kButton}),
                   .color = palette::kViolet,
                   .icon = icons::Capsule()});
    Caption(rt, bar, x(1), "Prizes");

    // The free present: dimmed with its clock while counting, lit once ready.
    MenuButton present = AddMenuButton(rt, bar,
                                       {.name = "present",
                                        .tag = "presentbutton",
                                        .rect = At(x(2), kBarY - 6, {kPresent, kPresent}),
                                        .face = presentFace,
                                        .lip = presentLip,
                                        .icon = icons::Gift(),
                                        .iconSize = 58});
    // Moves the icon up by 9 to make room for the clock, which sits 83% of the way down the face.
    present.iconImage->gameObject()->transform().SetLocalPosition(Vec3(0, -9, 0));
    ui::Text* clock = Label(rt, present.face, "clock", ui::Rect::Centered({0.5f, 0.83f}, {96, 26}), "", 21);
    // Hands the button's script the pictures and the text it works on. The clock is created empty,
    // so it shows nothing until a text is set.
    present.script->presentImage = present.faceImage;
    present.script->presentImageDown = present.lipImage;
    present.script->timeText = clock;
    Caption(rt, bar, x(2), "Gift");

    AddMenuButton(rt, bar,
                  {.name = "leaderboardButton",
                   .tag = "leaderboardbutton",
                   .rect = At(x(3), kBarY, {kButton, kButton}),
                   .color = palette::kGreen,
                   .icon = icons::Trophy()});
    Caption(rt, bar, x(3), "Ranks");

    AddMenuButton(rt, bar,
                  {.name = "settingButton",
                   .tag = "settingbutton",
                   .rect = At(x(4), kBarY, {kButton, kButton}),
                   .color = palette::kBlue,
                   .icon = icons::Gear()});
    Caption(rt, bar, x(4), "Settings");

    // Sits on the root while its tracks target the child "bar", so the canvas itself stays in
    // place.
    root->AddComponent<host::anim::Animator>(PanelController());
    return root;
}

}  // namespace content::menus
