// Scene "setting": the settings screen. Cards for sound and music, the follow rewards, links and credits, and the
// sign-in state (written as well as coloured); a back button; the credits panel that pops up over everything.
// The menu bar of the persistent panel stays along the bottom, so the cards keep clear of it.
#include "content/art/art.hpp"
#include "content/menus/kit.hpp"
#include "content/menus/menus.hpp"
#include "host/anim/animator.hpp"
#include "host/scene3d.hpp"
#include "menus/setting_canvas.hpp"

namespace content::menus {

namespace {

using host::Vec2;
using host::Vec3;
using host::anim::Ease;
using host::anim::Property;

// The coin shower played when a follow reward is paid.
GameObject* CoinShower(host::Runtime& rt) {
    // Looks in the runtime's template store first, so the effects are built only when the coin
    // shower is not there yet.
    if (GameObject* t = rt.templates().Get("coinGetParticle")) return t;
    return art::BuildEffects(rt.templates()).coinGetParticle;
}

// Anchors a strip to the card's top edge. The size is relative across and absolute down: 48 less
// than the card's width, so 24 free on each side, and 34 high. The last line moves it 12 down from
// the edge.
void SectionTitle(host::Runtime& rt, GameObject* card, const char* text) {
    ui::Rect r = ui::Rect::Stretch();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 0};
    r.pivot = {0.5f, 0};
    r.size = {-48, 34};
    ui::Text* t = Label(rt, card, "section", r, text, 22, palette::kInk, false);
    t->align = ui::Align::Left;
    t->gameObject()->transform().SetLocalPosition(Vec3(0, 12, 0));
}

// Only the touch pointer is used, so the result of AddMenuButton or LookLikeLink can be passed in
// directly. The click is added beside the press and release handlers the button already has.
void Bound(game::settingCanvas* screen, void (game::settingCanvas::*op)(), const MenuButton& b) {
    OnClick(b.touch, screen, op);
}

// The track targets "dim" and "card" are the names of children made in BuildCredits; renaming one
// there means renaming it here.
std::shared_ptr<const host::anim::Controller> CreditsController() {
    static const auto built = [] {
        host::anim::Controller c("credits");
        c.Trigger("showCredits");
        c.State({.name = "idle"});
        // The card starts 140 below its place and rises with a slight overshoot while it fades in.
        // The backdrop fades to 0.5, the same alpha BuildCredits gives it at rest.
        c.State({.name = "pop",
                 .tracks = {{.target = "dim", .property = Property::Alpha, .keys = {{0, 0.0f}, {0.2f, 0.5f}}},
                            {.target = "card",
                             .property = Property::LocalPosition,
                             .keys = {{0, Vec3(0, 140, 0), Ease::BackOut}, {0.4f, Vec3(0, 0, 0)}},
                             .channels = host::anim::Y},
                            {.target = "card", .property = Property::Alpha, .keys = {{0, 0.0f}, {0.15f, 1.0f}}}}});
        // Nothing leads from "pop" back to "idle", so entering from any state, "pop" included, is
        // what lets the animation play again the next time the panel is shown.
        c.Transition(
            {.from = host::anim::kAnyState, .to = "pop", .when = {{"showCredits"}}, .canTransitionToSelf = true});
        return c.Build();
    }();
    return built;
}

// A credit entry reads as a link, not as a switch: a pale face, blue underlined text and the open-elsewhere arrow.
MenuButton LookLikeLink(MenuButton b, host::Runtime& rt, float underline) {
    const Color ink = Color::Bytes(50, 96, 230);
    // Replaces the colours AddMenuButton set, so the `color` in a link's description has no
    // lasting effect.
    b.faceImage->color = Color::Bytes(238, 242, 255);
    b.lipImage->color = Color::Bytes(196, 206, 240);
    // Icon and text are optional in a menu button, and their pointers are null when left out.
    if (b.iconImage) {
        b.iconImage->picture = icons::Link();
        b.iconImage->color = ink;
    }
    if (b.text) {
        b.text->color = ink;
        b.text->outline = false;
        // The text is not measured here, so the caller gives the underline's width by hand: 168
        // for "Sound effects" and 74 for "Music" at size 26. Changing a text or its size means
        // adjusting that number. As a child of the text the line moves with it.
        Picture(rt, b.text->gameObject(), "underline", ui::Rect::Centered({0.5f, 0.8f}, {underline, 3}), nullptr, ink)
            ->cornerRadius = 1.5f;
    }
    return b;
}

// The credits panel: hidden until the credits button shows it; a tap on the dimmed backdrop or "OK" closes it.
GameObject* BuildCredits(host::Runtime& rt, game::settingCanvas* screen) {
    GameObject* root = NewCanvas(rt, "creditsCanvas", 8);
    // The click handlers hold this reference rather than a raw pointer and test it before use, so
    // a late click after the canvas is gone does nothing. Closing only deactivates the panel,
    // which can then be shown again.
    host::Ref<GameObject> self(root);
    const auto close = [self] {
        if (GameObject* o = self.get()) o->SetActive(false);
    };

    ui::Image* dim = Picture(rt, root, "dim", ui::Rect::Stretch(), nullptr, Color(0.05f, 0.05f, 0.15f, 0.5f));
    // The backdrop covers the whole canvas, so a tap on it reaches `close`.
    dim->gameObject()->AddComponent<ui::Button>()->onClick.Add(close);

    // Used both for the card's own size and for placing its contents with In, so the two cannot
    // drift apart. An x of 230 is the middle of the card.
    constexpr Vec2 kCard{460, 470};
    ui::Image* card = Card(rt, root, "card", At(270, 420, kCard));
    card->color = Color::White();  // opaque: the settings behind must not show through
    GameObject* c = card->gameObject();
    // Gives the card a group, so that the controller's alpha track on "card" can fade its contents
    // along with it.
    c->AddComponent<ui::Group>();
    Picture(rt, c, "star", In(kCard, 230, 62, {70, 70}), icons::Star(), palette::kGold);
    Label(rt, c, "heading", In(kCard, 230, 128, {400, 56}), "Credits", 44, palette::kInk, false);
    Label(rt, c, "team", In(kCard, 230, 182, {420, 34}), "Made by the Quorvanta team", 22, palette::kInk, false);
    // The link is styled first, and the returned copy still points at the same widgets, so the
    // click binds to the button on screen.
    Bound(screen, &game::settingCanvas::soundFx,
          LookLikeLink(AddMenuButton(rt, c,
                                     {.name = "soundFxButton",
                                      .rect = In(kCard, 230, 252, {360, 76}),
                                      .color = palette::kTeal,
                                      .icon = icons::Link(),
                                      .text = "Sound effects",
                                      .textSize = 26}),
                       rt, 168));
    Bound(screen, &game::settingCanvas::musicFx,
          LookLikeLink(AddMenuButton(rt, c,
                                     {.name = "musicFxButton",
                                      .rect = In(kCard, 230, 340, {360, 76}),
                                      .color = palette::kViolet,
                                      .icon = icons::Link(),
                                      .text = "Music",
                                      .textSize = 26}),
                       rt, 74));
    // The last of three rows placed 88 apart; it ends at 463 of the card's 470, so another row
    // needs a taller card.
    MenuButton ok = AddMenuButton(rt, c,
                                  {.name = "close",
                                   .rect = In(kCard, 230, 428, {200, 70}),
                                   .color = palette::kGreen,
                                   .text = "OK",
                                   .textSize = 30});
    ok.touch->onClick.Add(close);

    root->AddComponent<host::anim::Animator>(CreditsController());
    // The panel is built in full and then hidden, so opening it needs no construction.
    root->SetActive(false);
    return root;
}

}  // namespace

