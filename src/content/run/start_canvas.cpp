// Placeholders of the persistent start canvas "StartCanvas" and menu panel "CanvasPanel" until the menus issue
// builds them: single instance, kept across loads, with the animator parameters the run controller drives. The
// start canvas carries the play screen's labels "tap", "highScore", "coinGet" and the two reward buttons (they
// persist with it, which is why the restart routine resets them), and the platform-service wrappers
// PlayGameController (whose launch sign-in makes the profile ready) and AdsManager (the reward buttons show
// its rewarded video).
#include "content/run/start_canvas.hpp"

#include <map>
#include <string>
#include <vector>

#include "host/anim/animator.hpp"
#include "host/anim/controller.hpp"
#include "host/api.hpp"
#include "host/ui/widgets.hpp"
#include "services/ads_manager.hpp"
#include "services/play_game_controller.hpp"

namespace content::run {

namespace {

using host::Color;
using host::GameObject;
using host::Vec2;
using host::Vec3;
namespace ui = host::ui;
using host::anim::Ease;
using host::anim::Property;

// Keeps the first copy of an object alive across loads; later copies remove themselves when created.
class SingleInstance : public host::Behaviour {
public:
    void Awake() override {
        host::Runtime* rt = gameObject()->runtime();
        rt->DontDestroyOnLoad(gameObject());
        auto& first = Instances()[gameObject()->name()];
        if (first && first.get() != gameObject()) {
            rt->Destroy(gameObject());
            return;
        }
        first = gameObject();
    }

private:
    static std::map<std::string, host::Ref<GameObject>>& Instances() {
        static std::map<std::string, host::Ref<GameObject>> m;
        return m;
    }
};

GameObject* Widget(host::Runtime& rt, GameObject* parent, const char* name, ui::Rect rect) {
    GameObject* o = rt.NewObject(name, parent);
    o->AddComponent<ui::Rect>(rect);
    return o;
}

// The start screen's own words show only on the start screen: the canvas itself lives on through every scene.
struct StartScreenOnly : host::Behaviour {
    std::vector<host::Ref<ui::Group>> groups;
    void Update() override {
        float alpha = host::ActiveSceneName() == "01" ? 1.0f : 0.0f;
        for (auto& g : groups)
            if (ui::Group* group = g.get()) group->alpha = alpha;
    }
};

ui::Text* Label(host::Runtime& rt, GameObject* parent, const char* name, ui::Rect rect, const char* text, float size,
                ui::Align align = ui::Align::Center) {
    auto* t = Widget(rt, parent, name, rect)->AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->align = align;
    return t;
}

host::anim::Track Fade(const char* target, float from, float to, float seconds) {
    return {.target = target, .property = Property::Alpha, .keys = {{0, from, Ease::EaseOut}, {seconds, to}}};
}

host::anim::Track Hold(const char* target, Property property, host::anim::Value value) {
    return {.target = target, .property = property, .keys = {{0, value}}};
}

std::shared_ptr<const host::anim::Controller> StartCanvasController() {
    static const auto built = [] {
        host::anim::Controller c("startCanvas");
        c.Bool("isStart");
        c.Bool("isEnd");
        c.Bool("restarttrigger");
        c.Trigger("isLoad");
        // Before the profile is ready the hint stays hidden.
        c.State({.name = "loading", .tracks = {Hold("tap", Property::Alpha, 0)}});
        c.State({.name = "ready",
                 .duration = 1.0f,
                 .loop = true,
                 .tracks = {{.target = "tap",
                             .property = Property::LocalScale,
                             .keys = {{0, 1.0f, Ease::EaseInOut}, {0.5f, 1.12f, Ease::EaseInOut}, {1.0f, 1.0f}}},
                            {.target = "title",
                             .property = Property::LocalPosition,
                             .keys = {{0, Vec3(0, 0, 0), Ease::EaseInOut}, {0.5f, Vec3(0, -8, 0), Ease::EaseInOut},
                                      {1.0f, Vec3(0, 0, 0)}}}}});
        c.State({.name = "playing", .tracks = {Fade("title", 1, 0, 0.25f), Hold("tap", Property::Alpha, 0)}});
        c.State({.name = "over",
                 .tracks = {Hold("title", Property::Alpha, 0), Fade("overPanel", 0, 1, 0.3f),
                            {.target = "overPanel/highScore",
                             .property = Property::LocalScale,
                             .keys = {{0, 0.6f, Ease::EaseOut}, {0.25f, 1.1f, Ease::EaseInOut}, {0.4f, 1.0f}}}}});
        c.State({.name = "curtain",
                 .tracks = {Hold("title", Property::Alpha, 0), Hold("overPanel", Property::Alpha, 1),
                            Fade("curtain", 0, 1, 0.3f)}});
        c.Transition({.from = "loading", .to = "ready", .when = {{"isLoad"}}, .blend = 0.3f});
        c.Transition({.from = "ready", .to = "playing", .when = {{"isStart", true}}, .blend = 0.15f});
        c.Transition({.from = "playing", .to = "over", .when = {{"isEnd", true}}, .blend = 0.2f});
        c.Transition({.from = host::anim::kAnyState, .to = "curtain", .when = {{"restarttrigger", true}}, .blend = 0.1f});
        c.Transition({.from = "curtain", .to = "ready", .when = {{"restarttrigger", false}}, .blend = 0.35f});
        c.Transition({.from = "over", .to = "ready", .when = {{"isEnd", false}}, .blend = 0.3f});
        return c.Build();
    }();
    return built;
}

std::shared_ptr<const host::anim::Controller> CanvasPanelController() {
    static const auto built = [] {
        host::anim::Controller c("canvasPanel");
        c.Bool("isStart");
        c.State({.name = "shown"});
        c.State({.name = "hidden"});
        c.Transition({.from = "shown", .to = "hidden", .when = {{"isStart", true}}});
        c.Transition({.from = "hidden", .to = "shown", .when = {{"isStart", false}}});
        return c.Build();
    }();
    return built;
}

}  // namespace

void BuildStartCanvas(host::Runtime& rt) {
    const Color dark = Color::Bytes(40, 48, 72);
    GameObject* root = rt.NewObject("StartCanvas");
    root->SetTag("startCanvas");
    root->AddComponent<SingleInstance>();
    root->AddComponent<ui::Canvas>()->sortOrder = 10;

    auto* onlyHere = root->AddComponent<StartScreenOnly>();
    for (auto* label : {Label(rt, root, "title", ui::Rect::Centered({0.5f, 0.24f}, {520, 130}), "Quorvanta", 88),
                        Label(rt, root, "tap", ui::Rect::Centered({0.5f, 0.82f}, {300, 90}), "tap!", 64)})
        onlyHere->groups.emplace_back(label->gameObject()->AddComponent<ui::Group>());

    // The game-over panel: the score against the best, the run's coins, and the reward offer.
    GameObject* over = Widget(rt, root, "overPanel", ui::Rect::Stretch());
    over->AddComponent<ui::Group>()->alpha = 0;
    Label(rt, over, "highScore", ui::Rect::Centered({0.5f, 0.33f}, {520, 110}), "", 76);
    GameObject* r1 = Widget(rt, over, "reward1", ui::Rect::Centered({0.5f, 0.47f}, {410, 88}));
    r1->SetTag("reward1");
    auto* button = r1->AddComponent<ui::Image>();
    button->color = Color::White();
    button->cornerRadius = 44;
    button->shadow = 6;
    GameObject* r2 = Widget(rt, over, "reward2", ui::Rect::Centered({0.5f, 0.47f}, {64, 64}));
    r2->transform().SetLocalPosition(Vec3(163, 0, 0));  // a "play the video" badge at the button's end
    r2->SetTag("reward2");
    auto* icon = r2->AddComponent<ui::Image>();
    icon->color = Color::White();
    icon->cornerRadius = 32;
    icon->shadow = 4;
    Label(rt, r2, "play", ui::Rect::Stretch(), ">", 40)->color = dark;
    auto* coinGet = Label(rt, over, "coinGet", ui::Rect::Centered({0.5f, 0.47f}, {410, 88}), "", 34, ui::Align::Left);
    coinGet->valign = ui::VAlign::Middle;

    // The curtain that closes while the run restarts.
    GameObject* curtain = Widget(rt, root, "curtain", ui::Rect::Stretch());
    auto* cover = curtain->AddComponent<ui::Image>();
    cover->color = Color(dark.r, dark.g, dark.b, 0);
    cover->hitTarget = false;

    root->AddComponent<host::anim::Animator>(StartCanvasController());
    root->AddComponent<game::PlayGameController>();
    auto* ads = root->AddComponent<game::AdsManager>();
    for (GameObject* reward : {r1, r2}) reward->AddComponent<ui::Button>()->onClick.Add(ui::Bind(ads, &game::AdsManager::ShowRewardedAd));
}

void BuildCanvasPanel(host::Runtime& rt) {
    GameObject* panel = rt.NewObject("CanvasPanel");
    panel->AddComponent<SingleInstance>();
    panel->AddComponent<ui::Canvas>()->sortOrder = 5;
    panel->AddComponent<host::anim::Animator>(CanvasPanelController());
}

}  // namespace content::run
