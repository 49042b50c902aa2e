// The profile keeper: creation, load (local file or first-run profile), saves, the present clock's catch-up
// and its once-a-second store, pending unlocks and advert reward routing.
#include "profile/game_data_obj.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "host/api.hpp"
#include "host/math.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/prefs.hpp"
#include "profile/reward_receiver.hpp"
#include "profile/save_system.hpp"
#include "profile/skin_table.hpp"

namespace game {

namespace pf = host::platform;

void GameDataObj::Awake() {
    skinname.assign(TOTALCHARACTERNO, std::string());
    isLoaded = false;
    host::Runtime* rt = gameObject()->runtime();
    rt->DontDestroyOnLoad(gameObject());
    if (instance) {
        // A scene that holds a keeper was loaded again: the first keeper stays the only one, untouched.
        rt->Destroy(gameObject());
        return;
    }
    instance = gameObject();
    epochStart = kEpoch2000;
    saveBool = true;
    characterUnlocked.fill(false);
    totalcharacterno_nonconst = TOTALCHARACTERNO;
    characterUnlocked[0] = true;
    characterSelected = 0;
    PendingUnlockNo = 0;
    isMuteSound = pf::Prefs().GetInt("isMuteSound");
    isMuteMusic = pf::Prefs().GetInt("isMuteMusic");
}

void GameDataObj::Start() {
    Initialize();
    for (int i = 0; i < TOTALCHARACTERNO; ++i) skinname[static_cast<std::size_t>(i)] = std::string(kSkinNames[static_cast<std::size_t>(i)]);
}

void GameDataObj::Update() {
    if (saveBool) {
        saveBool = false;
        StartRoutine(StorePresentClock());
    }
}

host::Routine GameDataObj::StorePresentClock() {
    timestamp = SecondsSinceEpochStart();
    pf::Prefs().SetInt("presentSec", presentSec);
    pf::Prefs().SetInt("timestamp", timestamp);
    co_await host::Wait{1};
    saveBool = true;
}

// Going to the background or quitting saves whatever changed since the last save. A keeper that has not
// loaded yet holds no profile worth writing.
void GameDataObj::OnApplicationPause(bool paused) {
    if (paused && started()) SaveData();
}

void GameDataObj::OnApplicationQuit() {
    if (started()) SaveData();
}

void GameDataObj::Initialize() {
    LoadData();
    CatchUpPresentClock();
}

void GameDataObj::LoadData() {
    if (IsSignedIn())
        OpenSave(false);
    else
        LoadGameData();
}

void GameDataObj::LoadGameData() {
    SaveSystem::LoadOutcome loaded = SaveSystem::LoadGameChecked();
    // A file that could not be read stays as it is until a later load reads it.
    localSaveAllowed_ = loaded.status != SaveSystem::LoadStatus::Locked;
    presentSec = pf::Prefs().GetInt("presentSec");
    timestamp = pf::Prefs().GetInt("timestamp");
    std::optional<GameData> r = std::move(loaded.data);
    if (!r) {
        presentSec = kPresentSeconds;
        timestamp = SecondsSinceEpochStart();
        coinNo = 10;
        if (localSaveAllowed_) {
            SaveSystem::SaveGame(*this);
            r = SaveSystem::LoadGame();
        }
        if (!r) return;
    }
    CopyFromRecord(*r);
}

void GameDataObj::CopyFromRecord(const GameData& r) {
    auto isSkin = [](std::int32_t v) { return v >= 0 && v < TOTALCHARACTERNO; };
    coinNo = r.coinNo;
    bestScore = r.bestScore;
    isFbGet = r.isFbGet;
    isIgGet = r.isIgGet;
    isFbGet2 = r.isFbGet2;
    isIgGet2 = r.isIgGet2;
    isFbGet3 = r.isFbGet3;
    isIgGet3 = r.isIgGet3;
    characterUnlocked = r.characterUnlocked;
    characterSelected = r.characterSelected;
    // The record format does not bound the selected skin; one that names no skin plays (and saves) as skin 0.
    if (!isSkin(characterSelected)) {
        host::LogLine("profile: selected skin " + std::to_string(characterSelected) + " is no skin; using skin 0");
        characterSelected = 0;
    }
    PendingUnlockNo = std::max(r.PendingUnlockNo, 0);
    if (PendingUnlockNo > 0) {
        const std::size_t have = r.PendingUnlock ? r.PendingUnlock->size() : 0;
        // The decoder refuses a count without its entries; a short list still never counts entries it lacks.
        const std::size_t n = std::min(static_cast<std::size_t>(PendingUnlockNo), have);
        std::vector<std::int32_t> kept;
        kept.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::int32_t skin = (*r.PendingUnlock)[i];
            if (isSkin(skin))
                kept.push_back(skin);
            else
                host::LogLine("profile: pending unlock " + std::to_string(skin) + " is no skin; dropped");
        }
        PendingUnlockNo = static_cast<std::int32_t>(kept.size());
        if (!kept.empty()) PendingUnlock = std::move(kept);
    }
}

