// The persistent start canvas "StartCanvas": the title card and "tap" hint of the start screen, the run's
// game-over panel (score line, coins, reward offer) and the curtain. The curtain closes over every scene move and
// opens again when the start canvas's "startscene" rises; it also covers the first load of the profile and the
// run's restart. If a move's routine ends early (its button went with the old scene), the curtain opens by itself.
#include "menus/start_canvas.hpp"

#include "content/menus/kit.hpp"
#include "content/menus/menus.hpp"
#include "host/anim/animator.hpp"
#include "host/api.hpp"
#include "services/ads_manager.hpp"

namespace content::menus {

namespace {

using host::Vec2;
using host::Vec3;
using host::anim::Ease;
using host::anim::Property;
using host::anim::Track;

constexpr float kCurtainOpen = 330;  // how far each half sits off its edge while open
constexpr float kClose = 0.3f;       // a move's load comes 0.3 s after its start: the curtain is shut by then
constexpr float kOpen = 0.45f;

Track Hold(const char* target, Property property, host::anim::Value value, std::uint8_t channels = host::anim::All) {
    return {.target = target, .property = property, .keys = {{0, value}}, .channels = channels};
}

Track Fade(const char* target, float from, float to, float seconds, Ease ease = Ease::EaseOut) {
    return {.target = target, .property = Property::Alpha, .keys = {{0, from, ease}, {seconds, to}}};
}

// The two halves shut, the logo on the seam. The logo pops in only once the halves have met (a move's blend
// into this state takes kClose), so it never floats over what the closing curtain is still uncovering.
std::vector<Track> CurtainShut() {
    return {
        Hold("curtainLeft", Property::LocalPosition, Vec3(0, 0, 0), host::anim::X),
        Hold("curtainRight", Property::LocalPosition, Vec3(0, 0, 0), host::anim::X),
        {.target = "curtainLogo", .property = Property::Alpha, .keys = {{0, 0.0f}, {kClose, 0.0f}, {kClose + 0.08f, 1.0f}}},
        {.target = "curtainLogo",
         .property = Property::LocalScale,
         .keys = {{0, 0.7f}, {kClose, 0.7f, Ease::BackOut}, {kClose + 0.3f, 1.0f}}}};
}

// The halves slide back to their edges; the logo goes first.
std::vector<Track> CurtainOpening() {
    return {
        {.target = "curtainLeft",
         .property = Property::LocalPosition,
         .keys = {{0, Vec3(0, 0, 0), Ease::EaseInOut}, {kOpen, Vec3(-kCurtainOpen, 0, 0)}},
         .channels = host::anim::X},
        {.target = "curtainRight",
         .property = Property::LocalPosition,
         .keys = {{0, Vec3(0, 0, 0), Ease::EaseInOut}, {kOpen, Vec3(kCurtainOpen, 0, 0)}},
         .channels = host::anim::X},
        Fade("curtainLogo", 1, 0, 0.15f),
        {.target = "curtainLogo", .property = Property::LocalScale, .keys = {{0, 1.0f, Ease::EaseIn}, {0.15f, 1.2f}}}};
}

// The title card bobs and the hint breathes while the start screen waits for the first tap.
std::vector<Track> Waiting() {
    return {{.target = "tap",
             .property = Property::LocalScale,
             .keys = {{0, 1.0f, Ease::EaseInOut}, {0.55f, 1.14f, Ease::EaseInOut}, {1.1f, 1.0f}}},
            {.target = "logo",
             .property = Property::LocalPosition,
             .keys = {{0, Vec3(0, 0, 0), Ease::EaseInOut},
                      {0.55f, Vec3(0, -10, 0), Ease::EaseInOut},
                      {1.1f, Vec3(0, 0, 0)}},
             .channels = host::anim::Y}};
}

std::shared_ptr<const host::anim::Controller> StartCanvasController() {
    static const auto built = [] {
        using host::anim::kAnyState;
        host::anim::Controller c("startCanvas");
        c.Bool("isStart");
        c.Bool("isEnd");
        c.Bool("restarttrigger");
        c.Bool("startscene");
        c.Trigger("isLoad");
        c.Trigger("endscene");
        c.Trigger("endscenesimple2");
        c.Trigger("endscenesimple2tomain");

        // Until the profile is ready the curtain stays shut.
        std::vector<Track> loading = CurtainShut();
        loading.push_back(Hold("tap", Property::Alpha, 0));
        c.State({.name = "loading", .tracks = loading});

        // Opening onto the start screen: the title card pops in.
        std::vector<Track> opening = CurtainOpening();
        opening.push_back(
            {.target = "logo", .property = Property::LocalScale, .keys = {{0, 0.8f, Ease::BackOut}, {0.5f, 1.0f}}});
        opening.push_back(Fade("tap", 0, 1, 0.5f));
        c.State({.name = "opening", .duration = 0.5f, .tracks = opening});
        c.State({.name = "ready", .duration = 1.1f, .loop = true, .tracks = Waiting()});
        c.State({.name = "playing", .tracks = {Fade("logo", 1, 0, 0.25f), Hold("tap", Property::Alpha, 0)}});
        c.State({.name = "over",
                 .tracks = {Hold("logo", Property::Alpha, 0),
                            Hold("tap", Property::Alpha, 1),
                            Fade("overPanel", 0, 1, 0.3f),
                            {.target = "overPanel/highScore",
                             .property = Property::LocalScale,
                             .keys = {{0, 0.6f, Ease::BackOut}, {0.35f, 1.0f}}}}});

        // Curtains shut: the run's restart and the three kinds of scene move. The title card, "tap!" and the
        // game-over panel fade out while the halves close, so nothing overlaps until the curtain opens again.
        std::vector<Track> shutTracks = CurtainShut();
        for (const char* hidden : {"logo", "tap", "overPanel"}) shutTracks.push_back(Hold(hidden, Property::Alpha, 0));
        for (const char* shut : {"restart", "closeFromMain", "closeFromPage", "closeToMain"})
            c.State({.name = shut, .duration = 0.65f, .tracks = shutTracks});

        // Opening onto another screen: the start screen's own widgets stay hidden there.
        std::vector<Track> openToPage = CurtainOpening();
        for (const char* hidden : {"logo", "tap"}) openToPage.push_back(Hold(hidden, Property::Alpha, 0));
        c.State({.name = "openToPage", .duration = kOpen, .tracks = openToPage});
        c.State({.name = "page", .tracks = {Hold("logo", Property::Alpha, 0), Hold("tap", Property::Alpha, 0)}});

        c.Transition({.from = "loading", .to = "opening", .when = {{"isLoad"}}});
        c.Transition({.from = "opening", .to = "ready", .exitTime = 1.0f, .blend = 0.1f});
        c.Transition({.from = "ready", .to = "playing", .when = {{"isStart", true}}, .blend = 0.15f});
        c.Transition({.from = "playing", .to = "over", .when = {{"isEnd", true}}, .blend = 0.2f});
        c.Transition({.from = "over", .to = "ready", .when = {{"isEnd", false}}, .blend = 0.3f});

        c.Transition({.from = kAnyState, .to = "restart", .when = {{"restarttrigger", true}}, .blend = kClose});
        c.Transition({.from = "restart", .to = "opening", .when = {{"restarttrigger", false}}});
        c.Transition({.from = kAnyState,
                      .to = "closeFromMain",
                      .when = {{"endscene"}},
                      .blend = kClose,
                      .canTransitionToSelf = true});
        c.Transition({.from = kAnyState,
                      .to = "closeFromPage",
                      .when = {{"endscenesimple2"}},
                      .blend = kClose,
                      .canTransitionToSelf = true});
        c.Transition({.from = kAnyState,
                      .to = "closeToMain",
                      .when = {{"endscenesimple2tomain"}},
                      .blend = kClose,
                      .canTransitionToSelf = true});
        for (const char* shut : {"closeFromMain", "closeFromPage", "closeToMain"}) {
            const char* next = std::string_view(shut) == "closeToMain" ? "opening" : "openToPage";
            c.Transition({.from = shut, .to = next, .when = {{"startscene", true}}});
            c.Transition({.from = shut, .to = next, .exitTime = 1.0f});  // the move's routine ended early
        }
        c.Transition({.from = "openToPage", .to = "page", .exitTime = 1.0f});
        return c.Build();
    }();
    return built;
}

void BuildLogo(host::Runtime& rt, GameObject* root) {
    constexpr Vec2 kSize{500, 230};
    GameObject* logo = Widget(rt, root, "logo", At(270, 190, kSize));
    logo->AddComponent<ui::Group>();
    ui::Image* ribbon = Picture(rt, logo, "ribbon", In(kSize, 250, 120, {450, 128}),
                                icons::Gradient(Color::Bytes(255, 120, 170), Color::Bytes(146, 92, 255)));
    ribbon->cornerRadius = 44;
    ribbon->shadow = 14;
    ribbon->gameObject()->transform().SetLocalEulerAngles({0, 0, 3});
    ui::Text* name = Label(rt, ribbon->gameObject(), "logoName", ui::Rect::Stretch(), "Quorvanta", 76);
    name->valign = ui::VAlign::Middle;
    Picture(rt, logo, "star1", In(kSize, 48, 52, {58, 58}), icons::Star(), palette::kGold)
        ->gameObject()
        ->transform()
        .SetLocalEulerAngles({0, 0, 14});
    Picture(rt, logo, "star2", In(kSize, 458, 196, {44, 44}), icons::Star(), palette::kGold)
        ->gameObject()
        ->transform()
        .SetLocalEulerAngles({0, 0, -10});
}

void BuildOverPanel(host::Runtime& rt, GameObject* root) {
    GameObject* over = Widget(rt, root, "overPanel", ui::Rect::Stretch());
    over->AddComponent<ui::Group>()->alpha = 0;
    Label(rt, over, "highScore", At(270, 300, {520, 110}), "", 76);

    // The reward offer: a pill with the coins' text on it and a round "play" badge at its left: a white disc
    // in a ring of the pill's colour, so it reads as a button on the pill rather than part of it.
    GameObject* r1 = Widget(rt, over, "reward1", At(270, 450, {450, 92}));
    r1->SetTag("reward1");
    auto* pill = r1->AddComponent<ui::Image>();
    pill->cornerRadius = 46;
    pill->shadow = 8;
    pill->picture = FacePicture();
    auto* touch = r1->AddComponent<ui::Button>();
    touch->onClick.Add([] {
        if (auto* ads = host::FindComponent<game::AdsManager>("StartCanvas")) ads->ShowRewardedAd();
    });
    GameObject* r2 = Widget(rt, over, "reward2", At(270, 450, {72, 72}));
    r2->transform().SetLocalPosition(Vec3(-172, 0, 0));
    r2->SetTag("reward2");
    auto* badge = r2->AddComponent<ui::Image>();
    badge->cornerRadius = 36;
    badge->shadow = 4;
    badge->hitTarget = false;
    Picture(rt, r2, "badgeFace", ui::Rect::Centered({0.5f, 0.5f}, {58, 58}), nullptr, Color::White())->cornerRadius = 29;
    Label(rt, r2, "play", ui::Rect::Stretch(), ">", 44, palette::kInk, false);
    Label(rt, over, "coinGet", At(300, 450, {330, 92}), "", 34)->align = ui::Align::Left;
}

void BuildCurtain(host::Runtime& rt, GameObject* root) {
    ui::Rect left;
    left.anchorMin = {0, 0};
    left.anchorMax = {0, 1};
    left.pivot = {0, 0.5f};
    left.size = {292, 0};
    auto* l = Picture(rt, root, "curtainLeft", left, icons::Curtain(true));
    l->gameObject()->transform().SetLocalPosition(Vec3(-kCurtainOpen, 0, 0));
    ui::Rect right = left;
    right.anchorMin = {1, 0};
    right.anchorMax = {1, 1};
    right.pivot = {1, 0.5f};
    auto* r = Picture(rt, root, "curtainRight", right, icons::Curtain(false));
    r->gameObject()->transform().SetLocalPosition(Vec3(kCurtainOpen, 0, 0));

    GameObject* logo = Widget(rt, root, "curtainLogo", At(270, 480, {330, 110}));
    logo->AddComponent<ui::Group>()->alpha = 0;
    ui::Image* plate = Picture(rt, logo, "plate", ui::Rect::Stretch(),
                               icons::Gradient(Color::Bytes(255, 226, 120), Color::Bytes(240, 166, 40)));
    plate->cornerRadius = 40;
    plate->shadow = 14;
    Label(rt, logo, "curtainName", ui::Rect::Stretch(), "Quorvanta", 54);
}

}  // namespace

GameObject* BuildStartCanvas(host::Runtime& rt) {
    GameObject* root = NewCanvas(rt, "StartCanvas", 10);
    root->SetTag("startCanvas");
    root->AddComponent<game::startCanvas>();

    BuildLogo(rt, root);
    Label(rt, root, "tap", At(270, 520, {320, 100}), "tap!", 66);
    BuildOverPanel(rt, root);
    BuildCurtain(rt, root);

    root->AddComponent<host::anim::Animator>(StartCanvasController());
    return root;
}

}  // namespace content::menus
