// menus_gallery: screenshots of the menus for eyeballing, with the offscreen GL driver: the start screen with the
// menu bar (over a stand-in of the run's first piece of track), the curtain shut mid-move, the settings screen,
// its credits panel, the start screen with a skin waiting and the present ready, and a stand-in screen.
// Usage: menus_gallery OUTPUT_FOLDER
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "content/art/art.hpp"
#include "content/menus/menus.hpp"
#include "content/persistent.hpp"
#include "gallery_args.hpp"
#include "host/anim/animator.hpp"
#include "host/anim/system.hpp"
#include "host/api.hpp"
#include "host/audio/audio_source.hpp"
#include "host/particles.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/log.hpp"
#include "host/platform/paths.hpp"
#include "host/platform/prefs.hpp"
#include "host/platform/url.hpp"
#include "host/render/renderer.hpp"
#include "host/scene3d.hpp"
#include "host/ui/input.hpp"
#include "host/view/scene_view.hpp"
#include "profile/game_data_obj.hpp"
#include "services/play_game_controller.hpp"

namespace {

using host::GameObject;
using host::Vec3;

// A piece of the meadow with an avatar on it, the way the start screen shows the run behind its menus.
void BuildStandInTrack(host::Runtime& rt) {
    // The templates are static because this runs each time scene "01" is built, and they need
    // building only once. They belong to the library of the first Runtime passed in, so the
    // function suits a process with a single Runtime.
    host::TemplateLibrary& lib = rt.templates();
    static const content::art::Backdrop backdrop = content::art::BuildBackdrop(lib);
    static const auto decorations = content::art::BuildDecorations(lib, 0);
    static GameObject* avatar = content::art::BuildSkinModel(lib, 0);

    GameObject* cam = rt.NewObject("Main Camera");
    cam->SetTag("MainCamera");
    // From height 38.5 with a 32 degree downward tilt, the view's centre meets y = 0 about 38.5 /
    // tan 32 = 62 units ahead, near z = 22, well inside the track that runs from -30 to 70.
    cam->transform().SetPosition(Vec3(0, 38.5f, -40));
    cam->transform().SetLocalEulerAngles(Vec3(32, 0, 0));
    auto* camera = cam->AddComponent<host::Camera>();
    camera->background = content::art::LevelPalette(0).background;
    camera->fieldOfView = 42;
    camera->nearClip = 1;
    // The far plane has to lie beyond the backdrop: the piece placed at z = 320 is about 373 units
    // from the camera. The track's far end is about 117 away, so it sits close to the fog's end at
    // 122.
    camera->farClip = 420;
    camera->fogStart = 70;
    camera->fogEnd = 122;
    rt.NewObject("Directional Light")->AddComponent<host::Light>()->direction =
        glm::normalize(Vec3(0.5f, -0.85f, 0.3f));

    // Eleven pieces, spaced by the same 10 units as the block size so that they meet without gaps.
    // The decoration goes on those at z = -20, 0, 20, 40 and 60.
    for (int z = -30; z <= 70; z += 10) {
        GameObject* piece = rt.NewObject("ground");
        piece->transform().SetPosition(Vec3(0, 0, static_cast<float>(z)));
        content::art::AddBlockLook(rt, piece, 0, Vec3(0, -1.5f, 0), Vec3(10, 10, 10));
        if (z % 20 == 0)
            rt.Instantiate(decorations[0], Vec3(3, 3.6f, static_cast<float>(z) + 2), host::Quat(1, 0, 0, 0));
    }
    // Three side blocks alternate about the track: x = -35, 35, -35 at z = 10, 40, 70.
    for (int z = 0; z <= 60; z += 30) {
        GameObject* side = rt.NewObject("extraground");
        side->transform().SetPosition(Vec3(z == 30 ? 35.0f : -35.0f, 0, static_cast<float>(z) + 10));
        content::art::AddBlockLook(rt, side, 0, Vec3(0, -1.5f, 0), Vec3(10, 10, 10));
        rt.Instantiate(decorations[3], side->transform().position() + Vec3(0, 4, 0), host::Quat(1, 0, 0, 0));
    }
    rt.Instantiate(avatar, Vec3(0, 4.5f, 0), host::Euler(0, 90, 0));
    rt.Instantiate(backdrop.bgPlane, Vec3(60, -40, 320), host::Quat(1, 0, 0, 0));
    rt.Instantiate(backdrop.bgGround, Vec3(260, -60, 120), host::Quat(1, 0, 0, 0));
    rt.Instantiate(backdrop.cloud, Vec3(0, -80, 140), host::Quat(1, 0, 0, 0));
    rt.Instantiate(backdrop.horizon, Vec3(0, 0, 200), host::Quat(1, 0, 0, 0));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = testsupport::GalleryFolder(argc, argv, "menus_gallery",
                                                       "The start screen, curtain, settings, credits and a stand-in screen (offscreen GL).");
    // The last argument 0 keeps a value already in the environment, so a caller can still choose
    // another driver. Both must be set before the renderer and audio start.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A throw-away data folder for the profile and preferences the menus read.
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-menus-gallery-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so the folder's real name can be copied only
    // after it succeeds.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "menus_gallery: no temporary folder\n");
        return 1;
    }
    const std::string data = pattern;
    namespace pf = host::platform;
    // The override comes before the preferences are opened and the Runtime exists, so that the
    // user's own profile is neither read nor changed.
    pf::SetDataDirOverride(data);
    pf::SetLogEcho(false);
    // Time moves only when the frames helper advances this clock, which keeps countdowns the same
    // from run to run.
    pf::TestClock clock(1798020900.0);
    pf::SetClock(&clock);
    pf::Prefs().Open(data + "/prefs.txt");
    pf::SetUrlOpenerForTesting([](const std::string&) { return true; });

