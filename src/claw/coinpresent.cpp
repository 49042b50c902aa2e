// The coin prize: draws its coins, adds them to the profile (saved with the profile's next save), labels them.
#include "claw/coinpresent.hpp"

#include <string>

#include "host/api.hpp"

namespace game {

void coinpresent::Start() {
    GameDataObj = host::Find("GameDataObj");
    GameDataObjScript = GameDataObj ? GameDataObj->GetComponent<game::GameDataObj>() : nullptr;
    NameTextmash = host::Find("name");
    NameText = NameTextmash ? NameTextmash->GetComponent<host::ui::Text>() : nullptr;
    if (!GameDataObjScript) {
        host::LogLine("coinpresent: no profile keeper \"GameDataObj\"; no coins granted");
        return;
    }
    coinNo = host::Random::draw(5, 20);
    GameDataObjScript->coinNo = host::WrapAdd(GameDataObjScript->coinNo, coinNo);
    if (NameText) NameText->text = std::to_string(coinNo) + " coins!";
    else host::LogLine("coinpresent: no label \"name\"");
}

}  // namespace game
