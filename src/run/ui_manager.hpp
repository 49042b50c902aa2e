// UImanager: keeps the play screen's two HUD labels current: the profile's coin count ("coinNo") and the run's
// score ("Score", empty until the run starts).
#pragma once
#include "host/behaviour.hpp"
#include "host/object.hpp"

namespace host::ui {
struct Text;
}

namespace game {

class GameDataObj;
class control;

class UImanager : public host::Behaviour {
public:
    host::Ref<host::GameObject> GameDataObj;
    host::Ref<game::GameDataObj> GameDataObjScript;
    host::Ref<host::GameObject> CoinTextmash;
    host::Ref<host::GameObject> ScoreTextmash;
    host::Ref<host::ui::Text> Cointext;
    host::Ref<host::ui::Text> ScoreText;
    host::Ref<host::GameObject> GameController;
    host::Ref<game::control> GameControllerScript;

    void Start() override;
    void Update() override;
};

}  // namespace game
