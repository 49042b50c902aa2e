// Scene "01", the start screen and the run. For now: the persistent objects and a plain title card, so that
// the game starts, loads its profile and plays its music; the run's own content replaces the title card.
#include "content/persistent.hpp"
#include "host/runtime.hpp"
#include "host/ui/widgets.hpp"

namespace content::scenes {

namespace {

void BuildTitleCard(host::Runtime& rt) {
    host::GameObject* canvas = rt.NewObject("TitleCanvas");
    canvas->AddComponent<host::ui::Canvas>();
    host::GameObject* title = rt.NewObject("title", canvas);
    title->AddComponent<host::ui::Rect>(host::ui::Rect::Centered({0.5f, 0.35f}, {600, 120}));
    auto* text = title->AddComponent<host::ui::Text>();
    text->text = "Quorvanta";
    text->fontSize = 72;
}

}  // namespace

void BuildScene01(host::Runtime& rt) {
    BuildPersistentObjects(rt);
    BuildTitleCard(rt);
}

}  // namespace content::scenes
