// Shared set-up for the menus tests: a scratch data folder (preferences, save file, account store), a test clock,
// captured log lines and opened web addresses, and a headless Runtime with silent recording audio and input.
// Scene "01" holds the game's persistent objects, the real start canvas (with PlayGameController) and menu panel;
// the menus' own scenes are registered as the game registers them, with a prize room ("price") that has a stand-in
// claw, a pay panel and "blockprice", and a capsule scene ("pricenormal") that has a "blockprice" too.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/menus/kit.hpp"
#include "content/menus/menus.hpp"
#include "content/persistent.hpp"
#include "host/anim/animator.hpp"
#include "host/anim/system.hpp"
#include "host/api.hpp"
#include "host/audio/audio_source.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/log.hpp"
#include "host/platform/paths.hpp"
#include "host/platform/prefs.hpp"
#include "host/platform/settings.hpp"
#include "host/platform/url.hpp"
#include "host/services/services.hpp"
#include "host/ui/input.hpp"
#include "menus/button.hpp"
#include "menus/start_canvas.hpp"
#include "profile/game_data_obj.hpp"
#include "profile/save_codec.hpp"
#include "services/play_game_controller.hpp"

namespace menustest {

namespace pf = host::platform;
namespace hs = host::services;
using host::GameObject;

// 2026-12-23T10:15:00Z, and the same moment in the profile keeper's time base (seconds since 2000).
inline constexpr double kNow = 1798020900.0;
inline constexpr std::int32_t kNowE = static_cast<std::int32_t>(kNow - 946684800.0);

// Stands in for the prize room's claw: the pay button marks its game paid.
struct FakeClaw : host::Behaviour {
    bool isPay = false;
};

inline std::shared_ptr<const host::anim::Controller> BlockPriceController() {
    host::anim::Controller c("blockprice");
    c.Trigger("isend");
    c.State({.name = "idle"});
    return c.Build();
}

inline void AddBlockPrice(host::Runtime& r) {
    r.NewObject("blockprice")->AddComponent<host::anim::Animator>(BlockPriceController());
}

// The prize room as far as the menus see it: the claw, the pay panel ("payPanel" holding the pay button "pay"),
// the claw's controls ("moveControls", hidden until paid) and "blockprice".
inline void BuildTestPrizeRoom(host::Runtime& r) {
    content::menus::BuildPlaceholderScene(r, "price");
    r.NewObject("claw")->AddComponent<FakeClaw>();
    GameObject* canvas = content::menus::NewCanvas(r, "PayCanvas", 0);
    GameObject* panel = content::menus::Widget(r, canvas, "payPanel", host::ui::Rect::Stretch());
    GameObject* controls = content::menus::Widget(r, canvas, "moveControls", host::ui::Rect::Stretch());
    controls->SetActive(false);
    content::menus::MenuButton pay = content::menus::AddMenuButton(
        r, panel, {.name = "pay", .tag = "paybutton", .rect = content::menus::At(270, 600, {200, 90})});
    pay.script->movecontrol = controls;
    AddBlockPrice(r);
}

struct MenusFixture : ::testing::Test {
    std::string dir;
    pf::TestClock clock{kNow};
    bool withServices = false;   // set before Boot(): the stand-in game services answer sign-ins
    bool withAnimators = false;  // set before Boot(): animators play (their triggers are used up)
    std::unique_ptr<host::Runtime> rt;
    std::unique_ptr<host::AudioSystem> audio;
    std::unique_ptr<host::ui::InputSystem> input;
    std::unique_ptr<hs::Services> services;
    std::unique_ptr<host::anim::AnimatorSystem> animators;
    static inline std::vector<std::string> lines, errors, opened;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-menus-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        pf::SetDataDirOverride(dir);
        pf::SetLogEcho(false);
        pf::SetLogFile("");
        pf::SetClock(&clock);
        pf::Prefs().Open(dir + "/prefs.txt");
        pf::Settings settings;
        settings.services.answerDelay = 0.1;
        pf::SetSettings(settings);
        lines.clear();
        errors.clear();
        opened.clear();
        host::SetLogSink([](std::string_view line, bool error) { (error ? errors : lines).emplace_back(line); });
        pf::SetUrlOpenerForTesting([](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        game::GameDataObj::isMuteSound = 0;
        game::GameDataObj::isMuteMusic = 0;
        game::GameDataObj::isSignedInQuery = nullptr;
        game::GameDataObj::savedGameClient = {};
        game::button::markClawPaid = [](GameObject& o) {
            auto* claw = o.GetComponent<FakeClaw>();
            if (claw) claw->isPay = true;
            return claw != nullptr;
        };
    }

    void TearDown() override {
        if (rt) {
            rt->Quit();
            rt->Shutdown();
        }
        animators.reset();
        services.reset();
        input.reset();
        audio.reset();
        rt.reset();
        game::button::markClawPaid = nullptr;
        game::GameDataObj::isSignedInQuery = nullptr;
        game::GameDataObj::savedGameClient = {};
        pf::SetUrlOpenerForTesting({});
        pf::Prefs().Open("");
        pf::SetClock(nullptr);
        pf::SetSettings(pf::Settings{});
        host::SetLogSink([](std::string_view, bool) {});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void StartRuntime() {
        host::Time::time = 0;
        host::Time::fixedTime = 0;
        rt = std::make_unique<host::Runtime>();
        audio = std::make_unique<host::AudioSystem>(*rt, false);
        input = std::make_unique<host::ui::InputSystem>(*rt);
        if (withServices) services = std::make_unique<hs::Services>(*rt);
        if (withAnimators) animators = std::make_unique<host::anim::AnimatorSystem>(*rt);
        rt->RegisterScene("01", [](host::Runtime& r) {
            content::BuildPersistentObjects(r);
            content::menus::BuildStartCanvas(r)->AddComponent<game::PlayGameController>();
            content::menus::BuildCanvasPanel(r);
        });
        content::menus::RegisterScenes(*rt);
        rt->RegisterScene("price", BuildTestPrizeRoom);
        rt->RegisterScene("pricenormal", [](host::Runtime& r) {
            content::menus::BuildPlaceholderScene(r, "pricenormal");
            AddBlockPrice(r);
        });
    }

    // Starts the game on scene "01" and runs until the profile is ready.
    void Boot() {
        if (!rt) StartRuntime();
        rt->LoadSceneNow("01");
        Frames(2);
        ASSERT_TRUE(Until([&] { return Keeper().isLoaded; }));
        audio->TakePlayed();
    }

    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(dt);
            rt->Frame(dt);
            pf::Prefs().Tick(clock.UtcNowSeconds());
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(std::ceil(s * 60 - 1e-6))); }
    template <class P>
    bool Until(P done, double maxSeconds = 5) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // The button found by tag (menu buttons) or, failing that, by name.
    GameObject* ButtonObject(const std::string& tagOrName) {
        GameObject* o = rt->FindWithTag(tagOrName);
        if (!o) o = rt->Find(tagOrName);
        EXPECT_NE(o, nullptr) << tagOrName;
        return o;
    }
    game::button& Button(const std::string& tagOrName) {
        return *ButtonObject(tagOrName)->GetComponent<game::button>();
    }
    void Press(const std::string& b) {
        input->Press(ButtonObject(b));
        Frames(1);
    }
    void Release(const std::string& b) {
        input->Release(ButtonObject(b));
        Frames(1);
    }
    // Press and release handled in one frame.
    void Click(const std::string& b) {
        GameObject* o = ButtonObject(b);
        input->Press(o);
        input->Release(o);
        Frames(1);
    }
    // Click, then wait until the move it started has landed (or 1 s).
    void Go(const std::string& b) {
        Click(b);
        Seconds(0.7);
    }

