// PlayService: the minimal sign-in class. At scene start it starts the game services with a default
// configuration and signs the local player in through the platform's generic social sign-in, logging the
// outcome. No scene of the game carries it; PlayGameController does the game's sign-in.
#pragma once
#include "host/behaviour.hpp"

namespace game {

class PlayService : public host::Behaviour {
public:
    void Start() override;
};

}  // namespace game
