// Scene "01", the start screen and the run: the first scene's persistent objects, then the run's content.
#include "content/persistent.hpp"
#include "content/run/run.hpp"
#include "host/runtime.hpp"

namespace content::scenes {

void BuildScene01(host::Runtime& rt) {
    BuildPersistentObjects(rt);
    BuildRunScene(rt);
}

}  // namespace content::scenes