    host::render::Renderer renderer;
    host::render::WindowDesc desc;
    desc.hidden = true;
    desc.vsync = false;
    if (!renderer.Init(desc)) {
        std::fprintf(stderr, "menus_gallery: no GL context\n");
        return 1;
    }
    // The systems below hold on to this Runtime, so it is declared first: locals are destroyed in
    // reverse order and it outlives them.
    auto rt = std::make_unique<host::Runtime>();
    host::AudioSystem audio(*rt, false);
    host::ui::InputSystem input(*rt);
    host::anim::AnimatorSystem animators(*rt);
    host::ParticleSystem particles(*rt);
    host::SceneView view(renderer);

    rt->RegisterScene("01", [](host::Runtime& r) {
        content::BuildPersistentObjects(r);
        content::menus::BuildStartCanvas(r)->AddComponent<game::PlayGameController>();
        content::menus::BuildCanvasPanel(r);
        BuildStandInTrack(r);
    });
    content::menus::RegisterScenes(*rt);

    // Runs whole frames at 60 per second and drops any fraction: 0.32 s gives 19 frames. The clock
    // and the Runtime advance by the same step, keeping the countdown and the animations together.
    auto frames = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            clock.Advance(1.0 / 60);
            rt->Frame(1.0 / 60);
            // The run controller tells the start canvas once the profile is ready.
            if (auto* keeper = host::FindComponent<game::GameDataObj>("GameDataObj"); keeper && keeper->isLoaded)
                if (GameObject* c = rt->Find("StartCanvas"); c && rt->ActiveSceneName() == "01")
                    c->GetComponent<host::anim::Animator>()->SetTrigger("isLoad");
        }
    };
    // Draws the current state without advancing time, so a picture shows exactly the moment the
    // last frames call reached.
    auto shot = [&](const char* name) {
        view.Draw(*rt);
        const std::string path = out + "/" + name;
        if (!renderer.Screenshot(path)) return false;
        std::printf("wrote %s\n", path.c_str());
        return true;
    };
    // Tries the tag first, then the name. If neither exists the click is skipped silently, and the
    // mistake shows only in the next picture. Press and release are handled in the same single
    // frame.
    auto click = [&](const char* tagOrName) {
        GameObject* o = rt->FindWithTag(tagOrName);
        if (!o) o = rt->Find(tagOrName);
        if (!o) return;
        input.Press(o);
        input.Release(o);
        frames(1.0 / 60);
    };

    rt->LoadSceneNow("01");
    frames(2.0);
    bool ok = shot("menus_start.png");
    click("settingbutton");
    // Nineteen frames, after the one inside click, stop while the curtain is still moving. A
    // change to the curtain's timing needs a new value here.
    frames(0.32);
    // After a failed picture the && skips the remaining shots, yet the clicks and frames still run
    // through to the clean-up.
    ok = ok && shot("menus_curtain.png");
    frames(1.2);
    ok = ok && shot("menus_setting.png");
    click("creditsButton");
    frames(0.6);
    ok = ok && shot("menus_credits.png");
    click("close");
    click("backbutton");
    frames(1.5);
    auto* keeper = host::FindComponent<game::GameDataObj>("GameDataObj");
    // Both states are written straight into the profile instead of being earned in play: one skin
    // waiting and a present countdown at zero. This comes after the return to the start screen, so
    // the earlier pictures show neither.
    keeper->AddPendingUnlockSkin("Vornik");
    keeper->presentSec = 0;
    frames(0.9);
    ok = ok && shot("menus_start_pending.png");
    click("skinbutton");
    frames(1.5);
    ok = ok && shot("menus_unlock.png");
    // The order matters: shut the game down, write out the preferences, then delete the folder
    // they are written to. A failed deletion is ignored, so it doesn't change the exit code.
    rt->Shutdown();
    pf::Prefs().Flush();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return ok ? 0 : 1;
}
