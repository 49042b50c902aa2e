// Rect layout, group alpha and draw order of the UI widgets.
#include "host/ui/widgets.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>

#include "host/log.hpp"
#include "host/runtime.hpp"

namespace host::ui {

// Works out where widgets lie, how visible they are and in which order they are drawn, afresh from
// the object tree on each call. Rects are computed from the canvas downwards, while alpha, text
// scale and input blocking are gathered by walking up the parents. The draw order also serves hit
// testing, which reads it from the end. Button events run their handlers here, and each picture
// made gets its own id from an atomic counter.
std::shared_ptr<Picture> Picture::Make(int w, int h, std::vector<std::uint8_t> rgba) {
    static std::atomic<std::uint64_t> next{1};
    auto p = std::make_shared<Picture>();
    p->width = w;
    p->height = h;
    p->rgba = std::move(rgba);
    p->id = next++;
    return p;
}

void Event::Invoke() const {
    // Copy: a handler may change the button's handlers (or remove the button).
    auto copy = handlers;
    // Exceptions are caught per handler, so one that fails doesn't keep the rest from running.
    for (auto& h : copy) {
        try {
            if (h) h();
        } catch (const std::exception& e) {
            LogErrorLine(std::string("exception in button handler: ") + e.what());
        } catch (...) {
            LogErrorLine("exception in button handler");
        }
    }
}

RectF ComputeRect(const GameObject* object) {
    if (!object) return {0, 0, kCanvasWidth, kCanvasHeight};
    if (object->GetComponent<Canvas>()) return {0, 0, kCanvasWidth, kCanvasHeight};
    const Transform* parentT = object->transform().parent();
    RectF parent = parentT ? ComputeRect(parentT->gameObject()) : RectF{0, 0, kCanvasWidth, kCanvasHeight};
    const Rect* r = object->GetComponent<Rect>();
    const Transform& t = object->transform();
    // Without a Rect the object takes its parent's rect, shifted by its local position and with
    // the size unchanged.
    if (!r) {
        parent.x += t.localPosition().x;
        parent.y += t.localPosition().y;
        return parent;
    }
    float ax0 = parent.x + r->anchorMin.x * parent.w, ax1 = parent.x + r->anchorMax.x * parent.w;
    float ay0 = parent.y + r->anchorMin.y * parent.h, ay1 = parent.y + r->anchorMax.y * parent.h;
    Vec3 s = t.localScale();
    // The size adds to the span between the anchors. In a parent 100 wide, anchors 0 and 1 with
    // size -20 give 80; anchors both at 0.5 with size 20 and scale 2 give 40.
    float w = ((ax1 - ax0) + r->size.x) * s.x;
    float h = ((ay1 - ay0) + r->size.y) * s.y;
    float px = ax0 + (ax1 - ax0) * r->pivot.x + t.localPosition().x;
    float py = ay0 + (ay1 - ay0) * r->pivot.y + t.localPosition().y;
    // Placed by the pivot, so scaling grows the rect around that point: width 40, pivot 0.5 and px
    // 60 put the left edge at 40.
    return {px - r->pivot.x * w, py - r->pivot.y * h, w, h};
}

float EffectiveAlpha(const GameObject* object) {
    float a = 1;
    for (const Transform* t = &object->transform(); t; t = t->parent())
        if (const Group* g = t->gameObject()->GetComponent<Group>()) a *= g->alpha;
    return a;
}

float TextScale(const GameObject* object) {
    Vec2 s{1, 1};
    for (const Transform* t = &object->transform(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<Canvas>()) break;
        s *= Vec2(t->localScale().x, t->localScale().y);
    }
    // Text has one scale for both axes, so the smaller is taken: (2, 0.5) gives 0.5. The sign is
    // dropped, so mirroring doesn't make it negative.
    return std::max(0.0f, std::min(std::abs(s.x), std::abs(s.y)));
}

bool BlocksInput(const GameObject* object) {
    for (const Transform* t = &object->transform(); t; t = t->parent())
        if (const Group* g = t->gameObject()->GetComponent<Group>())
            if (!g->blocksInput || g->alpha <= 0.001f) return false;
    return true;
}

namespace {
// A parent goes before its children, so they are drawn over it; an inactive object leaves out its
// whole subtree.
void Collect(GameObject* o, std::vector<GameObject*>& out) {
    if (!o->activeInHierarchy() || o->destroyed()) return;
    out.push_back(o);
    for (Transform* c : o->transform().children()) Collect(c->gameObject(), out);
}
void FindCanvases(GameObject* o, std::vector<std::pair<Canvas*, GameObject*>>& out) {
    if (!o->activeInHierarchy() || o->destroyed()) return;
    if (Canvas* c = o->GetComponent<Canvas>()) {
        out.emplace_back(c, o);
        // A canvas nested in another is not listed apart: it is drawn with the outer one, and its
        // own sortOrder has no effect.
        return;
    }
    for (Transform* t : o->transform().children()) FindCanvases(t->gameObject(), out);
}
}  // namespace

std::vector<GameObject*> WidgetsInDrawOrder(Runtime& runtime) {
    std::vector<std::pair<Canvas*, GameObject*>> canvases;
    for (GameObject* r : runtime.roots()) FindCanvases(r, canvases);
    // Stable, so canvases of equal sortOrder keep the order in which the tree walk found them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto& a, auto& b) { return a.first->sortOrder < b.first->sortOrder; });
    std::vector<GameObject*> out;
    for (auto& [c, o] : canvases) Collect(o, out);
    return out;
}

}  // namespace host::ui