void GameDataObj::SaveData() {
    if (IsSignedIn()) {
        OpenSave(true);
        return;
    }
    if (!localSaveAllowed_) return;  // the load logged why
    SaveSystem::SaveGame(*this);
}

void GameDataObj::ResumeFromPause() {
    presentSec = pf::Prefs().GetInt("presentSec");
    timestamp = pf::Prefs().GetInt("timestamp");
    CatchUpPresentClock();
}

void GameDataObj::CatchUpPresentClock() {
    const std::int32_t e = SecondsSinceEpochStart();
    const std::int32_t v = host::WrapSub(host::WrapAdd(timestamp, presentSec), e);
    presentSec = v <= 0 ? 0 : (v >= kPresentSeconds ? kPresentSeconds : v);
}

std::int32_t GameDataObj::SecondsSinceEpochStart() const {
    double seconds = std::trunc(pf::GetClock().UtcNowSeconds() - epochStart);
    // Out of 64-bit range only for a broken clock; the 32-bit value wraps like the rest of the clock arithmetic.
    if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.0e18) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(seconds)));
}

void GameDataObj::ReceiveRewardSignal() {
    const std::string& scene = host::ActiveSceneName();
    const char* holder = scene == "01" ? "GameController" : scene == "price" ? "pay" : nullptr;
    if (!holder) return;  // no scene here pays a reward
    host::GameObject* o = host::Find(holder);
    if (!o) return;
    for (const auto& c : o->components()) {
        if (auto* receiver = dynamic_cast<RewardReceiver*>(c.get())) {
            try {
                receiver->GetReward();
            } catch (const std::exception& e) {
                host::LogErrorLine(std::string("reward: ") + e.what());
            } catch (...) {
                host::LogErrorLine("reward: GetReward failed");
            }
            return;
        }
    }
}

void GameDataObj::AddPendingUnlockSkin(std::string_view unlockName) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(TOTALCHARACTERNO) && i < skinname.size(); ++i) {
        if (skinname[i] == unlockName) {
            pos = i;
            break;
        }
    }
    if (characterUnlocked[pos]) return;
    const std::size_t counted = static_cast<std::size_t>(std::max(PendingUnlockNo, 0));
    if (counted > PendingUnlock.size()) {
        host::LogErrorLine("pending unlocks: count " + std::to_string(PendingUnlockNo) + " but " +
                           std::to_string(PendingUnlock.size()) + " entries; not adding " + std::string(unlockName));
        return;
    }
    const auto skin = static_cast<std::int32_t>(pos);
    if (std::find(PendingUnlock.begin(), PendingUnlock.begin() + static_cast<std::ptrdiff_t>(counted), skin) !=
        PendingUnlock.begin() + static_cast<std::ptrdiff_t>(counted))
        return;
    std::vector<std::int32_t> next(PendingUnlock.begin(), PendingUnlock.begin() + static_cast<std::ptrdiff_t>(counted));
    next.push_back(skin);
    PendingUnlock = std::move(next);
    PendingUnlockNo = host::WrapAdd(static_cast<std::int32_t>(counted), 1);
}

bool GameDataObj::IsSignedIn() {
    if (!isSignedInQuery) return false;
    try {
        return isSignedInQuery();
    } catch (...) {
        return false;
    }
}

}  // namespace game
