// skincharactorholder: shows the model (or the question mark) of the shown skin on the holder, plays the
// effect for an owned skin, selects it, and saves the profile after every arrow press.
#include "skins/skin_charactor_holder.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "host/api.hpp"
#include "host/physics/rigidbody.hpp"
#include "profile/game_data_obj.hpp"
#include "skins/skin_canvas.hpp"

namespace game {

namespace {

// The avatars are the run's, with a physics body: on the holder they stand still.
void HoldStill(host::GameObject* model) {
    std::vector<host::Rigidbody*> bodies;
    model->GetComponentsInChildren<host::Rigidbody>(bodies, true);
    for (host::Rigidbody* rb : bodies) {
        // The settings go to each body found, so neither gravity nor a collision can move the copy
        // off the holder.
        rb->isKinematic = true;
        rb->useGravity = false;
        rb->SetConstraints(host::kFreezeAll);  // a kinematic body has no velocity to clear
    }
}

}  // namespace

void skincharactorholder::Start() {
    GameDataObj = host::Find("GameDataObj");
    GameDataObjScript = GameDataObj ? GameDataObj->GetComponent<game::GameDataObj>() : nullptr;
    skinCanvas = host::Find("skin Canvas");
    game::GameDataObj* keeper = GameDataObjScript.get();
    if (!keeper) {
        host::LogErrorLine("skincharactorholder: no profile keeper \"GameDataObj\"");
        return;
    }
    // A missing canvas does not stop the opening model from being shown, but Step will then refuse
    // to move.
    if (!skinCanvas) host::LogErrorLine("skincharactorholder: no \"skin Canvas\"");
    // The saved selection is shown without a look at its owned flag and without the effect, which
    // belongs to Step.
    const std::int32_t selected = keeper->characterSelected;
    if (selected < 0 || selected >= game::GameDataObj::TOTALCHARACTERNO) {
        host::LogErrorLine("skincharactorholder: selected skin " + std::to_string(selected) + " is out of range");
        return;
    }
    const host::GameObject* model = keeper->skin[static_cast<std::size_t>(selected)].get();
    if (!model) {
        host::LogErrorLine("skincharactorholder: no model for skin " + std::to_string(selected));
        return;
    }
    ShowModel(model);
}

void skincharactorholder::ChangeSkinLeft() { Step(-1); }
void skincharactorholder::ChangeSkinRight() { Step(+1); }

// The previous copy is not destroyed here, so a caller that replaces a model must remove the old
// one first, as Step does. If no copy is made, currentSkin stays as it was.
void skincharactorholder::ShowModel(const host::GameObject* source) {
    host::GameObject* copy = host::Instantiate(source, &transform());
    if (!copy) return;
    copy->transform().SetPosition(transform().position() + host::Vec3(0, kModelHeight, 0));
    HoldStill(copy);
    currentSkin = copy;
}

// Two indices move here: the canvas's currentSkinNo follows each possible step, while the keeper's
// characterSelected follows only onto owned skins. Stepping from owned 3 to unowned 4 shows 4 and
// keeps 3 selected; a further step to owned 5 selects 5.
void skincharactorholder::Step(std::int32_t delta) {
    game::GameDataObj* keeper = GameDataObjScript.get();
    if (!keeper) {
        host::LogErrorLine("skincharactorholder: no profile keeper; the step is ignored");
        return;
    }
    host::GameObject* canvasObject = skinCanvas.get();
    game::skinCanvas* canvas = canvasObject ? canvasObject->GetComponent<game::skinCanvas>() : nullptr;
    if (!canvas) {
        host::LogErrorLine("skincharactorholder: no skinCanvas on \"skin Canvas\"; the step is ignored");
        keeper->SaveData();
        return;
    }
    // The last index that both the count and the fixed size allow: a count of 22 with a size of at
    // least 22 gives 21.
    const std::int32_t last = std::min<std::int32_t>(keeper->totalcharacterno_nonconst,
                                                     game::GameDataObj::TOTALCHARACTERNO) - 1;
    // There is no wrap-around: left needs a shown index of 1 or more, right needs one below last,
    // so an index that was in range stays in range.
    const bool possible = delta < 0 ? canvas->currentSkinNo >= 1 : canvas->currentSkinNo < last;
    if (possible) {
        const std::int32_t n = canvas->currentSkinNo + delta;
        canvas->currentSkinNo = n;
        canvas->SetNumberText(n);
        if (host::GameObject* old = currentSkin.get()) host::Destroy(old);
        // Cleared at once, so a step that finds no template leaves the holder empty and not
        // referring to the old model.
        currentSkin = nullptr;
        const auto i = static_cast<std::size_t>(n);
        const host::Vec3 base = transform().position();
        if (keeper->characterUnlocked[i]) {
            // The effect is placed by world position and rotation, not as a child of the holder as
            // the model is.
            if (const host::GameObject* fx = skinparticle.get())
                host::Instantiate(fx, base + host::Vec3(0, kParticleHeight, 0), transform().rotation());
            if (const host::GameObject* model = keeper->skin[i].get())
                ShowModel(model);
            else
                host::LogErrorLine("skincharactorholder: no model for skin " + std::to_string(n));
            canvas->SkinNameChanger(n);
            keeper->characterSelected = n;
        } else {
            if (const host::GameObject* mark = questionMark.get())
                ShowModel(mark);
            else
                host::LogErrorLine("skincharactorholder: no question mark template");
            canvas->SkinNameChanger(n);
        }
    }
    keeper->SaveData();
}

}  // namespace game
