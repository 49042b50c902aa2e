// pricedoor: the claw machine's prize chute. A prize ball that touches it leads, after the start canvas's
// curtain, to the capsule scene of the ball's rarity.
#pragma once
#include <string>
#include <string_view>

#include "host/behaviour.hpp"
#include "host/object.hpp"
#include "host/routine.hpp"

namespace game {

class pricedoor : public host::Behaviour {
public:
    host::Ref<host::GameObject> StartCanvas;

    // The capsule scene of a prize ball's tag, or "" for any other tag.
    static std::string SceneFor(std::string_view tag);

    void Start() override;
    void OnCollisionEnter(const host::Collision& collision) override;
    host::Routine IELoadScene(std::string name);
};

}  // namespace game
