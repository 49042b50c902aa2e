// groundScript: on every ground piece (side pieces too). At its start it scatters the level's decorations over
// the piece; every physics step it lets the piece rise to 5 above its spawn point (and spring back after a
// landing pushed it down), and it removes the piece once the avatar is more than 100 units past it.
#pragma once
#include "host/behaviour.hpp"
#include "host/math.hpp"
#include "host/object.hpp"

namespace game {

class groundScript : public host::Behaviour {
public:
    host::Ref<host::GameObject> GameController;
    host::Ref<host::GameObject> Player;
    host::Vec3 oriPos{0};

    void Start() override;
    void FixedUpdate() override;

    void AddGrass(float widthdelta);
    void AddSmallstone(float widthdelta);
    void AddGrassTall(float widthdelta);
    void AddEnv(const host::GameObject* envObj, float height, float widthdelta, float rotate);

private:
    // Moves the children of `copy` under this piece (keeping their world placement) and removes the emptied copy.
    void Adopt(host::GameObject* copy);
};

}  // namespace game
