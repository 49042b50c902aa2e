// A headless prize room for the claw tests: input, physics, animators, particles and recording audio on a fresh
// runtime, a scratch data folder with a test clock, the first scene's persistent objects and a start canvas
// (curtain animator, advert wrapper) and the real menu bar over every scene. Each scene name runs `build`, so a
// test sets up exactly what it needs. Touch() presses a button as a player does, through the hit test.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_systems.hpp"
#include "touch.hpp"

#include "content/menus/menus.hpp"

#include "content/persistent.hpp"
#include "host/anim/animator.hpp"
#include "host/anim/controller.hpp"
#include "host/anim/system.hpp"
#include "host/api.hpp"
#include "host/audio/audio_source.hpp"
#include "host/particles.hpp"
#include "host/physics/physics_system.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/log.hpp"
#include "host/platform/paths.hpp"
#include "host/platform/prefs.hpp"
#include "host/ui/input.hpp"
#include "profile/game_data_obj.hpp"
#include "services/ads_manager.hpp"

namespace clawtest {

inline const std::vector<std::string> kSceneNames = {"01",        "price",    "pricenormal", "pricerare",
                                                     "priceepic", "present",  "unlock",      "elsewhere"};

struct Room : ::testing::Test {
    std::string dir;
    host::platform::TestClock clock{1798020900.0};
    std::unique_ptr<testsupport::GameSystems> systems;
    host::Runtime* rt = nullptr;
    host::ui::InputSystem* input = nullptr;
    host::AudioSystem* audio = nullptr;
    std::function<void(host::Runtime&)> build = [](host::Runtime&) {};
    std::vector<std::string> lines;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-claw-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        host::platform::SetDataDirOverride(dir);
        host::platform::SetLogEcho(false);
        host::platform::SetLogFile("");
        host::platform::SetClock(&clock);
        host::platform::Prefs().Open(dir + "/prefs.txt");
        host::SetLogSink([this](std::string_view line, bool) { lines.emplace_back(line); });
        game::GameDataObj::isMuteSound = 0;
        game::GameDataObj::isMuteMusic = 0;
        host::Time::time = 0;
        host::Random::Seed(7);
        systems = std::make_unique<testsupport::GameSystems>();
        rt = &systems->rt();
        input = &systems->input();
        audio = &systems->audio();
        for (const std::string& name : kSceneNames)
            rt->RegisterScene(name, [this](host::Runtime& r) {
                Persistent(r);
                build(r);
            });
    }

    void TearDown() override {
        systems.reset();
        rt = nullptr;
        input = nullptr;
        audio = nullptr;
        host::platform::Prefs().Open("");
        host::platform::SetClock(nullptr);
        host::SetLogSink([](std::string_view, bool) {});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static void Persistent(host::Runtime& r) {
        content::BuildPersistentObjects(r);
        if (!r.Find("CanvasPanel")) content::menus::BuildCanvasPanel(r);
        if (r.Find("StartCanvas")) return;
        host::GameObject* canvas = r.NewObject("StartCanvas");
        canvas->SetTag("startCanvas");
        r.DontDestroyOnLoad(canvas);
        host::anim::Controller c("startCanvas");
        c.Trigger("endscenesimple2");
        c.Bool("startscene");
        c.State({.name = "idle"});
        canvas->AddComponent<host::anim::Animator>(c.Build());
        canvas->AddComponent<game::AdsManager>();
    }

    // Loads a scene now and runs its first frame (scene starts done).
    void Load(const std::string& name) {
        rt->LoadSceneNow(name);
        Frames(1);
    }
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(dt);
            rt->Frame(dt);
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // A finger on the named button's centre (down and up, or one of them), then the frame that handles it.
    void Touch(const std::string& name, testsupport::Finger finger = testsupport::Finger::Tap) {
        std::string why;
        ASSERT_TRUE(testsupport::Touch(*input, rt->Find(name), why, finger)) << name << ": " << why;
        Frames(1);
    }

    template <class T>
    T* Find(const char* name) {
        host::GameObject* o = rt->Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    game::GameDataObj& Keeper() { return *Find<game::GameDataObj>("GameDataObj"); }
    game::AdsManager& Ads() { return *Find<game::AdsManager>("StartCanvas"); }
    host::anim::Animator& Curtain() { return *Find<host::anim::Animator>("StartCanvas"); }
    std::vector<std::string> TakeSounds() {
        std::vector<std::string> names;
        for (auto& p : audio->TakePlayed())
            if (p.oneShot) names.push_back(p.clip);
        return names;
    }
    int Logged(const std::string& line) const {
        int n = 0;
        for (const std::string& l : lines) n += l == line;
        return n;
    }
};

}  // namespace clawtest
