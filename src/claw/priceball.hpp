// priceball: a prize ball of the claw machine. It draws its rarity (normal, rare, epic) once a game is paid
// for in the prize room, or at its start anywhere else, and shows it by its material and its tag.
#pragma once
#include "claw/claw.hpp"
#include "host/behaviour.hpp"
#include "host/object.hpp"
#include "host/scene3d.hpp"

namespace game {

class priceball : public host::Behaviour {
public:
    host::MaterialDesc normal, rare, epic;
    host::Ref<game::claw> clawScript;
    bool isSet = false;

    enum Rarity { kNormal = 0, kRare = 1, kEpic = 2 };
    // The rarity of a roll a in 0..999: in the prize room 990.. is epic and 960.. rare; elsewhere 996.. and 960...
    static Rarity RarityOf(int a, bool inPrizeRoom);
    static const char* TagOf(Rarity r);

    void Start() override;
    void Update() override;

private:
    void Draw(bool inPrizeRoom);
};

}  // namespace game
