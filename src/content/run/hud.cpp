// The play screen of the run: the score big at the top, the coin count with a coin icon in the top right
// corner, the play area whose touch is the run controller's tap, and the level-up and game-over moments.
#include "content/run/hud.hpp"

#include "content/run/hud_moments.hpp"

#include "host/ui/widgets.hpp"
#include "run/control.hpp"
#include "run/ui_manager.hpp"

namespace content::run {

namespace ui = host::ui;
using host::Color;
using host::GameObject;

// Builds the widget tree of the play screen under one canvas at sort order 0: a full-screen touch
// area, the score, the coin icon and the coin count. The score and count get no text here;
// UImanager, on the same canvas, fills them. The moments built last get canvases of their own,
// with sort orders 9 and 11.
void BuildHud(host::Runtime& rt, game::control* run) {
    GameObject* canvas = rt.NewObject("HUD");
    canvas->AddComponent<ui::Canvas>()->sortOrder = 0;
    canvas->AddComponent<game::UImanager>();

    GameObject* area = rt.NewObject("PlayArea", canvas);
    area->AddComponent<ui::Rect>(ui::Rect::Stretch());
    auto* button = area->AddComponent<ui::Button>();
    button->playArea = true;
    // With a null run the play area still exists, but its touch is bound to nothing.
    if (run) button->onDown.Add(ui::Bind(run, &game::control::Move));

    GameObject* score = rt.NewObject("Score", canvas);
    score->AddComponent<ui::Rect>(ui::Rect::Centered({0.5f, 0.085f}, {480, 130}));
    auto* scoreText = score->AddComponent<ui::Text>();
    scoreText->fontSize = 104;
    scoreText->upcoming = "0123456789";

    ui::Rect iconRect;
    // Anchor and pivot share the top right corner, so the local position is the inset of the
    // icon's own corner: 24 from the right edge and 26 down.
    iconRect.anchorMin = iconRect.anchorMax = {1, 0};
    iconRect.pivot = {1, 0};
    iconRect.size = {46, 46};
    GameObject* icon = rt.NewObject("coinIcon", canvas);
    icon->transform().SetLocalPosition(host::Vec3(-24, 26, 0));
    icon->AddComponent<ui::Rect>(iconRect);
    auto* disc = icon->AddComponent<ui::Image>();
    disc->color = Color::Bytes(255, 200, 40);
    // Half of the 46 size, which rounds the square into a circle; the inner ring does the same
    // with 13 of 26.
    disc->cornerRadius = 23;
    disc->shadow = 3;
    disc->hitTarget = false;
    GameObject* inner = rt.NewObject("coinIconInner", icon);
    inner->AddComponent<ui::Rect>(ui::Rect::Centered({0.5f, 0.5f}, {26, 26}));
    auto* ring = inner->AddComponent<ui::Image>();
    ring->color = Color::Bytes(255, 226, 110);
    ring->cornerRadius = 13;
    ring->hitTarget = false;

    ui::Rect coinsRect;
    coinsRect.anchorMin = coinsRect.anchorMax = {1, 0};
    coinsRect.pivot = {1, 0};
    coinsRect.size = {200, 46};
    GameObject* coins = rt.NewObject("coinNo", canvas);
    // The icon covers 24 to 70 from the right edge, so an inset of 80 leaves a gap of 10.
    coins->transform().SetLocalPosition(host::Vec3(-80, 26, 0));
    coins->AddComponent<ui::Rect>(coinsRect);
    auto* coinText = coins->AddComponent<ui::Text>();
    coinText->fontSize = 42;
    coinText->upcoming = "0123456789";
    coinText->align = ui::Align::Right;

    BuildHudMoments(rt, run);
}

}  // namespace content::run
