// skincharactorholder: the holder of the skin screen's model. It shows the selected skin at scene start and
// steps one skin left or right on the arrows, selecting each owned skin it shows and saving every step.
#pragma once
#include <cstdint>

#include "host/behaviour.hpp"
#include "host/object.hpp"

namespace game {

class GameDataObj;
class skinCanvas;

class skincharactorholder : public host::Behaviour {
public:
    host::Ref<host::GameObject> GameDataObj;
    host::Ref<game::GameDataObj> GameDataObjScript;
    host::Ref<host::GameObject> questionMark;  // template
    host::Ref<host::GameObject> currentSkin;
    host::Ref<host::GameObject> skinCanvas;
    host::Ref<host::GameObject> skinparticle;  // template

    static constexpr float kModelHeight = 3;     // the model stands this far above the holder
    static constexpr float kParticleHeight = 4;  // the effect appears this far above the holder

    void Start() override;
    void ChangeSkinLeft();
    void ChangeSkinRight();

private:
    void Step(std::int32_t delta);
    // A copy of `source` under the holder, kModelHeight above it, kept as currentSkin and held still.
    void ShowModel(const host::GameObject* source);
};

}  // namespace game
