// The driver's "run" section: the run's state, the avatar, the camera background and object counts.
#include <nlohmann/json.hpp>

#include "content/run/run.hpp"
#include "host/physics/rigidbody.hpp"
#include "host/scene3d.hpp"
#include "run/control.hpp"
#include "run/ground_script.hpp"
#include "run/player.hpp"

namespace content {

// Collects one snapshot of the live run as ordered JSON, whose keys keep the order in which they
// are added. It starts from the controller, found by object name, and returns JSON null when the
// object or its component is missing. The avatar's object and script are separate references and
// either can be empty, so each dependent section falls back to null while its key stays present.
nlohmann::ordered_json RunSnapshot(host::Runtime& rt) {
    using Json = nlohmann::ordered_json;
    host::GameObject* o = rt.Find("GameController");
    const game::control* run = o ? o->GetComponent<game::control>() : nullptr;
    if (!run) return nullptr;
    Json j;
    j["isStart"] = run->isStart;
    j["isEnd"] = run->isEnd;
    j["Score"] = run->Score;
    j["level"] = run->level;
    const game::player* p = run->playerScript.get();
    const host::GameObject* avatar = run->player.get();
    // Both branches are wrapped in Json because the conditional needs one common type.
    j["speed"] = p ? Json(p->speed) : Json(nullptr);
    if (avatar) {
        const host::Vec3 pos = avatar->transform().position();
        // Yaw is 90, not 0, when the avatar faces +z, since its template is built with that turn.
        j["avatar"] = {{"x", pos.x}, {"y", pos.y}, {"z", pos.z}, {"yaw", avatar->transform().eulerAngles().y},
                       {"active", avatar->activeInHierarchy()}};
    } else {
        j["avatar"] = nullptr;
    }
    // Where the avatar and the camera are drawn this frame: between their last two physics steps' poses.
    auto drawn = [&](const host::GameObject* g) {
        // The explicit Json(nullptr) gives both returns the same type, which the lambda's deduced
        // return type requires.
        if (!g) return Json(nullptr);
        const host::Vec3 d = rt.DrawnPosition(*g);
        return Json{{"x", d.x}, {"y", d.y}, {"z", d.z}};
    };
    j["drawn"] = {{"avatar", drawn(avatar)}, {"camera", drawn(run->MainCamera.get())}};
    if (p) {
        j["travel"] = {{"normal", p->normal},     {"left", p->left},           {"right", p->right},
                       {"back", p->back},         {"moveLeft", p->moveLeft},   {"moveRight", p->moveRight},
                       {"moveBack", p->moveBack}};
        j["contact"] = {{"normalTouch", p->normalTouch}, {"leftTouch", p->leftTouch}, {"rightTouch", p->rightTouch},
                        {"backTouch", p->backTouch},     {"isJump", p->isJump}};
    } else {
        j["travel"] = nullptr;
        j["contact"] = nullptr;
    }
    j["coinStep"] = run->coinStep;
    j["currentGameCoin"] = run->currentGameCoin;
    j["length"] = run->length;
    j["width"] = run->width;
    if (const host::Camera* cam = run->cameraScript.get())
        j["background"] = {cam->background.r, cam->background.g, cam->background.b, cam->background.a};
    else
        j["background"] = nullptr;
    int pieces = 0;
    // Walks the live objects on every call and recognises a piece by its component, not by name or
    // tag.
    for (host::GameObject* g : rt.LiveObjects())
        if (g->GetComponent<game::groundScript>()) ++pieces;
    j["groundPieces"] = pieces;
    j["objects"] = rt.objectCount();
    return j;
}

}  // namespace content
