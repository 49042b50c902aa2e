// The stand-in for the phone platform's game services: one account on this device (kept in the account store),
// silent and interactive sign-in, sign-out, cloud saved games by name and one leaderboard per id. Every answer
// comes asynchronously on the game thread, answerDelay seconds of game time later, and the fault switches of the
// settings (sign-in, open, read, commit and post failures, offline) are read when a request is decided.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/object.hpp"
#include "host/runtime.hpp"
#include "host/services/account_store.hpp"
#include "host/services/answer_queue.hpp"

namespace host::services {

enum class Status {
    Success,
    NotSignedIn,    // no player signed in, or the saved game was opened by another one
    NotConfigured,  // saved games were not enabled in the client configuration
    Offline,        // the network is switched off in the settings
    ServiceError,   // a fault switched on in the settings
    BadRequest,     // a bad name, or a saved game that is not open
    StoreError,     // the account store failed
};
const char* ToString(Status status);

struct ClientConfig {
    bool enableSavedGames = false;
};

enum class SignInMode { Silent, Interactive };
enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
enum class ConflictStrategy { UseMostRecentlySaved };

struct SavedGameMetadata {
    std::uint64_t handle = 0;  // the open saved game this describes; 0 once committed or never opened
    std::string name;
    std::string description;
    double lastModifiedUtc = 0;  // seconds since 1970 (UTC) of the last commit; 0 for one never written
};

// A change to a saved game's metadata: only the description.
struct SavedGameUpdate {
    std::optional<std::string> description;
};

class GameServices {
public:
    using SignInAnswer = std::function<void(bool success)>;
    using AuthenticateAnswer = std::function<void(bool success, const std::string& error)>;
    using OpenAnswer = std::function<void(Status, const SavedGameMetadata&)>;
    using ReadAnswer = std::function<void(Status, const std::vector<std::uint8_t>&)>;
    using CommitAnswer = std::function<void(Status, const SavedGameMetadata&)>;
    using ReportAnswer = std::function<void(bool success)>;

    // Opens the account store at `storePath`; without it every sign-in fails.
    GameServices(Runtime& runtime, AnswerQueue& answers, const std::string& storePath);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // Set-up: the configuration, the services' own debug lines, and activation as the platform's services.
    void Initialize(const ClientConfig& config);
    void SetDebugLog(bool on) { debugLog_ = on; }
    void Activate();
    bool initialized() const { return initialized_; }
    bool active() const { return active_; }

    // Silent: succeeds when an account signed in on this device before and has not signed out since.
    // Interactive: asks in the sign-in dialog (at once true when already signed in).
    void Authenticate(SignInMode mode, SignInAnswer answer);
    // The generic sign-in of the platform's social interface: with the remembered account when there is one,
    // else through the dialog; a failed answer says why.
    void AuthenticateLocalUser(AuthenticateAnswer answer);
    bool IsSignedIn() const { return player_.has_value(); }
    // The signed-in account.
    const std::optional<std::string>& player() const { return player_; }
    void SignOut();

    // A name that does not exist yet is created empty. The stand-in keeps one version per name, so "most
    // recently saved" is simply the last commit.
    void OpenSavedGame(const std::string& name, DataSource source, ConflictStrategy strategy, OpenAnswer answer);
    void ReadSavedGame(const SavedGameMetadata& meta, ReadAnswer answer);
    // Replaces the payload (and the description, if the update has one) and closes the saved game.
    void CommitSavedGame(const SavedGameMetadata& meta, const SavedGameUpdate& update, std::vector<std::uint8_t> data,
                         CommitAnswer answer);

    // Keeps the player's best score on that leaderboard.
    void ReportScore(std::int64_t score, const std::string& leaderboardId, ReportAnswer answer);
    // Opens the leaderboard overlay (signed in only).
    void ShowLeaderboardUI(const std::string& leaderboardId);

    // The open overlays, or null.
    GameObject* signInDialog() const;
    GameObject* leaderboardOverlay() const;

private:
    struct OpenGame {
        std::string account;
        std::string name;
    };
    void Debug(const std::string& line) const;
    double Delay() const;
    // A store that could not be opened (locked or missing at launch) is opened again on the next request.
    bool EnsureStore();
    std::optional<std::string> SignInFault();  // why a sign-in cannot succeed now
    std::optional<Status> SavedGameFault(bool readFault, bool commitFault);
    const OpenGame* FindOpen(const SavedGameMetadata& meta, Status* why) const;
    void SignInAs(const std::string& account);
    void AskPlayer(AuthenticateAnswer answer);  // the dialog, unless signed in already or a fault says no
    void ChooseInDialog(bool accept);
    void AnswerWaiting(bool success, const std::string& error);
    void CloseOverlay(Ref<GameObject>& overlay);

    Runtime& runtime_;
    AnswerQueue& answers_;
    std::string storePath_;
    AccountStore store_;
    ClientConfig config_;
    bool initialized_ = false;
    bool active_ = false;
    bool debugLog_ = false;
    std::optional<std::string> player_;  // the signed-in account
    std::map<std::uint64_t, OpenGame> open_;
    std::uint64_t nextHandle_ = 1;
    std::vector<AuthenticateAnswer> waiting_;  // interactive sign-ins waiting for the dialog
    bool choosing_ = false;                    // the dialog's choice is on its way
    Ref<GameObject> dialog_;
    Ref<GameObject> leaderboard_;
};

}  // namespace host::services
