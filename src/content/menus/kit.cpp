// Widgets and the chunky menu button of the menus.
#include "content/menus/kit.hpp"

#include <algorithm>

#include "host/anim/animator.hpp"

namespace content::menus {

namespace {

// Builds the menus' object trees from small helpers: Widget makes an object with a layout rect,
// and Label, Picture and Card add one visual component to it. AddMenuButton stacks these into a
// root with a lip and a face, puts the icon and text on the face, and attaches touch handling, an
// animator and the game's script to the root. The buttons share one face gradient and one
// animation controller, each built on first use. The animation finds the face by its object name.
constexpr float kLip = 8;   // how much of the darker lip shows below a face
// Kept below kLip so that 2 units of lip still show under a pressed face.
constexpr float kSink = 6;  // how far a pressed face sinks

Color Shade(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

}  // namespace

GameObject* Widget(host::Runtime& rt, GameObject* parent, const char* name, ui::Rect rect) {
    GameObject* o = rt.NewObject(name, parent);
    o->AddComponent<ui::Rect>(rect);
    return o;
}

// Turns canvas units into the fractions that Centered takes: (270, 420) on a 540 x 960 canvas
// gives (0.5, 0.4375).
ui::Rect At(float x, float y, Vec2 size) {
    return ui::Rect::Centered({x / ui::kCanvasWidth, y / ui::kCanvasHeight}, size);
}

// `parent` must be the parent's real size and not zero, or the point lands in the wrong place.
ui::Rect In(Vec2 parent, float x, float y, Vec2 size) { return ui::Rect::Centered({x / parent.x, y / parent.y}, size); }

ui::Text* Label(host::Runtime& rt, GameObject* parent, const char* name, ui::Rect rect, const char* text, float size,
                Color color, bool outline) {
    auto* t = Widget(rt, parent, name, rect)->AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->outline = outline;
    return t;
}

// A null `picture` is accepted and leaves a plain coloured rectangle, which the settings screen
// uses for its stripe and underlines.
ui::Image* Picture(host::Runtime& rt, GameObject* parent, const char* name, ui::Rect rect, ui::PicturePtr picture,
                   Color color) {
    auto* i = Widget(rt, parent, name, rect)->AddComponent<ui::Image>();
    i->picture = std::move(picture);
    i->color = color;
    i->hitTarget = false;
    return i;
}

ui::Image* Card(host::Runtime& rt, GameObject* parent, const char* name, ui::Rect rect) {
    auto* i = Widget(rt, parent, name, rect)->AddComponent<ui::Image>();
    i->color = palette::kCard;
    i->cornerRadius = 28;
    i->shadow = 10;
    i->hitTarget = false;
    return i;
}

GameObject* NewCanvas(host::Runtime& rt, const char* name, int sortOrder) {
    GameObject* o = rt.NewObject(name);
    o->AddComponent<ui::Canvas>()->sortOrder = sortOrder;
    return o;
}

ui::PicturePtr FacePicture() {
    static const ui::PicturePtr p = icons::Gradient(Color(1, 1, 1), Color(0.84f, 0.84f, 0.86f));
    return p;
}

// The lambda runs once, and its built controller is shared by the menu buttons, so a change here
// affects them all.
std::shared_ptr<const host::anim::Controller> ButtonController() {
    static const auto built = [] {
        host::anim::Controller c("menuButton");
        c.Bool("isPressed");
        c.State({.name = "up"});
        // "face" must match the child name given in AddMenuButton. Only the Y channel is driven,
        // so the face's x position is left alone.
        c.State({.name = "pressed",
                 .tracks = {{.target = "face",
                             .property = host::anim::Property::LocalPosition,
                             .keys = {{0, host::Vec3(0, kSink, 0)}},
                             .channels = host::anim::Y}}});
        // Pressing blends faster than releasing, 0.05 against 0.09, so a touch answers quickly and
        // the face rises more gently.
        c.Transition({.from = "up", .to = "pressed", .when = {{"isPressed", true}}, .blend = 0.05f});
        c.Transition({.from = "pressed", .to = "up", .when = {{"isPressed", false}}, .blend = 0.09f});
        return c.Build();
    }();
    return built;
}

MenuButton AddMenuButton(host::Runtime& rt, GameObject* parent, const ButtonDesc& d) {
    MenuButton b;
    // The height is read straight from the rect, so d.rect needs a real size; a stretched rect
    // would not give one. The default radius for a height of 84 is 28, and below 36 it stays at
    // 12.
    const float height = d.rect.size.y;
    const float radius = d.radius > 0 ? d.radius : std::max(12.0f, height / 3);

    b.root = Widget(rt, parent, d.name, d.rect);
    b.root->SetTag(d.tag);

    b.lip = Widget(rt, b.root, "lip", ui::Rect::Stretch());
    b.lipImage = b.lip->AddComponent<ui::Image>();
    b.lipImage->picture = d.lip;
    // A supplied picture is shown in its own colours; otherwise the lip is the face colour at 68%
    // brightness.
    b.lipImage->color = d.lip ? Color::White() : Shade(d.color, 0.68f);
    b.lipImage->cornerRadius = radius;
    b.lipImage->shadow = 7;
    b.lipImage->hitTarget = false;

    ui::Rect faceRect = ui::Rect::Stretch();
    // With the pivot on the top edge, the negative height takes 8 units off the bottom only, and
    // that is where the lip shows. A button 84 high has a face of 76.
    faceRect.pivot = {0.5f, 0};
    faceRect.size = {0, -kLip};
    b.face = Widget(rt, b.root, "face", faceRect);
    b.faceImage = b.face->AddComponent<ui::Image>();
    b.faceImage->picture = d.face ? d.face : FacePicture();
    b.faceImage->color = d.face ? Color::White() : d.color;
    b.faceImage->cornerRadius = radius;
    b.faceImage->hitTarget = false;

    const float faceHeight = height - kLip;
    const float iconSize = d.iconSize > 0 ? d.iconSize : faceHeight * 0.72f;
    if (d.icon) {
        // An icon alone is centred. Beside text it is pinned to the left edge and then moved in by
        // 16% of the face height, about 12 units on a 76-high face.
        ui::Rect r = ui::Rect::Centered({d.text ? 0 : 0.5f, 0.5f}, {iconSize, iconSize});
        if (d.text) {
            r.pivot = {0, 0.5f};
            r.anchorMin.x = r.anchorMax.x = 0;
        }
        b.iconImage = Picture(rt, b.face, "icon", r, d.icon);
        if (d.text) b.iconImage->gameObject()->transform().SetLocalPosition(host::Vec3(faceHeight * 0.16f, 0, 0));
    }
    if (d.text) {
        ui::Rect r = ui::Rect::Stretch();
        if (d.icon) {
            // The text takes what the icon leaves, a little right of centre.
            r.anchorMin = {0, 0};
            r.anchorMax = {1, 1};
            r.pivot = {1, 0.5f};
            // Pinned to the right edge and narrowed by the icon and its inset. For a 208 x 84
            // button that leaves 208 - 54.7 - 12.2, about 141 units; longer text needs a smaller
            // textSize or iconSize.
            r.size = {-(iconSize + faceHeight * 0.16f), 0};
        }
        b.text = Label(rt, b.face, "text", r, d.text, d.textSize);
    }

    b.touch = b.root->AddComponent<ui::Button>();
    // The animator sits on the root, above the "face" child that its tracks name. The script must
    // exist before the press and release are bound to it.
    b.root->AddComponent<host::anim::Animator>(ButtonController());
    b.script = b.root->AddComponent<game::button>();
    b.touch->onDown.Add(ui::Bind(b.script, &game::button::TouchDown));
    b.touch->onUp.Add(ui::Bind(b.script, &game::button::TouchUpAndEx));
    return b;
}

}  // namespace content::menus
