// The menus' building kit: the palette, widgets (labels, cards, icons) and the chunky menu button (a coloured face
// over a darker lip, with a soft shadow; pressing sinks the face onto the lip) carrying the game's `button` class
// with its press and release bound.
#pragma once
#include <memory>

#include "content/menus/icons.hpp"
#include "host/anim/controller.hpp"
#include "host/math.hpp"
#include "host/runtime.hpp"
#include "host/ui/widgets.hpp"
#include "menus/button.hpp"

namespace content::menus {

namespace ui = host::ui;
using host::Color;
using host::GameObject;
using host::Vec2;

// The menus' palette.
namespace palette {
inline constexpr Color kInk = Color(0.15f, 0.16f, 0.30f);  // dark text on light cards
inline constexpr Color kTeal = Color(0.16f, 0.77f, 0.84f);
inline constexpr Color kViolet = Color(0.56f, 0.42f, 1.00f);
inline constexpr Color kPink = Color(1.00f, 0.36f, 0.54f);
inline constexpr Color kAmber = Color(1.00f, 0.71f, 0.18f);
inline constexpr Color kBlue = Color(0.30f, 0.55f, 1.00f);
inline constexpr Color kGreen = Color(0.24f, 0.80f, 0.43f);
inline constexpr Color kCoral = Color(1.00f, 0.47f, 0.35f);
inline constexpr Color kSky = Color(0.56f, 0.80f, 0.95f);  // the start's sky blue
inline constexpr Color kCard = Color(1.00f, 1.00f, 1.00f, 0.92f);
inline constexpr Color kGold = Color(1.00f, 0.84f, 0.30f);
}  // namespace palette

// A plain widget under `parent` with a layout rect.
GameObject* Widget(host::Runtime& rt, GameObject* parent, const char* name, ui::Rect rect);
// A rect centred at a canvas point (540 x 960 units) of `size`.
ui::Rect At(float x, float y, Vec2 size);
// A rect centred at (x, y) measured from the top-left of a parent of size `parent`.
ui::Rect In(Vec2 parent, float x, float y, Vec2 size);
ui::Text* Label(host::Runtime& rt, GameObject* parent, const char* name, ui::Rect rect, const char* text, float size,
                Color color = Color::White(), bool outline = true);
ui::Image* Picture(host::Runtime& rt, GameObject* parent, const char* name, ui::Rect rect, ui::PicturePtr picture,
                   Color color = Color::White());
// A rounded white card with a soft shadow.
ui::Image* Card(host::Runtime& rt, GameObject* parent, const char* name, ui::Rect rect);
// A root canvas object.
GameObject* NewCanvas(host::Runtime& rt, const char* name, int sortOrder);

// How a menu button looks and what it is.
struct ButtonDesc {
    const char* name = "button";
    const char* tag = "otherbutton";
    ui::Rect rect{};
    Color color = palette::kBlue;  // face colour (faces are a light gradient tinted by it)
    ui::PicturePtr face{};         // a face picture with its colour baked in (then `color` stays white)
    ui::PicturePtr lip{};          // likewise for the lip below the face
    ui::PicturePtr icon{};
    const char* text = nullptr;  // on the face, beside the icon (or alone)
    float textSize = 28;
    float iconSize = 0;  // 0: from the button's height
    float radius = 0;    // 0: a third of the height
};

struct MenuButton {
    GameObject* root = nullptr;  // Button, `button`, animator; the tag and name
    GameObject* lip = nullptr;
    GameObject* face = nullptr;
    ui::Image* lipImage = nullptr;
    ui::Image* faceImage = nullptr;
    ui::Image* iconImage = nullptr;
    ui::Text* text = nullptr;
    game::button* script = nullptr;
    ui::Button* touch = nullptr;
};

// A chunky button with the game's `button` class: press -> TouchDown, release -> TouchUpAndEx.
MenuButton AddMenuButton(host::Runtime& rt, GameObject* parent, const ButtonDesc& desc);

// The press look of every menu button: "isPressed" sinks the face onto its lip.
std::shared_ptr<const host::anim::Controller> ButtonController();

// Calls `method` on `target` when the button is clicked (released over it).
template <class T>
void OnClick(ui::Button* touch, T* target, void (T::*method)()) {
    touch->onClick.Add(ui::Bind(target, method));
}

// The light gradient the tinted faces use.
ui::PicturePtr FacePicture();

}  // namespace content::menus
