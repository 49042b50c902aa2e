// The snapshot of the live profile taken before every save.
#include "profile/game_data_snapshot.hpp"

#include <algorithm>

#include "profile/game_data_obj.hpp"

namespace game {

GameData MakeGameData(const GameDataObj& source) {
    GameData d;
    d.coinNo = source.coinNo;
    d.bestScore = source.bestScore;
    d.characterUnlocked = source.characterUnlocked;
    d.characterSelected = source.characterSelected;
    d.isFbGet = source.isFbGet;
    d.isIgGet = source.isIgGet;
    d.isFbGet2 = source.isFbGet2;
    d.isIgGet2 = source.isIgGet2;
    d.isFbGet3 = source.isFbGet3;
    d.isIgGet3 = source.isIgGet3;
    d.PendingUnlockNo = std::max(source.PendingUnlockNo, 0);  // "none pending" has one form in the record
    if (source.PendingUnlockNo > 0) {
        // A count beyond the live list would write entries nobody won; the record keeps only what is there.
        const auto n = std::min(static_cast<std::size_t>(source.PendingUnlockNo), source.PendingUnlock.size());
        d.PendingUnlock.emplace(source.PendingUnlock.begin(), source.PendingUnlock.begin() + static_cast<std::ptrdiff_t>(n));
        d.PendingUnlockNo = static_cast<std::int32_t>(n);
        if (n == 0) d.PendingUnlock.reset();
    }
    return d;
}

}  // namespace game
