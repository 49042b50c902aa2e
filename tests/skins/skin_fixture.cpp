// The headless game of the skin screen's tests.
#include "skin_fixture.hpp"

#include <cstdlib>
#include <filesystem>

#include "audio/bgm_manager.hpp"
#include "audio/sound_manager.hpp"
#include "content/art/art.hpp"
#include "content/skins/skin_scene.hpp"
#include "host/api.hpp"
#include "host/physics/rigidbody.hpp"
#include "host/platform/log.hpp"
#include "host/platform/paths.hpp"
#include "host/platform/prefs.hpp"
#include "profile/game_data_obj.hpp"
#include "profile/save_system.hpp"
#include "skins/skin_canvas.hpp"
#include "skins/skin_charactor_holder.hpp"
#include "skins/unlock_scene.hpp"
#include "content/menus/menus.hpp"
#include "touch.hpp"

#include <gtest/gtest.h>

namespace skintest {

namespace {

// A mono clip at one constant level. With a single channel the frame count equals the sample
// count, so 2000 frames are 2000 samples.
host::AudioClip Tone(const char* name, int frames) {
    host::audio::Clip c;
    c.name = name;
    c.channels = 1;
    c.samples.assign(static_cast<std::size_t>(frames), 1000);
    return std::make_shared<const host::audio::Clip>(std::move(c));
}

// The run's avatars as the keeper holds them: the skin's model with a falling physics body.
void FillAvatars(host::Runtime& rt, game::GameDataObj& keeper) {
    host::TemplateLibrary& lib = rt.templates();
    for (int i = 0; i < game::GameDataObj::TOTALCHARACTERNO; ++i) {
        // The library outlives a scene, so when "01" is loaded again the avatars are found here
        // and not built twice. The new keeper still gets its pointers in either case.
        host::GameObject* t = lib.Get(AvatarName(i));
        if (!t) {
            t = lib.NewObject(AvatarName(i));
            host::GameObject* model = content::art::BuildSkinModel(lib, i);
            model->transform().SetParent(&t->transform(), false);
            t->transform().SetLocalEulerAngles(host::Vec3(0, 90, 0));
            t->AddComponent<host::Rigidbody>()->neverSleep = true;
            t->AddComponent<host::SphereCollider>()->radius = 1;
        }
        keeper.skin[static_cast<std::size_t>(i)] = t;
    }
}

// Object names matter here: Keeper finds its object by the name "GameDataObj".
void BuildFirstScene(host::Runtime& rt) {
    auto* keeper = rt.NewObject("GameDataObj")->AddComponent<game::GameDataObj>();
    FillAvatars(rt, *keeper);
    host::GameObject* effects = rt.NewObject("soundManager");
    effects->AddComponent<host::AudioSource>();
    effects->AddComponent<game::soundManager>()->buttondown = Tone("buttondown", 2000);
    host::GameObject* music = rt.NewObject("bgmManager");
    music->AddComponent<host::AudioSource>()->loop = true;
    music->AddComponent<game::bgmManager>()->bgmMain = Tone("bgmMain", 44100);
    content::menus::BuildCanvasPanel(rt);  // the menu bar over every screen, as in the game
}

}  // namespace

std::string AvatarName(int i) { return "avatar" + std::to_string(i); }

// Folder, log, clock and preferences are set up before the game systems are created, so that
// nothing in them starts on the machine's real data or time.
SkinWorld::SkinWorld() : clock_(1798020900.0), log_(std::make_shared<std::vector<std::string>>()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-skins-XXXXXX").string();
    // mkdtemp fills in the X's of the pattern in place and returns null on failure, in which case
    // dir_ is not set.
    if (::mkdtemp(pattern.data())) dir_ = pattern;
    host::platform::SetDataDirOverride(dir_);
    host::platform::SetLogEcho(false);
    host::platform::SetLogFile("");
    host::platform::SetClock(&clock_);
    host::platform::Prefs().Open(dir_ + "/prefs.txt");
    // The sink holds its own shared pointer to the log, so the lines stay valid for as long as the
    // sink is installed.
    host::SetLogSink([log = log_](std::string_view line, bool error) {
        log->push_back((error ? "ERROR: " : "") + std::string(line));
    });
    // These values are static and outlast a world. Without the reset a test would start with the
    // mute flags, time and frame counts of the one before, and the fixed seed keeps random choices
    // repeatable.
    game::GameDataObj::isMuteSound = 0;
    game::GameDataObj::isMuteMusic = 0;
    host::Time::time = 0;
    host::Time::fixedTime = 0;
    host::Time::frameCount = 0;
    host::Time::fixedStepCount = 0;
    host::Random::Seed(3);

    systems_ = std::make_unique<testsupport::GameSystems>();
    systems_->rt().RegisterScene("01", BuildFirstScene);
    content::skins::RegisterScenes(systems_->rt());
    systems_->rt().RegisterScene("unlock", [](host::Runtime& r) { r.NewObject("unlockscene")->AddComponent<game::unlockscene>(); });
}

SkinWorld::~SkinWorld() {
    // The systems go first, while the clock and the folder they may still use exist.
    systems_.reset();
    host::platform::Prefs().Open("");
    // The clock is a member of this object, so the platform must let go of it before it dies.
    host::platform::SetClock(nullptr);
    host::SetLogSink([](std::string_view, bool) {});
    // With an error code the removal reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

void SkinWorld::Frames(int n) {
    const double dt = 1.0 / 60;
    for (int i = 0; i < n; ++i) {
        // The clock moves before the frame runs, so the game sees the new time, and the
        // preferences then tick at that same time. Sixty frames make one second.
        clock_.Advance(dt);
        systems_->rt().Frame(dt);
        host::platform::Prefs().Tick(clock_.UtcNowSeconds());
    }
}

void SkinWorld::OpenSkinScreen(std::initializer_list<int> owned, int selected) {
    OpenSkinScreen(std::vector<int>(owned), selected);
}

void SkinWorld::OpenSkinScreen(const std::vector<int>& owned, int selected) {
    // The first scene is loaded to create the keeper, which is then filled in before "skin" opens,
    // so the screen starts from the chosen profile. Numbers in owned must be valid skin indices.
    systems_->rt().LoadSceneNow("01");
    Frames(1);
    game::GameDataObj* keeper = Keeper();
    keeper->characterUnlocked.fill(false);
    for (int i : owned) keeper->characterUnlocked[static_cast<std::size_t>(i)] = true;
    keeper->characterSelected = selected;
    systems_->rt().LoadSceneNow("skin");
    Frames(1);
    // Throws away the sounds of getting here, so a test hears only what it causes itself.
    TakeSounds();
}

void SkinWorld::Click(const char* button) {
    std::string why;
    // A failed touch is reported with its reason but does not stop the test. The frame after it
    // lets the game react to the click.
    EXPECT_TRUE(testsupport::Touch(systems_->input(), systems_->rt().Find(button), why)) << button << ": " << why;
    Frames(1);
}

// Looked up afresh on each call, because loading a scene can replace the object.
game::GameDataObj* SkinWorld::Keeper() { return host::FindComponent<game::GameDataObj>("GameDataObj"); }
game::skinCanvas* SkinWorld::Canvas() { return host::FindComponent<game::skinCanvas>("skin Canvas"); }
game::skincharactorholder* SkinWorld::Holder() { return systems_->rt().FindObjectOfType<game::skincharactorholder>(); }

host::ui::Text* SkinWorld::LabelText(const char* name) {
    host::GameObject* o = systems_->rt().Find(name);
    return o ? o->GetComponent<host::ui::Text>() : nullptr;
}

int SkinWorld::CountNamed(const std::string& name) {
    int n = 0;
    // Objects already marked destroyed are skipped even if the list still holds them.
    for (host::GameObject* o : systems_->rt().LiveObjects())
        if (o->name() == name && !o->destroyed()) ++n;
    return n;
}

void SkinWorld::RemoveSaveFile() {
    // The error code keeps a missing file from being a problem, so this can be called at any time.
    std::error_code ec;
    std::filesystem::remove(game::SaveSystem::SavePath(), ec);
}

bool SkinWorld::SaveFileExists() { return std::filesystem::exists(game::SaveSystem::SavePath()); }

int SkinWorld::SavedSelection() {
    auto record = game::SaveSystem::LoadGame();
    // With no record to load the result is -1, which is no skin's index.
    return record ? record->characterSelected : -1;
}

std::vector<std::string> SkinWorld::TakeSounds() {
    std::vector<std::string> names;
    // Taking the list empties it, so each call returns what was played since the last. Only
    // one-shot sounds are named; others, such as looping music, are dropped.
    for (auto& p : systems_->audio().TakePlayed())
        if (p.oneShot) names.push_back(p.clip);
    return names;
}

}  // namespace skintest
