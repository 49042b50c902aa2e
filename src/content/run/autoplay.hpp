// The autoplay bot (see autoplay.cpp): plays the run through the same taps as a player.
#pragma once
#include <cstdint>
#include <random>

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
    // Scatters each tap uniformly by up to +-`ms` around the moment the bot aims at (0: every tap on its mark),
    // as a person's taps scatter. The scatter has its own generator, so the track stays the seed's.
    void SetJitter(double ms, std::uint64_t seed);

private:
    // The next mark ahead and how far the avatar still has to go to reach it (negative once past it).
    struct Mark {
        const host::GameObject* what = nullptr;
        float distance = 0;
    };
    bool WantsTap(game::control& run);
    bool WantsScatteredTap(game::control& run);
    Mark NextMark(const game::control& run) const;
    bool ForkGoesRight(const host::GameObject& forkPiece) const;
    void Tap();

    double jitterSeconds_ = 0;
    std::mt19937 jitterRng_{1};
    const host::GameObject* aimedAt_ = nullptr;  // the mark whose tap is due (a key only, never read)
    const host::GameObject* tappedAt_ = nullptr; // the mark tapped last
    double aimOffset_ = 0;                       // seconds after the mark (negative: before it)

    host::Ref<game::control> run_;
    std::int64_t tapFrame_ = -1;
    std::int64_t tapStep_ = -1;
    double endedAt_ = -1;
};

}  // namespace content::run
