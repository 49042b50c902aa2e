// UI widgets in the portrait logical canvas (540 x 960, origin top-left, y down): canvases, rect layout,
// images, text labels, buttons and groups. A widget's offset, scale and turn come from its Transform
// (local position x/y in canvas units, local scale, roll), so the animator moves UI and 3D objects alike.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/behaviour.hpp"
#include "host/math.hpp"

namespace host::ui {

inline constexpr float kCanvasWidth = 540;
inline constexpr float kCanvasHeight = 960;

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 Center() const { return {x + w / 2, y + h / 2}; }
};

// A picture made in code (RGBA, 8 bits a channel), drawn by images.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t id = 0;  // unique per picture, for the renderer's texture cache
    // Where it can show, as convex quads that do not overlap, corners in turn, in its own square (0..1, y down);
    // empty: anywhere. A picture that is mostly clear (a burst of rays) is then drawn only there whenever it
    // is shown enlarged (filtered from its top level alone), so the clear pixels between its parts cost
    // nothing. Everything else must have alpha 0, and so must every texel within 1.5 texels of it.
    std::vector<std::array<Vec2, 4>> cover;
    static std::shared_ptr<Picture> Make(int w, int h, std::vector<std::uint8_t> rgba);
};
using PicturePtr = std::shared_ptr<const Picture>;

// Root of a UI tree; canvases draw by sortOrder (then creation order), later on top.
struct Canvas : Component {
    int sortOrder = 0;
};

// Multiplies the alpha of everything below it; hides and blocks input when told.
struct Group : Component {
    float alpha = 1;
    bool blocksInput = true;
};

// Layout: anchors relative to the parent rect (0..1, y down), a pivot, and a size added to the anchors' span.
struct Rect : Component {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};
    // Convenience constructors.
    static Rect Centered(Vec2 anchor, Vec2 size) {
        Rect r;
        r.anchorMin = r.anchorMax = anchor;
        r.size = size;
        return r;
    }
    static Rect Stretch() {
        Rect r;
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.size = {0, 0};
        return r;
    }
};

enum class Align { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct Image : Component {
    Color color = Color::White();
    PicturePtr picture;       // none: a plain (rounded) rectangle in `color`
    float cornerRadius = 0;
    float shadow = 0;         // soft drop shadow size in canvas units
    bool hitTarget = true;
};

struct Text : Component {
    std::string text;
    Color color = Color::White();
    float fontSize = 32;
    Align align = Align::Center;
    VAlign valign = VAlign::Middle;
    bool outline = true;
    // Characters this text will show later, in this font size: made ahead while it waits (even hidden or
    // faded out), so they cost nothing the frame they first show.
    std::string upcoming;
};

// A button event handler list. Handlers are plain callables; use Bind so a handler on a copied button
// calls the copied behaviour.
struct Event {
    std::vector<std::function<void()>> handlers;
    void Add(std::function<void()> f) { handlers.push_back(std::move(f)); }
    void Invoke() const;
};

// Calls `method` on the behaviour behind `ref` the way the loop calls callbacks (Start first, only when it
// may receive callbacks).
template <class T>
std::function<void()> Bind(T* target, void (T::*method)()) {
    Ref<T> ref(target);
    return [ref, method]() {
        T* t = ref.get();
        if (!t || !t->gameObject() || !t->gameObject()->runtime()) return;
        t->gameObject()->runtime()->Dispatch(t, [&](Behaviour*) { (t->*method)(); });
    };
}

struct Button : Component {
    Event onDown;    // pointer pressed on the button
    Event onUp;      // pointer released after a press on the button (wherever it is released)
    Event onClick;   // released over the button
    bool interactable = true;
    bool playArea = false;  // the play area: takes presses that hit no other button, and the space key
    bool modal = false;     // a play area that also swallows touches of every button drawn below it (overlays)
    bool pressed = false;
};

// The placed rect of a widget in canvas units, following anchors up to its canvas.
RectF ComputeRect(const GameObject* object);
float EffectiveAlpha(const GameObject* object);  // product of the groups above and at the object
// The scale a widget's text is drawn at: the product of its own and its parents' scales up to the canvas (the
// smaller of x and y, so text that grows with a plate never spills out of it).
float TextScale(const GameObject* object);
bool BlocksInput(const GameObject* object);

// Widgets of live active canvases in draw order (first drawn first).
std::vector<GameObject*> WidgetsInDrawOrder(Runtime& runtime);

}  // namespace host::ui
