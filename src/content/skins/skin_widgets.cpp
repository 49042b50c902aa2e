// Builds the skin screen's labels, arrows and back button, and the press look the arrows' animators play.
#include "content/skins/skin_widgets.hpp"

#include <memory>

#include "host/anim/animator.hpp"
#include "host/anim/controller.hpp"
#include "host/api.hpp"
#include "skins/skin_button.hpp"
#include "skins/skin_charactor_holder.hpp"
#if defined(QV_SKINS_MENU_BUTTON)
#include "menus/button.hpp"
#endif

namespace content::skins {

namespace {

using host::Color;
using host::GameObject;
using host::Vec2;
using host::Vec3;
namespace ui = host::ui;
using host::anim::Ease;
using host::anim::Property;

// Builds the buttons and labels of the skin screen and wires their presses. RoundButton makes the
// object with its ui::Button and its Animator, and only then can BindPress add skinbutton and hook
// it to press and release. The bool "isPressed" moves the animator between the two states built
// here. The controller is built on the first call and shared by the buttons after that. What a
// click does is added separately by the arrow and back button functions.
std::shared_ptr<const host::anim::Controller> PressController() {
    static const auto built = [] {
        host::anim::Controller c("skinbutton");
        c.Bool("isPressed");
        c.State({.name = "idle"});
        // The root shrinks to 86 percent within 0.08 seconds. The second track finds its object by
        // the name "face", so that name must match the child made in RoundButton.
        c.State({.name = "pressed",
                 .tracks = {{.property = Property::LocalScale, .keys = {{0, 1.0f}, {0.08f, 0.86f, Ease::EaseOut}}},
                            {.target = "face",
                             .property = Property::Color,
                             .keys = {{0, Color::Bytes(228, 222, 255)}}}}});
        // The two transitions test opposite values of one bool, so only one of them can apply at a
        // time.
        c.Transition({.from = "idle", .to = "pressed", .when = {{"isPressed", true}}, .blend = 0.05f});
        c.Transition({.from = "pressed", .to = "idle", .when = {{"isPressed", false}}, .blend = 0.1f});
        return c.Build();
    }();
    return built;
}

// A round white button with a coloured glyph; the root takes the presses, "face" is what changes colour.
GameObject* RoundButton(host::Runtime& rt, GameObject* parent, const char* name, ui::Rect rect, const char* glyph,
                        float glyphSize) {
    GameObject* root = Widget(rt, parent, name, rect);
    auto* hit = root->AddComponent<ui::Image>();
    hit->color = Color::Bytes(92, 70, 170);
    // Half the height gives a circle for the 92 by 92 arrows and a pill for the 150 by 72 back
    // button.
    hit->cornerRadius = rect.size.y / 2;
    hit->shadow = 8;
    // The face is 10 smaller than the root, which leaves a coloured rim 5 wide. The shift by 3
    // then makes the rim uneven, 8 on one side and 2 on the other, like a raised key.
    GameObject* face = Widget(rt, root, "face", ui::Rect::Centered({0.5f, 0.5f}, rect.size - Vec2(10)));
    face->transform().SetLocalPosition(Vec3(0, -3, 0));
    auto* img = face->AddComponent<ui::Image>();
    img->color = Color::White();
    img->cornerRadius = (rect.size.y - 10) / 2;
    // Only the root may be hit, because the ui::Button is there.
    img->hitTarget = false;
    auto* t = Label(rt, face, "glyph", ui::Rect::Stretch(), glyphSize, Color::Bytes(92, 70, 170));
    t->text = glyph;
    t->outline = false;
    root->AddComponent<ui::Button>();
    root->AddComponent<host::anim::Animator>(PressController());
    return root;
}

void BindPress(GameObject* button) {
    auto* look = button->AddComponent<game::skinbutton>();
    // The button must already carry its ui::Button, as those from RoundButton do.
    auto* b = button->GetComponent<ui::Button>();
    b->onDown.Add(ui::Bind(look, &game::skinbutton::TouchDown));
    b->onUp.Add(ui::Bind(look, &game::skinbutton::TouchUp));
}

}  // namespace

GameObject* Widget(host::Runtime& rt, GameObject* parent, const char* name, ui::Rect rect) {
    GameObject* o = rt.NewObject(name, parent);
    o->AddComponent<ui::Rect>(rect);
    return o;
}

ui::Text* Label(host::Runtime& rt, GameObject* parent, const char* name, ui::Rect rect, float fontSize, Color color) {
    auto* t = Widget(rt, parent, name, rect)->AddComponent<ui::Text>();
    t->fontSize = fontSize;
    t->color = color;
    // The text is left for the caller to set through the returned pointer.
    return t;
}

GameObject* AddArrow(host::Runtime& rt, GameObject* canvas, game::skincharactorholder* holder, bool left) {
    const ui::Rect rect = ui::Rect::Centered({left ? 0.12f : 0.88f, 0.5f}, {92, 92});
    GameObject* arrow = RoundButton(rt, canvas, left ? "skinLeft" : "skinRight", rect, left ? "<" : ">", 56);
    BindPress(arrow);
    // The click goes straight to the holder, so the holder has to exist before the arrows and last
    // as long as they do.
    arrow->GetComponent<ui::Button>()->onClick.Add(
        ui::Bind(holder, left ? &game::skincharactorholder::ChangeSkinLeft : &game::skincharactorholder::ChangeSkinRight));
    return arrow;
}

GameObject* AddBackButton(host::Runtime& rt, GameObject* canvas) {
    ui::Rect rect;
    // Anchor and pivot share the corner, so the local position below is simply the distance from
    // it, 28 across and 36 down.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.size = {150, 72};
    GameObject* back = RoundButton(rt, canvas, "back", rect, "Back", 36);
    back->transform().SetLocalPosition(Vec3(28, 36, 0));
    back->SetTag("backbutton");
#if defined(QV_SKINS_MENU_BUTTON)
    // The menus' button class: press look and sound, and on release the move back to "01".
    auto* role = back->AddComponent<game::button>();
    auto* b = back->GetComponent<ui::Button>();
    b->onDown.Add(ui::Bind(role, &game::button::TouchDown));
    b->onUp.Add(ui::Bind(role, &game::button::TouchUp));
    b->onClick.Add(ui::Bind(role, &game::button::TouchUpAndEx));
#else
    BindPress(back);
    // The scene change hangs on the click, while press and release drive only the look and sound.
    back->GetComponent<ui::Button>()->onClick.Add([] { host::LoadScene("01"); });
#endif
    return back;
}

}  // namespace content::skins
