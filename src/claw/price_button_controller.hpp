// priceButtonController: on the prize room's pay control "pay". At scene start it picks the control's mode by
// its tag ("paybutton": pay 10 coins, "reward": watch an advert for a free game); GetReward starts a free game.
#pragma once
#include "host/behaviour.hpp"
#include "host/object.hpp"
#include "profile/game_data_obj.hpp"
#include "profile/reward_receiver.hpp"

namespace game {

class priceButtonController : public host::Behaviour, public RewardReceiver {
public:
    host::Ref<host::GameObject> pricetag;
    host::Ref<host::GameObject> reward;
    host::Ref<game::GameDataObj> GameDataObjScript;
    // The claw's movement controls, the same object as the pay button's `movecontrol`; set in the scene.
    host::Ref<host::GameObject> movecontrol;

    void Start() override;
    void CallAds();
    void GetReward() override;
};

}  // namespace game
