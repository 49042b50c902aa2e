// GameDataObj: the one live player profile, on the persistent object "GameDataObj". Other classes read and
// write its fields and call SaveData; it loads and saves the profile (local file, or the cloud while signed in),
// keeps the free-present clock in the preference store, collects pending unlocks and routes advert rewards.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/behaviour.hpp"
#include "host/object.hpp"
#include "host/routine.hpp"
#include "profile/game_data.hpp"
#include "profile/saved_game_client.hpp"

namespace game {

class GameDataObj : public host::Behaviour {
public:
    static inline host::Ref<host::GameObject> instance;
    static constexpr int TOTALCHARACTERNO = game::TOTALCHARACTERNO;
    std::int32_t totalcharacterno_nonconst = 0;
    std::int32_t coinNo = 0;
    std::int32_t bestScore = 0;
    std::array<bool, TOTALCHARACTERNO> characterUnlocked{};
    std::int32_t characterSelected = 0;
    std::int32_t presentSec = 0;
    std::int32_t timestamp = 0;
    std::array<host::Ref<host::GameObject>, TOTALCHARACTERNO> skin{};  // avatar model templates, by skin index
    std::vector<std::string> skinname;
    bool saveBool = false;
    bool isFbGet = false;
    bool isIgGet = false;
    bool isFbGet2 = false;
    bool isIgGet2 = false;
    bool isFbGet3 = false;
    bool isIgGet3 = false;
    bool isLoaded = false;
    static inline std::int32_t isMuteSound = 0;
    static inline std::int32_t isMuteMusic = 0;
    std::int32_t PendingUnlockNo = 0;
    std::vector<std::int32_t> PendingUnlock;  // only the first PendingUnlockNo entries count
    double epochStart = 0;                    // 2000-01-01 00:00:00 UTC, as seconds since 1970
    bool isSaving = false;

    // Whether the local player is signed in to the game services, and the services' saved-game client: the
    // game-services wrapper installs both when it activates the services. Unset means signed out, no cloud.
    static inline std::function<bool()> isSignedInQuery;
    static inline SavedGameClient savedGameClient;
    static constexpr const char* kSavedGameName = "QuorvantaSave";

    static constexpr double kEpoch2000 = 946684800.0;
    static constexpr std::int32_t kPresentSeconds = 1799;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void Initialize();
    void LoadData();
    void LoadGameData();
    void SaveData();
    void ResumeFromPause();
    void ReceiveRewardSignal();
    void AddPendingUnlockSkin(std::string_view unlockName);

    // Cloud saved game (cloud_save.cpp).
    void OpenSave(bool saving);
    void SaveGameOpened(SavedGameStatus status, const SavedGameMeta& meta);
    void SaveRead(SavedGameStatus status, const std::vector<std::uint8_t>& data);
    void SaveUpdate(SavedGameStatus status, const SavedGameMeta& meta);
    // Copies a record from the cloud in; none (bytes that held no profile record) restarts coins and the clock.
    void LoadCloudGameData(const std::optional<GameData>& data);
    static std::vector<std::uint8_t> ObjectToByteArray(const GameData& data);
    // None when the bytes hold no profile record. `unreadable`, if given, is set to why when the bytes are not a
    // serialization stream at all or hold a record the game cannot use, and cleared otherwise.
    static std::optional<GameData> ByteArrayToObject(const std::vector<std::uint8_t>& arrBytes,
                                                     std::string* unreadable = nullptr);

    // A sign-in hands the profile to a new cloud session; a sign-out ends it. Until the session's cloud profile
    // has been read (or found absent) the local profile stays in play, saves go to the local file, and nothing
    // is committed to the cloud.
    void BeginCloudSession();
    void EndCloudSession();
    bool cloudProfileInPlay() const { return cloudState_ == CloudState::InPlay; }
    static constexpr double kCloudReadRetrySeconds = 30;
    static constexpr double kQuitCommitWaitSeconds = 2;
    // The file that keeps a quit save that could not reach the cloud, next to the local save, for one account.
    static std::string PendingQuitSavePath(const std::string& account);

    // The reward of a third follow press (0 Facebook, 1 Instagram): 20 coins (and for Facebook the skin
    // "Diduridi") 1.3 s from now, paid by the keeper even when the screen is left, then saved. `shown` runs at
    // the payment (the screen's effect, if it is still open). False, and nothing done, while one is pending.
    static constexpr float kFollowRewardDelay = 1.3f;
    static constexpr std::int32_t kFollowRewardCoins = 20;
    bool PayFollowReward(int site, std::function<void()> shown = {});
    bool followRewardPending(int site) const { return site == 0 || site == 1 ? followPending_[site] : false; }

    // Copies a loaded record's profile fields in (the count-0 rule keeps the old pending list).
    void CopyFromRecord(const GameData& r);
    // Whole seconds from epochStart to now (UTC), wrapped to 32 bits.
    std::int32_t SecondsSinceEpochStart() const;
    static bool IsSignedIn();
    // False after a load found a file it must not write over: saves are skipped until a load reads it.
    bool localSaveAllowed() const { return localSaveAllowed_; }

private:
    enum class CloudState {
        None,     // no cloud read started for this sign-in
        Waiting,  // a read started, none succeeded yet: the local profile is in play
        InPlay,   // the cloud profile is in play (or the cloud had none): saves go to the cloud
        Refused,  // the cloud bytes cannot be read: the local profile stays, the cloud save is left alone
    };
    using CommitDone = std::function<void(bool committed)>;

    void CatchUpPresentClock();
    void FallBackToLocalProfile();
    host::Routine StorePresentClock();
    void SaveLocal();
    void StartOpen(bool saving, CommitDone done);
    void OnSaveOpened(bool saving, std::uint64_t session, SavedGameStatus status, const SavedGameMeta& meta,
                      CommitDone done);
    void OnSaveRead(std::uint64_t session, const SavedGameMeta& meta, SavedGameStatus status,
                    const std::vector<std::uint8_t>& data);
    void RetryCloudRead();
    void QuitSaveToCloud();
    void KeepPendingQuitSave(const GameData& snapshot, double stampUtc);
    void ApplyPendingQuitSave(const SavedGameMeta& meta);
    host::Routine FollowReward(int site, std::function<void()> shown);

    bool localSaveAllowed_ = true;
    CloudState cloudState_ = CloudState::None;
    std::uint64_t cloudSession_ = 0;  // answers of an earlier sign-in carry an older number and are dropped
    bool readInFlight_ = false;
    double lastReadAttempt_ = 0;      // UTC seconds of the last cloud read started
    bool followPending_[2] = {false, false};
};

}  // namespace game
