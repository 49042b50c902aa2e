// Widget trees of the stand-in services' overlays, laid out in the 540 x 960 portrait canvas.
#include "host/services/overlays.hpp"

#include <algorithm>
#include <cmath>

namespace host::services::overlays {

namespace {

// Builds each overlay as a tree of objects under its own root canvas and hands that root to the
// caller. Small helpers add the rectangle, text, image and button components, and the three
// builders combine them with fixed positions. Buttons only run the callback they were given:
// nothing here closes an overlay, so the caller must destroy the root. The video overlay also
// returns pointers to its changing parts, which ShowVideoProgress updates.
const Color kShade = Color(0.05f, 0.06f, 0.1f, 0.6f);
const Color kPanel = Color::Bytes(250, 250, 252);
const Color kInk = Color::Bytes(40, 48, 72);
const Color kAccent = Color::Bytes(66, 133, 96);
const Color kQuiet = Color::Bytes(214, 218, 228);

GameObject* Widget(Runtime& rt, GameObject* parent, const char* name, ui::Rect rect) {
    GameObject* o = rt.NewObject(name, parent);
    o->AddComponent<ui::Rect>(rect);
    return o;
}

ui::Text* Label(Runtime& rt, GameObject* parent, const char* name, ui::Rect rect, std::string text, float size,
                Color color, ui::Align align = ui::Align::Center) {
    auto* t = Widget(rt, parent, name, rect)->AddComponent<ui::Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = color;
    t->align = align;
    t->outline = false;
    return t;
}

// Adds its image to an existing object, unlike Label, which creates a child of its own. That lets
// one object carry both a background and a button.
ui::Image* Panel(GameObject* o, Color color, float corner, float shadow = 0) {
    auto* image = o->AddComponent<ui::Image>();
    image->color = color;
    image->cornerRadius = corner;
    image->shadow = shadow;
    return image;
}

// A persistent root canvas above the game with the shade that swallows taps.
GameObject* Root(Runtime& rt, const char* name, Color shade) {
    GameObject* root = rt.NewObject(name);
    rt.DontDestroyOnLoad(root);
    // The shared sort order puts each overlay's canvas above the game. The shade is created before
    // the caller adds its content, so it is the root's first child.
    root->AddComponent<ui::Canvas>()->sortOrder = kSortOrder;
    root->AddComponent<ui::Rect>(ui::Rect::Stretch());
    GameObject* blocker = Widget(rt, root, "shade", ui::Rect::Stretch());
    Panel(blocker, shade, 0);
    // The topmost play area: taps, the space key and touches of the buttons below all end here.
    auto* swallow = blocker->AddComponent<ui::Button>();
    swallow->playArea = true;
    swallow->modal = true;
    return root;
}

GameObject* TextButton(Runtime& rt, GameObject* parent, const char* name, ui::Rect rect, std::string text,
                       Color fill, Color ink, std::function<void()> onClick) {
    GameObject* o = Widget(rt, parent, name, rect);
    // A corner radius of half the height makes fully round ends: a button 76 high gets a radius of
    // 38.
    Panel(o, fill, rect.size.y / 2, 4);
    o->AddComponent<ui::Button>()->onClick.Add(std::move(onClick));
    Label(rt, o, "label", ui::Rect::Stretch(), std::move(text), 30, ink)->outline = false;
    return o;
}

}  // namespace

GameObject* BuildSignInDialog(Runtime& rt, const std::string& accountName, std::function<void()> onAccept,
                              std::function<void()> onCancel) {
    GameObject* root = Root(rt, kSignInDialog, kShade);
    GameObject* panel = Widget(rt, root, "panel", ui::Rect::Centered({0.5f, 0.5f}, {460, 330}));
    Panel(panel, kPanel, 28, 10);
    Label(rt, panel, "title", ui::Rect::Centered({0.5f, 0.15f}, {420, 50}), "Game services", 34, kInk);
    Label(rt, panel, "message", ui::Rect::Centered({0.5f, 0.32f}, {420, 40}), "Choose an account", 24, kInk);
    // The anchors are fractions of the panel. At 330 high, this button spans about 150 to 226 and
    // Cancel about 244 to 304, which leaves 18 units between them.
    TextButton(rt, panel, kSignInAccept, ui::Rect::Centered({0.5f, 0.57f}, {400, 76}), "Sign in as " + accountName,
               kAccent, Color::White(), std::move(onAccept));
    TextButton(rt, panel, kSignInCancel, ui::Rect::Centered({0.5f, 0.83f}, {400, 60}), "Cancel", kQuiet, kInk,
               std::move(onCancel));
    return root;
}

GameObject* BuildLeaderboard(Runtime& rt, const std::vector<LeaderboardRow>& rows, const std::string& emptyText,
                             std::function<void()> onClose) {
    GameObject* root = Root(rt, kLeaderboard, kShade);
    GameObject* panel = Widget(rt, root, "panel", ui::Rect::Centered({0.5f, 0.5f}, {480, 700}));
    Panel(panel, kPanel, 28, 10);
    Label(rt, panel, "title", ui::Rect::Centered({0.5f, 0.07f}, {440, 60}), "Best scores", 40, kInk);
    if (rows.empty())
        Label(rt, panel, "empty", ui::Rect::Centered({0.5f, 0.45f}, {440, 50}), emptyText, 26, kInk);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows are 0.065 of the 700-high panel apart, 45.5 units for a height of 40. The tenth is
        // centred at 0.745 and ends near 542, above the Close button's top at 612. A twelfth would
        // overlap that button, so a higher row limit in the caller needs a new layout here.
        const float y = 0.16f + 0.065f * static_cast<float>(i);
        GameObject* row = Widget(rt, panel, "row", ui::Rect::Centered({0.5f, y}, {420, 40}));
        // Name and score both stretch over the whole row and are kept apart only by their left and
        // right alignment.
        Label(rt, row, "rowName", ui::Rect::Stretch(), std::to_string(i + 1) + ".  " + rows[i].name, 26, kInk,
              ui::Align::Left);
        Label(rt, row, "rowScore", ui::Rect::Stretch(), std::to_string(rows[i].score), 26, kInk, ui::Align::Right);
    }
    TextButton(rt, panel, kLeaderboardClose, ui::Rect::Centered({0.5f, 0.92f}, {300, 64}), "Close", kQuiet, kInk,
               std::move(onClose));
    return root;
}

