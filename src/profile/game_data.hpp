// The player's profile as the save file stores it: coins, best score, owned and selected characters, the
// social-follow rewards already claimed, and characters waiting to be unlocked. Member order is the on-disk order.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace game {

constexpr int TOTALCHARACTERNO = 22;

struct GameData {
    std::int32_t coinNo = 0;
    std::int32_t bestScore = 0;
    std::array<bool, TOTALCHARACTERNO> characterUnlocked{};
    std::int32_t characterSelected = 0;
    bool isFbGet = false;
    bool isIgGet = false;
    bool isFbGet2 = false;
    bool isIgGet2 = false;
    bool isFbGet3 = false;
    bool isIgGet3 = false;
    std::int32_t PendingUnlockNo = 0;
    // Characters waiting to be unlocked; the first PendingUnlockNo entries count. Absent when there are none.
    std::optional<std::vector<std::int32_t>> PendingUnlock;

    bool operator==(const GameData&) const = default;
};

}  // namespace game
