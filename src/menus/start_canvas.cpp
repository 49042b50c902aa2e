// The start canvas's single-instance rule, its title shown only in the start scene, and its pause recovery.
#include "menus/start_canvas.hpp"

#include "host/api.hpp"

namespace game {

void startCanvas::Awake() {
    host::Runtime* rt = gameObject()->runtime();
    rt->DontDestroyOnLoad(gameObject());
    // A later copy destroys itself and returns before touching instance, so the first canvas stays
    // registered.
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
    // Several pauses before the next update lead to a single recovery.
    if (paused) forceLoad = true;
}

void startCanvas::ShowTitle(bool shown) {
    for (const char* name : {"logo", "tap"})
        if (host::Transform* t = transform().Find(name))
            if (t->gameObject()->activeSelf() != shown) t->gameObject()->SetActive(shown);
}

void startCanvas::Update() {
    // Comes before the early return so the title follows scene changes even when no recovery is
    // due.
    ShowTitle(host::ActiveSceneName() == kStartScene);
    if (!forceLoad) return;
    // Cleared first, so without a keeper the recovery is dropped, not retried.
    forceLoad = false;
    if (game::GameDataObj* keeper = GameDataObjScript.get()) keeper->ResumeFromPause();
}

}  // namespace game
