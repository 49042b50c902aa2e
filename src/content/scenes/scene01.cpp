// Scene "01", the start screen and the run: the first scene's persistent objects, then the run's content.
#include "content/persistent.hpp"
#include "content/menus/menus.hpp"
#include "content/run/run.hpp"
#include "content/services.hpp"
#include "host/runtime.hpp"

namespace content::scenes {

void BuildScene01(host::Runtime& rt) {
    BuildPersistentObjects(rt);
    // The start screen's canvas and the menu panel persist; copies that come with a reload remove themselves.
    AttachServices(menus::BuildStartCanvas(rt));
    menus::BuildCanvasPanel(rt);
    BuildRunScene(rt);
}

}  // namespace content::scenes
