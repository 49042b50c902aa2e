// Level-up and game-over moments: two behaviours on their own canvases that watch the run's level, its end and
// the keeper's best score, and animate plain widgets. Their pictures come from the menus' icon set.
#include "content/run/hud_moments.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "audio/sound_manager.hpp"
#include "content/art/art.hpp"
#include "content/menus/icons.hpp"
#include "content/menus/kit.hpp"
#include "host/behaviour.hpp"
#include "host/time.hpp"
#include "host/ui/widgets.hpp"
#include "profile/game_data_obj.hpp"
#include "run/control.hpp"

namespace content::run {

namespace ui = host::ui;
namespace icons = content::menus::icons;
using content::menus::At;
using host::Color;
using host::GameObject;
using host::Vec2;
using host::Vec3;

namespace {

// What each level-up announces: the world reached and the skin it wins.
constexpr std::array<const char*, art::kLevels> kWorldNames = {"Meadow", "Desert", "City", "Underworld", "Light world"};
constexpr std::array<const char*, art::kLevels> kWorldSkins = {"", "Pyramid", "Building", "Hades' envoy", "Photon"};

float EaseOutBack(float t) {
    t = std::clamp(t, 0.0f, 1.0f) - 1;
    return 1 + t * t * (2.7f * t + 1.7f);
}
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

GameObject* Node(host::Runtime& rt, GameObject* parent, const char* name, ui::Rect rect) {
    return content::menus::Widget(rt, parent, name, rect);
}

ui::Image* Look(GameObject* o, Color color, ui::PicturePtr picture = nullptr, float corner = 0) {
    auto* img = o->AddComponent<ui::Image>();
    img->color = color;
    img->picture = std::move(picture);
    img->cornerRadius = corner;
    img->hitTarget = false;
    return img;
}

ui::Text* Words(GameObject* o, const char* text, float size, Color color = Color::White()) {
    auto* t = o->AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    return t;
}

void SetAlpha(ui::Image* img, float a) { img->color.a = a; }

void PlayFanfare() {
    host::GameObject* o = game::soundManager::instance.get();
    if (auto* sm = o ? o->GetComponent<game::soundManager>() : nullptr) sm->PlaySound(sm->unlock);
}

game::GameDataObj* Keeper(host::Runtime& rt) {
    GameObject* o = rt.Find("GameDataObj");
    return o ? o->GetComponent<game::GameDataObj>() : nullptr;
}

// The level-up's line under the world's name: the skin that world unlocks, if any.
std::string PrizeLine(const std::string& skin) { return skin.empty() ? "" : "New skin: " + skin; }

// A new world: the screen flashes its colour, a band of its accent sweeps across with the world's name and its
// skin popping in over a spinning burst, then everything sweeps on and fades.
class LevelUpMoment : public host::Behaviour {
public:
    host::Ref<game::control> run;
    ui::Group* group = nullptr;
    ui::Image *flash = nullptr, *band = nullptr, *burst = nullptr;
    GameObject *bandObject = nullptr, *pop = nullptr;
    ui::Text *title = nullptr, *prize = nullptr;

    static constexpr float kLength = 2.6f;
    static constexpr float kFlash = 0.3f;

    void Update() override {
        const game::control* r = run.get();
        if (!r || !group) return;
        if (r->level < seen_ || r->isEnd) {  // a new run, or the run ended mid-moment
            seen_ = r->level;
            t_ = -1;
        }
        if (r->level > seen_) {
            seen_ = r->level;
            Begin(seen_);
        }
        if (t_ < 0) {
            group->alpha = 0;
            return;
        }
        t_ += host::Time::deltaTime;
        const float t = t_;
        group->alpha = t < kLength - 0.4f ? 1 : Smooth((kLength - t) / 0.4f);
        // A blink, gone before the burst is full grown: the track stays in sight at speed, and the screen is
        // not washed over twice (on a software rasteriser each full-screen blend costs a millisecond).
        SetAlpha(flash, 0.75f * (1 - Smooth(t / kFlash)));
        // The band sweeps in from the left, holds, and sweeps out to the right.
        const float in = Smooth(t / 0.28f), out = Smooth((t - (kLength - 0.5f)) / 0.5f);
        bandObject->transform().SetLocalPosition(Vec3(-560 * (1 - in) + 560 * out, 0, 0));
        const float s = 0.25f + 0.75f * EaseOutBack((t - 0.12f) / 0.45f);
        pop->transform().SetLocalScale(Vec3(s, s, 1));
        const float b = 0.3f + 0.9f * Smooth(t / 0.4f);
        burst->gameObject()->transform().SetLocalScale(Vec3(b, b, 1));
        burst->gameObject()->transform().SetLocalEulerAngles(Vec3(0, 0, 40 * t));
        SetAlpha(burst, 0.85f * (1 - Smooth((t - 1.6f) / 0.8f)));
        if (t >= kLength) t_ = -1;
    }

private:
    void Begin(int level) {
        const art::Palette& p = art::LevelPalette(level);
        flash->color = host::Lerp(p.background, Color::White(), 0.5f);
        band->color = Color(p.accent.r, p.accent.g, p.accent.b, 1.0f);
        title->text = kWorldNames[static_cast<std::size_t>(std::clamp(level, 0, art::kLevels - 1))];
        prize->text = PrizeLine(kWorldSkins[static_cast<std::size_t>(std::clamp(level, 0, art::kLevels - 1))]);
        t_ = 0;
        PlayFanfare();
    }

