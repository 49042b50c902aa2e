// settingCanvas: the settings screen (scene "setting"). Its operations are bound to the screen's buttons: sound and
// music on/off (kept in the preference store), the one-off follow rewards, the maker's pages and the credited
// ones, the credits panel, and sign-in/sign-out with a status text that follows the sign-in state every frame.
#pragma once
#include <cstdint>

#include "audio/bgm_manager.hpp"
#include "audio/sound_manager.hpp"
#include "host/behaviour.hpp"
#include "host/math.hpp"
#include "host/object.hpp"
#include "host/routine.hpp"
#include "host/ui/widgets.hpp"
#include "profile/game_data_obj.hpp"
#include "services/play_game_controller.hpp"

namespace game {

class settingCanvas : public host::Behaviour {
public:
    host::Ref<host::GameObject> GameDataObjObj;
    host::Ref<game::GameDataObj> GameDataObjScript;
    host::Ref<host::ui::Text> fbcoinno, igcoinno;
    host::Ref<host::GameObject> coinGetParticle;  // a template
    host::Ref<host::GameObject> creditsCanvas;
    host::Ref<game::soundManager> soundManager;
    host::Ref<host::ui::Image> sound, music;
    host::ui::PicturePtr soundMute, soundUnmute, musicMute, musicUnmute;
    host::Ref<game::bgmManager> bgmManager;
    host::Ref<host::GameObject> signinImage1, signinImage2;
    host::Ref<host::ui::Image> signinImage1Image, signinImage2Image;
    host::Ref<host::ui::Text> signinText;
    host::Ref<game::PlayGameController> PlayController;
    host::Color green, red;

    static constexpr const char* kFollowOffer = "+20 coins";
    static constexpr std::int32_t kFollowCoins = game::GameDataObj::kFollowRewardCoins;

    void Start() override;
    void Update() override;

    void MuteSound();
    void MuteMusic();
    void fbGet();
    void igGet();
    void website();
    void privacy();
    void soundFx();
    void musicFx();
    void credits();
    void SignIn();

    // Hands a follow reward (0 Facebook, 1 Instagram) to the keeper, which pays it 1.3 s later.
    void GetCoin(int x);
    // The payment as the screen shows it: the coin effect, the coin sound and the emptied offer.
    void ShowCoinReward(int x);

private:
    void ShowSignIn(bool signedIn);
    void AddPendingUnlock(const char* skin);
};

}  // namespace game
