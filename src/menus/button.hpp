// button: the class on every menu button of the game. It knows its role by its tag (the present button also by
// its name "present"): a press shows the pressed look ("isPressed" on its animator) and plays a sound; a release
// plays a second sound and then moves between scenes with a curtain transition, shows the leaderboard, pays for
// a claw game, or only clears the look. The four menu buttons live on the persistent menu panel, so their looks,
// the present countdown and their routines survive scene loads.
//
// button.cpp: scene start, press, the release's in-place roles, the skin button's colour cycle.
// button_navigation.cpp: the scene moves and transition routines. button_present.cpp: the present countdown.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "audio/bgm_manager.hpp"
#include "audio/sound_manager.hpp"
#include "host/behaviour.hpp"
#include "host/math.hpp"
#include "host/object.hpp"
#include "host/routine.hpp"
#include "host/ui/widgets.hpp"
#include "menus/button_canvas.hpp"
#include "profile/game_data_obj.hpp"

namespace game {

class button : public host::Behaviour {
public:
    host::Ref<host::GameObject> startcanvas;
    host::Ref<host::GameObject> movecontrol;  // pay button only: the claw's steering controls, set in the scene
    host::Ref<host::ui::Image> presentImage, presentImageDown;
    host::Ref<host::ui::Text> timeText;
    bool presentReady = false;
    host::Ref<host::GameObject> GameDataObj;
    host::Ref<game::GameDataObj> GameDataObjScript;
    host::Ref<game::soundManager> soundManager;
    host::Ref<game::bgmManager> bgmManager;
    host::Ref<host::ui::Image> SkinImage1, SkinImage2;
    host::Ref<game::buttonCanvas> buttonCanvasScript;
    std::int32_t skinButtonColorStage = 0;
    std::array<host::Color, 3> skinButtonColor{};
    bool deduct = true;

    // Marks the claw game on the scene object "claw" as paid (its `claw` sets `isPay`); false when that object
    // carries no claw. The prize room's content installs it, so the menus need not know the claw's class.
    static inline std::function<bool(host::GameObject& claw)> markClawPaid;

    // The present clock's full count and its two looks.
    static constexpr std::int32_t kPresentSeconds = 1799;
    static constexpr host::Color kDimmed{0.6f, 0.6f, 0.6f, 1};
    static constexpr host::Color kLit{1, 1, 1, 1};

    void Start() override;
    void Update() override;

    void TouchDown();
    void TouchUp();
    void TouchUpAndEx();

    host::Routine IELoadScene(std::string name, float time);
    host::Routine IEEndStartSceneFromMain();
    host::Routine IEEndStartSceneFromPage();
    host::Routine IEEndStartSceneToMain();

    host::Routine deductSec();
    host::Routine resumeCountDown();
    static std::string SecToClock(std::int32_t secTotal);

private:
    bool IsPresentButton() const;
    void SetPressed(bool pressed);
    static void SetPressedOnTag(std::string_view tag, bool pressed);
    void Play(host::AudioClip game::soundManager::*clip);
    void ShowLeaderboard();
    void Pay();
    void Navigate();
    void StartMove(std::string target, host::Routine (button::*transition)());
    host::Routine Transition(const char* trigger);
    void UpdateSkinColour();
    void PresentStart();
    void PresentUpdate();
    void SetPresentLook(const host::Color& color);
};

}  // namespace game
