// The coin count label of the prize room.
#include "claw/pricecontrol.hpp"

#include <string>

#include "host/api.hpp"

namespace game {

// Shows the coin total: Start looks up label and keeper once, and Update rewrites the text each
// frame, so nobody has to report a change. With either missing, the text stays as it was.
void pricecontrol::Start() {
    coinNoText = coinNo ? coinNo->GetComponentInChildren<host::ui::Text>(true) : nullptr;
    GameDataObj = host::Find("GameDataObj");
    GameDataObjScript = GameDataObj ? GameDataObj->GetComponent<game::GameDataObj>() : nullptr;
    if (!coinNoText || !GameDataObjScript) host::LogLine("pricecontrol: no coin label or no profile keeper");
}

void pricecontrol::Update() {
    if (coinNoText && GameDataObjScript) coinNoText->text = std::to_string(GameDataObjScript->coinNo);
}

}  // namespace game
