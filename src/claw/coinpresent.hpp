// coinpresent: the coin prize of the free present. When its copy starts it grants 5 to 19 coins and writes
// "<n> coins!" on the label "name".
#pragma once
#include <cstdint>

#include "host/behaviour.hpp"
#include "host/object.hpp"
#include "host/ui/widgets.hpp"
#include "profile/game_data_obj.hpp"

namespace game {

class coinpresent : public host::Behaviour {
public:
    host::Ref<host::GameObject> GameDataObj;
    host::Ref<game::GameDataObj> GameDataObjScript;
    host::Ref<host::GameObject> NameTextmash;
    host::Ref<host::ui::Text> NameText;
    std::int32_t coinNo = 0;

    void Start() override;
};

}  // namespace game
