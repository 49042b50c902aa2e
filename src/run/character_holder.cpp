// Creates the avatar from the selected skin once the profile is loaded.
#include "run/character_holder.hpp"

#include "host/api.hpp"
#include "profile/game_data_obj.hpp"

namespace game {

void characterHolder::Awake() {
    GameDataObj = host::Find("GameDataObj");
    GameDataObjScript = GameDataObj ? GameDataObj->GetComponent<game::GameDataObj>() : nullptr;
}

void characterHolder::Start() {
    selected = false;
    cameraHolder = host::Find("cameraholder");
}

void characterHolder::Update() {
    game::GameDataObj* keeper = GameDataObjScript.get();
    if (!keeper || !keeper->isLoaded) {
        // Clearing the flag while the profile is not ready is what makes the avatar get built
        // again the next time it becomes ready.
        selected = false;
        return;
    }
    if (selected) return;
    // Set before the skin is checked, so an unusable index logs its error once and not on every
    // frame.
    selected = true;
    if (host::GameObject* old = host::Find("Player")) host::Destroy(old);
    const int index = keeper->characterSelected;
    // The decoder does not bound characterSelected, so the range is tested before the index is
    // cast and used.
    if (index < 0 || index >= game::GameDataObj::TOTALCHARACTERNO || !keeper->skin[static_cast<std::size_t>(index)]) {
        host::LogErrorLine("characterHolder: no avatar template for skin " + std::to_string(index));
        return;
    }
    host::GameObject* avatar = host::Instantiate(keeper->skin[static_cast<std::size_t>(index)].get(), &transform());
    if (avatar) avatar->transform().SetPosition(transform().position());
    const std::size_t i = static_cast<std::size_t>(index);
    // The snow hangs under the camera holder, so it travels with the view and not with the avatar.
    if (i < keeper->skinname.size() && keeper->skinname[i] == "The White Bird" && Snow && cameraHolder)
        host::Instantiate(Snow.get(), &cameraHolder->transform());
}

}  // namespace game
