// What the keeper calls when a watched advert grants a reward: the run controller on "GameController" and the
// prize room's pay control on "pay" implement it next to host::Behaviour, and the keeper finds it on the object.
#pragma once

namespace game {

struct RewardReceiver {
    virtual ~RewardReceiver() = default;
    virtual void GetReward() = 0;
};

}  // namespace game
