// control: the run controller on "GameController" in scene "01". It owns one run (start, score, level, coins of
// the run, the play screen's labels and reward offer, the camera background), places the track (GenerateGround,
// in track_generation.cpp), carries out the player's taps and ends and restarts the run. In scene "01" it is
// also where the profile keeper hands a watched advert's reward (GetReward).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/sound_manager.hpp"
#include "host/behaviour.hpp"
#include "host/math.hpp"
#include "host/object.hpp"
#include "host/routine.hpp"
#include "profile/reward_receiver.hpp"

namespace host {
struct Camera;
namespace ui {
struct Text;
struct Image;
}  // namespace ui
}  // namespace host

namespace game {

class GameDataObj;
class player;

class control : public host::Behaviour, public RewardReceiver {
public:
    host::Ref<host::GameObject> GameDataObj;
    host::Ref<host::GameObject> MainCamera;
    host::Ref<host::Camera> cameraScript;
    host::Ref<game::GameDataObj> GameDataObjScript;
    host::Ref<host::GameObject> player;
    host::Ref<game::player> playerScript;
    std::int32_t length = 0;
    std::int32_t width = 0;
    std::int32_t level = 0;
    bool isStart = false;
    bool isEnd = false;
    bool cameraColorChange = false;
    host::Ref<host::GameObject> Taptextmesh, Highscoretextmesh, Coingettextmesh;
    host::Ref<host::ui::Text> Taptext, Highscoretext, Coingettext;
    host::Ref<host::GameObject> canvas;
    host::Ref<host::GameObject> canvasPanel;
    host::Ref<host::GameObject> coin;  // templates from here to envoyFork and the move particles
    host::Ref<host::GameObject> deathParticle;
    host::Ref<host::GameObject> clawDeathParticle, fbDeathParticle, yellowDeathParticle, vornikDeathParticle,
        grayDeathParticle, glassDeathParticle, purpleDeathParticle, whiteDeathParticle, dirtDeathParticle,
        rainbowDeathParticle, appleDeathParticle;
    host::Ref<host::GameObject> envoyFork;
    host::Ref<host::GameObject> moveParticle, whitemoveParticle, purplemoveParticle, dirtmoveParticle;
    static constexpr int TOTALGROUND = 15;
    std::vector<host::Ref<host::GameObject>> GroundAll;
    std::vector<host::Ref<host::GameObject>> GroundSel;
    static constexpr int TOTALMISCELLANEOUS = 6;
    std::vector<host::Ref<host::GameObject>> MiscellaneousAll;
    std::vector<host::Ref<host::GameObject>> MiscellaneousSel;
    host::Ref<host::GameObject> prevGround, prev2Ground;
    host::Ref<game::soundManager> soundManager;
    std::int32_t Score = 0;
    std::int32_t chooselr = 0;
    std::array<host::Color, 7> rainbowColor{};
    std::int32_t rainbowColorStage = 0;
    host::Ref<host::ui::Image> reward1, reward2;
    std::int32_t rewardButtonColorStage = 0;
    std::vector<host::Color> rewardButtonColor;
    bool rewardShow = false;
    std::int32_t coinStep = 0;
    std::int32_t currentGameCoin = 0;
    host::Ref<host::GameObject> coinGetParticle;

    // The level colours of the camera background (level 0 keeps the scene's own background).
    static const std::array<host::Color, 5> kLevelColor;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void InitiateGameObj();
    // The play area's tap. At most one tap acts between two physics steps; a later one waits for the next.
    void Move();
    void GenerateGround();
    void LevelUp();
    void GameOver();
    void GetReward() override;
    void Restart();
    host::Routine IERestart();

private:
    void ActOnTap();
    void AvatarTap();
    void Play(host::AudioClip game::soundManager::*clip);
    void SetAnimatorBool(host::GameObject* o, const char* name, bool value);
    const std::string* SkinName() const;
    host::GameObject* PlaceGround(int index);

    std::int64_t tapPhase_ = -1;  // the gap between physics steps in which a tap last acted
    int pendingTaps_ = 0;         // taps waiting for a later gap
};

}  // namespace game
