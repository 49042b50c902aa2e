// Registers the scenes and answers the driver's questions about the game.
#include "content/content.hpp"

#include <string>
#include <vector>

#include "audio/bgm_manager.hpp"
#include "audio/claw_bgm_manager.hpp"
#include "content/claw/claw.hpp"
#include "content/menus/icons.hpp"
#include "content/menus/menus.hpp"
#include "content/run/run.hpp"
#include "content/skins/skin_scene.hpp"
#include "content/scenes/scenes.hpp"
#include "host/audio/audio_source.hpp"
#include "profile/game_data_obj.hpp"
#include "profile/game_data_snapshot.hpp"
#include "save_tool/game_data_json.hpp"

namespace content {

namespace {

using Json = nlohmann::ordered_json;

// Effect clips played since the last printed snapshot (checks in between read them without using them up).
std::vector<std::string>& PlayedEffects() {
    static std::vector<std::string> played;
    return played;
}

Json ProfileSection(host::Runtime& rt) {
    host::GameObject* o = rt.Find("GameDataObj");
    const game::GameDataObj* keeper = o ? o->GetComponent<game::GameDataObj>() : nullptr;
    if (!keeper) return nullptr;
    // The record's twelve members as the save tool shows them, then the keeper's own state.
    Json j = game::save::GameDataToJson(game::MakeGameData(*keeper));
    j["presentSec"] = keeper->presentSec;
    j["timestamp"] = keeper->timestamp;
    j["isLoaded"] = keeper->isLoaded;
    j["isMuteSound"] = game::GameDataObj::isMuteSound;
    j["isMuteMusic"] = game::GameDataObj::isMuteMusic;
    return j;
}

host::AudioSource* SourceOf(host::Runtime& rt, const char* objectName) {
    host::GameObject* o = rt.Find(objectName);
    return o ? o->GetComponent<host::AudioSource>() : nullptr;
}

Json AudioSection(host::Runtime& rt) {
    if (host::AudioSystem* audio = host::AudioSystem::Get())
        for (auto& p : audio->TakePlayed())
            if (p.oneShot) PlayedEffects().push_back(p.clip);
    Json j;
    j["played"] = PlayedEffects();
    // The prize room's music, when it sounds, is what is heard; otherwise the main music's state.
    host::AudioSource* claw = SourceOf(rt, "clawBgmManager");
    host::AudioSource* main = SourceOf(rt, "bgmManager");
    host::AudioSource* heard = nullptr;
    for (host::AudioSource* s : {claw, main})
        if (!heard && s && s->isPlaying()) heard = s;
    for (host::AudioSource* s : {main, claw})
        if (!heard && s && s->isPaused()) heard = s;
    j["music"] = !heard ? "not started" : heard->isPlaying() ? "playing" : "paused";
    j["tune"] = heard && heard->clip ? Json(heard->clip->name) : Json(nullptr);
    return j;
}

}  // namespace

void StartMakingPictures() { menus::icons::StartMaking(); }

void RegisterAll(host::Runtime& rt) {
    BuildRunTemplates(rt.templates());
    rt.RegisterScene("01", scenes::BuildScene01);
    rt.RegisterScene("demo", scenes::BuildDemo);
    rt.RegisterScene("demo2", scenes::BuildDemo2);
    rt.RegisterScene("showcase", scenes::BuildShowcase);
    menus::RegisterScenes(rt);  // "setting" and plain screens; the skin screen and the prize room replace theirs
    skins::RegisterScenes(rt);
    claw::RegisterScenes(rt);
}

std::string FirstScene() { return "01"; }

nlohmann::ordered_json SnapshotSections(host::Runtime& rt) {
    Json j = Json::object();
    j["profile"] = ProfileSection(rt);
    j["audio"] = AudioSection(rt);
    j["run"] = RunSnapshot(rt);
    j["claw"] = claw::ClawSnapshot(rt);
    return j;
}

void SnapshotTaken(host::Runtime&) { PlayedEffects().clear(); }

bool SetAutoplay(host::Runtime& rt, bool on, bool restartAfterGameOver, double jitterMs) {
    return SetRunAutoplay(rt, on, restartAfterGameOver, jitterMs);
}

}  // namespace content