VideoOverlay BuildVideo(Runtime& rt, std::function<void()> onClose) {
    VideoOverlay v;
    // Opaque black instead of the translucent shade, so the game does not show through.
    v.root = Root(rt, kVideo, Color(0, 0, 0, 1));
    Label(rt, v.root, "title", ui::Rect::Centered({0.5f, 0.25f}, {500, 50}), "Rewarded video", 34, Color::White());
    v.screen = Panel(Widget(rt, v.root, "screen", ui::Rect::Centered({0.5f, 0.45f}, {500, 300})), kAccent, 16);
    v.screen->hitTarget = false;
    // Starts empty; the text appears with the first ShowVideoProgress call. This pointer and
    // `screen` belong to the tree under root and must not be used once it is destroyed.
    v.countdown = Label(rt, v.root, kVideoCountdown, ui::Rect::Centered({0.5f, 0.65f}, {500, 50}), "", 30,
                        Color::White());
    TextButton(rt, v.root, kVideoClose, ui::Rect::Centered({0.85f, 0.06f}, {130, 56}), "Close", kQuiet, kInk,
               std::move(onClose));
    return v;
}

void ShowVideoProgress(const VideoOverlay& video, double secondsLeft, double secondsPlayed) {
    if (video.countdown) {
        // Rounds up, so 2.3 seconds left shows 3 and "Reward earned" appears only at the end. The
        // tiny subtraction keeps rounding noise from adding a second: 2.0000000001 still shows 2.
        // Negative time counts as 0.
        const long left = static_cast<long>(std::ceil(std::max(secondsLeft, 0.0) - 1e-9));
        video.countdown->text = left > 0 ? "Reward in " + std::to_string(left) : "Reward earned";
    }
    if (video.screen) {
        const float t = static_cast<float>(secondsPlayed);
        // Three sine waves of different speed and phase make the colour drift without a short
        // repeat. Each centre and amplitude keeps its channel within 0 to 1: red runs from 0.10 to
        // 0.80, green from 0.25 to 0.85, blue from 0.30 to 0.90. Larger amplitudes would leave
        // that range.
        video.screen->color = Color(0.45f + 0.35f * std::sin(t * 1.3f), 0.55f + 0.3f * std::sin(t * 0.9f + 2.0f),
                                    0.6f + 0.3f * std::sin(t * 1.7f + 4.0f), 1);
    }
}

}  // namespace host::services::overlays
