// Toy buttons, and the stand-in for the menus' button behaviour on the pay and back buttons: the release of a
// "paybutton" pays for a claw game, that of a "backbutton" goes back to "01". When the menus' `button` class is
// in the build, AttachMenuButton puts that class on the button instead.
#include "content/claw/controls.hpp"

#include <algorithm>

#include "audio/bgm_manager.hpp"
#include "audio/sound_manager.hpp"
#include "claw/claw.hpp"
#include "menus/button.hpp"
#include "host/anim/animator.hpp"
#include "host/api.hpp"
#include "host/behaviour.hpp"
#include "profile/game_data_obj.hpp"

namespace content::claw {

namespace ui = host::ui;
using host::Color;
using host::GameObject;

GameObject* MakeButton(host::Runtime& rt, const std::string& name, GameObject* parent, const ButtonLook& look) {
    GameObject* o = rt.NewObject(name, parent);
    o->AddComponent<ui::Rect>(ui::Rect::Centered(look.anchor, look.size));
    auto* face = o->AddComponent<ui::Image>();
    face->color = look.face;
    face->cornerRadius = std::min(look.size.x, look.size.y) * 0.28f;
    face->shadow = 6;
    GameObject* shine = rt.NewObject(name + "Shine", o);
    ui::Rect shineRect;
    shineRect.anchorMin = {0.12f, 0.1f};
    shineRect.anchorMax = {0.88f, 0.42f};
    shineRect.size = {0, 0};
    shine->AddComponent<ui::Rect>(shineRect);
    auto* gloss = shine->AddComponent<ui::Image>();
    gloss->color = Color(1, 1, 1, 0.28f);
    gloss->cornerRadius = look.size.y * 0.14f;
    gloss->hitTarget = false;
    if (!look.label.empty()) {
        GameObject* label = rt.NewObject(name + "Label", o);
        label->AddComponent<ui::Rect>(ui::Rect::Stretch());
        auto* text = label->AddComponent<ui::Text>();
        text->text = look.label;
        text->fontSize = look.fontSize;
        text->color = look.labelColor;
    }
    o->AddComponent<ui::Button>();
    return o;
}

void AttachMenuButton(GameObject* button, const std::string& tag, GameObject* movecontrol) {
    button->SetTag(tag);
    auto* b = button->AddComponent<game::button>();
    b->movecontrol = movecontrol;
    auto* events = button->GetComponent<ui::Button>();
    if (!events) events = button->AddComponent<ui::Button>();
    events->onDown.Add(ui::Bind(b, &game::button::TouchDown));
    events->onUp.Add(ui::Bind(b, &game::button::TouchUpAndEx));
}

GameObject* MakeBackButton(host::Runtime& rt, GameObject* canvas) {
    ButtonLook look;
    look.anchor = {0.11f, 0.06f};
    look.size = {96, 76};
    look.face = Color::Bytes(255, 92, 120);
    look.label = "<";
    look.fontSize = 52;
    GameObject* back = MakeButton(rt, "back", canvas, look);
    AttachMenuButton(back, "backbutton");
    return back;
}

}  // namespace content::claw
