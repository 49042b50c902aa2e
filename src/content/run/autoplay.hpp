// The autoplay bot (see autoplay.cpp): plays the run through the same taps as a player.
#pragma once
#include <cstdint>

#include "host/behaviour.hpp"
#include "host/object.hpp"

namespace game {
class control;
}

namespace content::run {

inline constexpr const char* kAutoplayObject = "autoplay";

class AutoplayBot : public host::Behaviour {
public:
    bool restartAfterGameOver = false;
    void Update() override;

private:
    bool WantsTap(game::control& run);
    bool ForkGoesRight(const host::GameObject& forkPiece) const;
    void Tap();

    host::Ref<game::control> run_;
    std::int64_t tapFrame_ = -1;
    std::int64_t tapStep_ = -1;
    double endedAt_ = -1;
};

}  // namespace content::run
