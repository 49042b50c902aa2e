// The menu panel's single-instance rule.
#include "menus/button_canvas.hpp"

#include "host/runtime.hpp"

namespace game {

// Keeps the first panel across scene loads; a later copy destroys itself and leaves the instance
// ref unchanged.
void buttonCanvas::Awake() {
    host::Runtime* rt = gameObject()->runtime();
    rt->DontDestroyOnLoad(gameObject());
    if (instance && instance.get() != gameObject()) {
        rt->Destroy(gameObject());
        return;
    }
    instance = gameObject();
}

}  // namespace game
