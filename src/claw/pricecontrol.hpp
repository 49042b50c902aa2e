// pricecontrol: the prize room's coin count label, set to the profile's coinNo every frame.
#pragma once
#include "host/behaviour.hpp"
#include "host/object.hpp"
#include "host/ui/widgets.hpp"
#include "profile/game_data_obj.hpp"

namespace game {

class pricecontrol : public host::Behaviour {
public:
    host::Ref<host::GameObject> coinNo;  // the object holding the label; set in the scene
    host::Ref<host::GameObject> GameDataObj;
    host::Ref<game::GameDataObj> GameDataObjScript;
    host::Ref<host::ui::Text> coinNoText;  // the label, found on `coinNo` at scene start

    void Start() override;
    void Update() override;
};

}  // namespace game