// Creates the camera and the canvas with its settingCanvas component, then adds the widgets from
// top to bottom, handing the component those it must update. Buttons are children of the canvas,
// not of the cards under them, so moving a card means moving its buttons as well. The back button
// gets no click handler here; it has only its tag and the press and release bound by
// AddMenuButton. The lowest card ends at y 760 of 960, leaving room for the menu bar.
void BuildSettingScene(host::Runtime& rt) {
    GameObject* cam = rt.NewObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition(Vec3(0, 5, -24));
    auto* camera = cam->AddComponent<host::Camera>();
    camera->background = Color::Bytes(120, 178, 246);
    camera->fog = false;

    GameObject* root = NewCanvas(rt, "SettingCanvas", 0);
    auto* screen = root->AddComponent<game::settingCanvas>();
    // Set before the buttons that pay follow rewards are created.
    screen->coinGetParticle = CoinShower(rt);

    // A few soft circles behind the cards.
    Picture(rt, root, "glow1", At(470, 140, {420, 420}), icons::Glow(), Color(1, 1, 1, 0.35f));
    Picture(rt, root, "glow2", At(40, 600, {480, 480}), icons::Glow(), Color(1, 1, 1, 0.25f));

    // Header.
    AddMenuButton(rt, root,
                  {.name = "back",
                   .tag = "backbutton",
                   .rect = At(64, 72, {84, 84}),
                   .color = palette::kCoral,
                   .icon = icons::Back()});
    Label(rt, root, "title", At(300, 72, {360, 70}), "Settings", 54);

    // Sound and music.
    GameObject* sound = Card(rt, root, "soundCard", At(270, 228, {500, 146}))->gameObject();
    // The card's top is at 228 - 73 = 155, so the title fills 167 to 201 and the buttons start at
    // 204. That gap of 3 is all there is if the title grows.
    SectionTitle(rt, sound, "Sound & music");
    // Both mute buttons are kept in variables because their icon images are needed again below.
    // They span x 48 to 256 and 284 to 492, with 28 between them and 28 to the card's sides.
    MenuButton muteSound = AddMenuButton(rt, root,
                                         {.name = "soundButton",
                                          .tag = "muteSound",
                                          .rect = At(152, 246, {208, 84}),
                                          .color = palette::kTeal,
                                          .icon = icons::SoundOn(),
                                          .text = "Sound"});
    MenuButton muteMusic = AddMenuButton(rt, root,
                                         {.name = "musicButton",
                                          .tag = "muteMusic",
                                          .rect = At(388, 246, {208, 84}),
                                          .color = palette::kViolet,
                                          .icon = icons::MusicOn(),
                                          .text = "Music"});
    Bound(screen, &game::settingCanvas::MuteSound, muteSound);
    Bound(screen, &game::settingCanvas::MuteMusic, muteMusic);
    // The screen gets each icon image together with both of its pictures, so it can swap them
    // without building anything. The icon pointers are valid because both descriptions supply an
    // icon. Until the screen changes them, the "on" pictures show.
    screen->sound = muteSound.iconImage;
    screen->music = muteMusic.iconImage;
    screen->soundMute = icons::SoundOff();
    screen->soundUnmute = icons::SoundOn();
    screen->musicMute = icons::MusicOff();
    screen->musicUnmute = icons::MusicOn();

    // Follow rewards.
    GameObject* follow = Card(rt, root, "followCard", At(270, 404, {500, 176}))->gameObject();
    SectionTitle(rt, follow, "Follow us");
    // The button is bound without being kept, since the screen needs nothing from it but the
    // click.
    Bound(screen, &game::settingCanvas::fbGet,
          AddMenuButton(rt, root,
                        {.name = "facebookButton",
                         .rect = At(152, 412, {208, 84}),
                         .color = palette::kBlue,
                         .icon = icons::Heart(),
                         .text = "Facebook",
                         .textSize = 23,
                         .iconSize = 50}));
    Bound(screen, &game::settingCanvas::igGet,
          AddMenuButton(rt, root,
                        {.name = "instagramButton",
                         .rect = At(388, 412, {208, 84}),
                         .color = palette::kPink,
                         .icon = icons::Camera(),
                         .text = "Instagram",
                         .textSize = 23,
                         .iconSize = 48}));
    // The labels start empty and are handed to the screen to fill in. Each sits centred under its
    // button, from y 455 to 485, between the button's end at 454 and the card's end at 492.
    screen->fbcoinno = Label(rt, root, "fbcoinno", At(152, 470, {208, 30}), "", 23, palette::kGold);
    screen->igcoinno = Label(rt, root, "igcoinno", At(388, 470, {208, 30}), "", 23, palette::kGold);

    // Links and credits.
    GameObject* more = Card(rt, root, "moreCard", At(270, 574, {500, 136}))->gameObject();
    SectionTitle(rt, more, "More");
    // Three buttons share this row with 10 between them: x 30 to 178, 188 to 352 and 362 to 510
    // inside a card from 20 to 520. Widening one means narrowing another.
    Bound(screen, &game::settingCanvas::website,
          AddMenuButton(rt, root,
                        {.name = "websiteButton",
                         .rect = At(104, 592, {148, 76}),
                         .color = palette::kGreen,
                         .icon = icons::Globe(),
                         .text = "Web",
                         .textSize = 22,
                         .iconSize = 42}));
    Bound(screen, &game::settingCanvas::privacy,
          AddMenuButton(rt, root,
                        {.name = "privacyButton",
                         .rect = At(270, 592, {164, 76}),
                         .color = palette::kBlue,
                         .icon = icons::Shield(),
                         .text = "Privacy",
                         .textSize = 22,
                         .iconSize = 42}));
    Bound(screen, &game::settingCanvas::credits,
          AddMenuButton(rt, root,
                        {.name = "creditsButton",
                         .rect = At(436, 592, {148, 76}),
                         .color = palette::kAmber,
                         .icon = icons::Star(),
                         .text = "Credits",
                         .textSize = 21,
                         .iconSize = 40}));

    // Sign-in: a status light, the status text and the button that signs in or out.
    Card(rt, root, "signinCard", At(270, 712, {500, 96}));
    // With no picture this is a plain white bar. The screen takes the stripe and the light as
    // objects rather than images, hence the GetComponent call for the corner radius.
    GameObject* stripe = Picture(rt, root, "signinImage2", At(40, 712, {10, 60}), nullptr)->gameObject();
    stripe->GetComponent<ui::Image>()->cornerRadius = 6;
    GameObject* light = Picture(rt, root, "signinImage1", At(70, 712, {30, 30}), icons::Dot())->gameObject();
    // Left-aligned from x 96, so the text begins just right of the light, which ends at 85,
    // whatever its length. "Signed out" is the starting text.
    ui::Text* status = Label(rt, root, "signinText", At(176, 712, {160, 40}), "Signed out", 26, palette::kInk, false);
    status->align = ui::Align::Left;
    // The numbers do not follow the layout: image 1 is the round light, image 2 the stripe to its
    // left.
    screen->signinImage1 = light;
    screen->signinImage2 = stripe;
    Bound(screen, &game::settingCanvas::SignIn,
          AddMenuButton(rt, root,
                        {.name = "signinButton",
                         .rect = At(400, 712, {200, 74}),
                         .color = palette::kGreen,
                         .icon = icons::Person(),
                         .text = "Sign in/out",
                         .textSize = 21}));

    // Needs `screen`, because the panel's links bind to its methods. The panel is a canvas of its
    // own with sort order 8 against this one's 0, which puts it over the whole settings screen.
    screen->creditsCanvas = BuildCredits(rt, screen);
}

}  // namespace content::menus
