// skinCanvas: finds the keeper and the three labels at scene start, shows the selected skin's name and number
// and the count of owned skins, and recolours the name and number when the shown skin changes.
#include "skins/skin_canvas.hpp"

#include <string>

#include "host/api.hpp"
#include "profile/game_data_obj.hpp"

namespace game {

namespace {

// A missing label is logged here and stored as null. The code that writes to it checks first, so
// one absent label leaves the other two working.
host::ui::Text* LabelOf(host::GameObject* o, const char* name) {
    host::ui::Text* t = o ? o->GetComponent<host::ui::Text>() : nullptr;
    if (!t) host::LogErrorLine(std::string("skinCanvas: no text label \"") + name + "\"");
    return t;
}

}  // namespace

// The bounds are tested in rising order, so each line needs just its upper limit: 6 is blue, 7
// red, 12 purple and 15 green. Nothing is rejected, so a negative index comes out blue.
host::Color skinCanvas::NameColor(std::int32_t skinNo) {
    if (skinNo <= 6) return kNormalColor;
    if (skinNo <= 11) return kRareColor;
    if (skinNo <= 14) return kEpicColor;
    return kGreen;
}

void skinCanvas::Start() {
    GameDataObjScript = host::FindComponent<game::GameDataObj>("GameDataObj");
    skinNameText = host::Find("skinName");
    skinNoText = host::Find("skinNo");
    skinUnlockedText = host::Find("skinUnlocked");
    skinNameLabel = LabelOf(skinNameText.get(), "skinName");
    skinNoLabel = LabelOf(skinNoText.get(), "skinNo");
    skinUnlockedLabel = LabelOf(skinUnlockedText.get(), "skinUnlocked");
    GameDataObj* keeper = GameDataObjScript.get();
    if (!keeper) {
        host::LogErrorLine("skinCanvas: no profile keeper \"GameDataObj\"");
        return;
    }
    const std::int32_t total = keeper->totalcharacterno_nonconst;
    // Two limits apply: the keeper's own count, and the constant that the owned-flag loop below
    // also keeps to.
    if (keeper->characterSelected < 0 || keeper->characterSelected >= total ||
        keeper->characterSelected >= GameDataObj::TOTALCHARACTERNO) {
        host::LogErrorLine("skinCanvas: selected skin " + std::to_string(keeper->characterSelected) +
                           " is out of range; showing skin 0");
        currentSkinNo = 0;
    } else {
        currentSkinNo = keeper->characterSelected;
    }
    SkinNameChanger(currentSkinNo);
    SetNumberText(currentSkinNo);
    // This has to follow SkinNameChanger, which sets the same label's colour from the owned flag;
    // for the opening skin, green replaces that colour.
    if (host::ui::Text* no = skinNoLabel.get()) no->color = kGreen;

    int owned = 0;
    for (std::int32_t i = 0; i < total && i < GameDataObj::TOTALCHARACTERNO; ++i)
        if (keeper->characterUnlocked[static_cast<std::size_t>(i)]) ++owned;
    if (host::ui::Text* count = skinUnlockedLabel.get()) {
        if (owned == total) {
            count->color = kGreen;
            count->text = "All skins unlocked!";
        } else {
            // With 5 of 22 owned this reads "5/22 Unlocked", and the label keeps the colour it
            // already has.
            count->text = std::to_string(owned) + "/" + std::to_string(total) + " Unlocked";
        }
    }
}

void skinCanvas::SetNumberText(std::int32_t skinNo) {
    GameDataObj* keeper = GameDataObjScript.get();
    host::ui::Text* no = skinNoLabel.get();
    if (!keeper || !no) return;
    // Indices start at 0 and the label at 1, so skin 4 of 22 reads "5/22".
    no->text = std::to_string(skinNo + 1) + "/" + std::to_string(keeper->totalcharacterno_nonconst);
}

void skinCanvas::SkinNameChanger(std::int32_t skinNo) {
    GameDataObj* keeper = GameDataObjScript.get();
    if (!keeper) {
        host::LogErrorLine("skinCanvas: SkinNameChanger without a profile keeper");
        return;
    }
    // Checked before the index reaches characterUnlocked; a refused index leaves both labels as
    // they were.
    if (skinNo < 0 || skinNo >= GameDataObj::TOTALCHARACTERNO) {
        host::LogErrorLine("skinCanvas: no skin " + std::to_string(skinNo));
        return;
    }
    const auto i = static_cast<std::size_t>(skinNo);
    if (host::ui::Text* no = skinNoLabel.get()) no->color = keeper->characterUnlocked[i] ? kGreen : kGrey;
    if (host::ui::Text* name = skinNameLabel.get()) {
        // A name list too short for the index gives an empty label instead of a read past its end.
        name->text = i < keeper->skinname.size() ? keeper->skinname[i] : std::string();
        name->color = NameColor(skinNo);
    }
}

}  // namespace game
