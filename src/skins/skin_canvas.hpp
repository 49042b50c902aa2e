// skinCanvas: the skin screen's three labels ("skinName", "skinNo", "skinUnlocked") and the index of the skin
// shown. Lives on the scene object "skin Canvas".
#pragma once
#include <cstdint>

#include "host/behaviour.hpp"
#include "host/math.hpp"
#include "host/object.hpp"
#include "host/ui/widgets.hpp"

namespace game {

class GameDataObj;

class skinCanvas : public host::Behaviour {
public:
    host::Ref<game::GameDataObj> GameDataObjScript;
    host::Ref<host::GameObject> skinNameText, skinNoText, skinUnlockedText;
    host::Ref<host::ui::Text> skinNameLabel, skinNoLabel, skinUnlockedLabel;
    std::int32_t currentSkinNo = 0;

    static constexpr host::Color kNormalColor{0.141f, 0.529f, 0.952f, 1};      // 0..6, blue
    static constexpr host::Color kRareColor = host::Color::Bytes(233, 91, 91);  // 7..11, red
    static constexpr host::Color kEpicColor = host::Color::Bytes(214, 57, 219);  // 12..14, purple
    static constexpr host::Color kGreen = host::Color::Bytes(34, 177, 76);       // 15..21; owned; all owned
    static constexpr host::Color kGrey = host::Color::Bytes(83, 83, 83);         // not owned

    void Start() override;
    // Number label colour from the owned flag of skinNo; name label text and colour from skinNo.
    void SkinNameChanger(std::int32_t skinNo);
    // Sets the number label to skinNo + 1 "/" the skin count.
    void SetNumberText(std::int32_t skinNo);

    // The name colour of a skin index by its grade.
    static host::Color NameColor(std::int32_t skinNo);
};

}  // namespace game
