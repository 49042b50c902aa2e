// The start canvas's single-instance rule and its pause recovery.
#include "menus/start_canvas.hpp"

#include "host/api.hpp"

namespace game {

void startCanvas::Awake() {
    host::Runtime* rt = gameObject()->runtime();
    rt->DontDestroyOnLoad(gameObject());
    if (instance && instance.get() != gameObject()) {
        rt->Destroy(gameObject());
        return;
    }
    instance = gameObject();
}

void startCanvas::Start() {
    GameDataObjScript = host::FindComponent<game::GameDataObj>("GameDataObj");
    if (!GameDataObjScript) host::LogLine("startCanvas: no profile keeper \"GameDataObj\"");
}

void startCanvas::OnApplicationPause(bool paused) {
    if (paused) forceLoad = true;
}

void startCanvas::Update() {
    if (!forceLoad) return;
    forceLoad = false;
    if (game::GameDataObj* keeper = GameDataObjScript.get()) keeper->ResumeFromPause();
}

}  // namespace game