    int seen_ = 0;
    float t_ = -1;
};

// The game over's score card: it shows as the start canvas's game-over panel does (same alpha), and on a new
// best adds a crown and a spinning burst. A circular arrow below says a tap plays again.
class GameOverCard : public host::Behaviour {
public:
    host::Ref<game::control> run;
    ui::Group* group = nullptr;
    GameObject *crown = nullptr, *burst = nullptr, *hint = nullptr;

    void Update() override {
        const game::control* r = run.get();
        host::Runtime* rt = gameObject()->runtime();
        if (!r || !group || !rt) return;
        if (!r->isEnd) {
            if (const game::GameDataObj* k = Keeper(*rt)) bestBefore_ = k->bestScore;
            group->alpha = 0;
            t_ = 0;
            return;
        }
        const GameObject* panel = rt->Find("overPanel");
        const auto* panelGroup = panel ? panel->GetComponent<ui::Group>() : nullptr;
        group->alpha = panelGroup ? panelGroup->alpha : 1;
        t_ += host::Time::deltaTime;
        const bool best = r->Score > bestBefore_ && r->Score > 0;
        crown->SetActive(best);
        burst->SetActive(best);
        if (best) {
            burst->transform().SetLocalEulerAngles(Vec3(0, 0, 30 * t_));
            const float s = 1 + 0.06f * std::sin(t_ * 4);
            crown->transform().SetLocalScale(Vec3(s, s, 1));
        }
        hint->transform().SetLocalPosition(Vec3(0, 6 * std::sin(t_ * 3.5f), 0));
    }

private:
    std::int32_t bestBefore_ = 0;
    float t_ = 0;
};

void BuildLevelUp(host::Runtime& rt, game::control* run) {
    GameObject* canvas = content::menus::NewCanvas(rt, "levelUpCanvas", 11);
    auto* moment = canvas->AddComponent<LevelUpMoment>();
    moment->run = run;
    GameObject* root = Node(rt, canvas, "levelUp", ui::Rect::Stretch());
    moment->group = root->AddComponent<ui::Group>();
    moment->group->alpha = 0;
    moment->group->blocksInput = false;
    moment->flash = Look(Node(rt, root, "flash", ui::Rect::Stretch()), Color(1, 1, 1, 0));
    moment->burst = Look(Node(rt, root, "burst", At(270, 400, {620, 620})), Color(1, 1, 1, 0), icons::Burst());
    moment->bandObject = Node(rt, root, "bandSweep", At(270, 400, {600, 190}));
    moment->bandObject->transform().SetLocalEulerAngles(Vec3(0, 0, -4));
    moment->band = Look(moment->bandObject, Color(1, 1, 1, 0.9f));
    moment->band->shadow = 16;
    GameObject* stripe = Node(rt, moment->bandObject, "bandStripe", ui::Rect::Centered({0.5f, 0.92f}, {600, 14}));
    Look(stripe, Color(1, 1, 1, 0.55f));
    moment->pop = Node(rt, root, "levelUpWords", At(270, 400, {520, 190}));
    moment->title = Words(Node(rt, moment->pop, "worldName", ui::Rect::Centered({0.5f, 0.4f}, {520, 100})), "", 78);
    moment->prize = Words(Node(rt, moment->pop, "worldSkin", ui::Rect::Centered({0.5f, 0.8f}, {520, 50})), "", 32);
    for (std::size_t l = 1; l < kWorldNames.size(); ++l) {  // level 0 is never reached, it is where a run starts
        moment->title->upcoming += kWorldNames[l];
        moment->prize->upcoming += PrizeLine(kWorldSkins[l]);
    }
}

void BuildOverCard(host::Runtime& rt, game::control* run) {
    GameObject* canvas = content::menus::NewCanvas(rt, "overCardCanvas", 9);
    auto* card = canvas->AddComponent<GameOverCard>();
    card->run = run;
    GameObject* root = Node(rt, canvas, "overCard", ui::Rect::Stretch());
    card->group = root->AddComponent<ui::Group>();
    card->group->alpha = 0;
    card->group->blocksInput = false;
    // Behind the score line at (270, 300): a burst, the card, its caption and the crown on its top edge.
    card->burst = Node(rt, root, "bestBurst", At(270, 300, {560, 560}));
    Look(card->burst, Color::Bytes(255, 186, 40, 235), icons::Burst());
    GameObject* plate = Node(rt, root, "scoreCard", At(270, 292, {450, 200}));
    Look(plate, Color(1, 1, 1, 0.95f), icons::Gradient(Color::Bytes(160, 120, 255), Color::Bytes(104, 70, 230)), 40)
        ->shadow = 14;
    Words(Node(rt, plate, "scoreCaption", ui::Rect::Centered({0.5f, 0.16f}, {420, 40})), "score  /  best", 26,
          Color::Bytes(236, 228, 255))
        ->outline = false;
    card->crown = Node(rt, root, "bestCrown", At(270, 156, {88, 88}));  // sits on the card, clear of the caption
    Look(card->crown, content::menus::palette::kGold, icons::Crown());
    // The restart hint: a white disc with a circular arrow, bobbing.
    GameObject* hintSlot = Node(rt, root, "restartHintSlot", At(270, 610, {104, 104}));
    card->hint = Node(rt, hintSlot, "restartHint", ui::Rect::Stretch());
    Look(card->hint, Color(1, 1, 1, 0.95f), nullptr, 52)->shadow = 10;
    Look(Node(rt, card->hint, "restartIcon", ui::Rect::Centered({0.5f, 0.5f}, {72, 72})),
         content::menus::palette::kViolet, icons::Restart());
}

}  // namespace

void BuildHudMoments(host::Runtime& rt, game::control* run) {
    BuildLevelUp(rt, run);
    BuildOverCard(rt, run);
}

}  // namespace content::run