    static host::anim::Animator* AnimatorOf(GameObject* o) {
        return o ? o->GetComponent<host::anim::Animator>() : nullptr;
    }
    bool Pressed(const std::string& tag) {
        host::anim::Animator* a = AnimatorOf(ButtonObject(tag));
        return a && a->GetBool("isPressed");
    }
    host::anim::Animator& Curtain() { return *AnimatorOf(rt->Find("StartCanvas")); }
    const std::string& Scene() const { return rt->ActiveSceneName(); }

    // One-shot clips played since the last call.
    std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (auto& p : audio->TakePlayed())
            if (p.oneShot) names.push_back(p.clip);
        return names;
    }
    using Clips = std::vector<std::string>;

    template <class T>
    T* Find(const char* name) {
        GameObject* o = rt->Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    game::GameDataObj& Keeper() { return *Find<game::GameDataObj>("GameDataObj"); }
    host::AudioSource& Music() { return *Find<host::AudioSource>("bgmManager"); }
    int Count(const std::string& name) {
        int n = 0;
        for (GameObject* o : rt->LiveObjects()) n += o->name() == name && !o->destroyed();
        return n;
    }
    int Logged(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }

    // A profile on disk, so that the keeper loads it instead of making a first-run profile.
    void WriteSave(const game::GameData& d) {
        const auto bytes = game::save::EncodeGameData(d);
        std::ofstream(dir + "/data.bin", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    game::GameData SavedRecord() {
        std::ifstream f(dir + "/data.bin", std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        auto r = game::save::DecodeGameData(bytes);
        return r.data.value_or(game::GameData{});
    }
};

}  // namespace menustest
