// buttonCanvas: the persistent menu panel "CanvasPanel". It holds the two faces of the skin menu button and keeps
// itself the only menu panel: a copy that comes with a later load of the first scene removes itself.
#pragma once
#include "host/behaviour.hpp"
#include "host/object.hpp"
#include "host/ui/widgets.hpp"

namespace game {

class buttonCanvas : public host::Behaviour {
public:
    host::ui::PicturePtr normalButton;  // the skin button's face while no skin waits to be presented
    host::ui::PicturePtr whiteButton;   // its face while the colour cycle runs (tinted by the cycle)
    static inline host::Ref<host::GameObject> instance;

    void Awake() override;
};

}  // namespace game
