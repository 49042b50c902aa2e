// sphere: the prize capsule of the capsule scenes ("pricenormal", "pricerare", "priceepic", "present",
// "unlock"). It chooses and grants its prize at scene start, spins until tapped open, then reveals the prize.
#pragma once
#include <string>

#include "audio/sound_manager.hpp"
#include "host/behaviour.hpp"
#include "host/object.hpp"
#include "host/routine.hpp"
#include "host/ui/widgets.hpp"
#include "profile/game_data_obj.hpp"

namespace game {

class sphere : public host::Behaviour {
public:
    host::Ref<host::GameObject> NameTextmash;
    host::Ref<host::ui::Text> NameText;
    bool needRatate = false;
    host::Ref<host::GameObject> presentParticle, celebrateParticle;
    host::Ref<host::GameObject> presentSkin;
    host::Ref<host::GameObject> coinPresent;
    host::Ref<host::GameObject> GameDataObj;
    host::Ref<game::GameDataObj> GameDataObjScript;
    host::Ref<game::soundManager> soundManager;
    host::Ref<host::GameObject> Present;
    bool isOpened = false;
    std::string name;

    // The skin index the capsule holds (-1: the coin prize or none). Chosen at scene start.
    int prizeSkin = -1;

    void Start() override;
    void Update() override;
    void Open();

    host::Routine IEShowPresent();
    host::Routine IEShowCoin();

private:
    bool isCoinPrize() const { return prizeSkin < 0 && presentSkin == coinPresent && coinPresent; }
    // Reveal steps 2 to 7, shared by both reveals; the prize copy, if one was made.
    host::GameObject* Reveal(bool animate);
};

}  // namespace game
