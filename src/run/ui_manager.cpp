// The HUD labels: coin count and score.
#include "run/ui_manager.hpp"

#include <string>

#include "host/api.hpp"
#include "host/ui/widgets.hpp"
#include "profile/game_data_obj.hpp"
#include "run/control.hpp"

namespace game {

// Finds the scene objects and their components once, so Update does no lookups. A name or tag that
// finds nothing leaves its reference null, and Update skips what depends on it.
void UImanager::Start() {
    GameDataObj = host::Find("GameDataObj");
    GameDataObjScript = GameDataObj ? GameDataObj->GetComponent<game::GameDataObj>() : nullptr;
    CoinTextmash = host::Find("coinNo");
    ScoreTextmash = host::Find("Score");
    Cointext = CoinTextmash ? CoinTextmash->GetComponent<host::ui::Text>() : nullptr;
    ScoreText = ScoreTextmash ? ScoreTextmash->GetComponent<host::ui::Text>() : nullptr;
    GameController = host::FindWithTag("GameController");
    GameControllerScript = GameController ? GameController->GetComponent<game::control>() : nullptr;
}

void UImanager::Update() {
    // With no controller the label is emptied, just as before the run starts.
    if (host::ui::Text* score = ScoreText.get()) {
        const game::control* run = GameControllerScript.get();
        score->text = run && run->isStart ? std::to_string(run->Score) : std::string();
    }
    // Unlike the score, the coin label keeps its last text when there is no profile keeper.
    if (host::ui::Text* coins = Cointext.get())
        if (const game::GameDataObj* keeper = GameDataObjScript.get()) coins->text = std::to_string(keeper->coinNo);
}

}  // namespace game
