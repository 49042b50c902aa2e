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

    // Copies a loaded record's profile fields in (the count-0 rule keeps the old pending list).
    void CopyFromRecord(const GameData& r);
    // Whole seconds from epochStart to now (UTC), wrapped to 32 bits.
    std::int32_t SecondsSinceEpochStart() const;
    static bool IsSignedIn();
    // False after a load found a file it must not write over: saves are skipped until a load reads it.
    bool localSaveAllowed() const { return localSaveAllowed_; }

private:
    void CatchUpPresentClock();
    void FallBackToLocalProfile();
    host::Routine StorePresentClock();

    bool localSaveAllowed_ = true;
};

}  // namespace game
