// The game-services stand-in: sign-in state and dialog, saved games and the leaderboard, over the account store.
#include "host/services/game_services.hpp"

#include <exception>

#include "host/log.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/settings.hpp"
#include "host/services/overlays.hpp"

namespace host::services {

namespace {

namespace pf = host::platform;

// Turns service requests into delayed answers. A request usually posts a lambda to the answer
// queue, and that lambda checks the fault switches, touches the account store and calls the caller
// back, so it sees the state at delivery. Sign-in sets player_, which the saved-game and score
// requests need. Interactive sign-ins collect in waiting_ behind one dialog and are answered
// together. A saved game must be opened first: the handle it gets in open_ is what read and commit
// look up, until a commit or a sign-out drops it.
constexpr int kLeaderboardRows = 10;
constexpr std::size_t kMaxSavedGameName = 100;

// The length is counted in bytes: 100 pass, 101 do not. The explicit ASCII ranges keep the result
// independent of the locale and refuse bytes of accented letters. "slot_1" passes, "my save" fails
// on the space.
bool ValidSavedGameName(const std::string& name) {
    if (name.empty() || name.size() > kMaxSavedGameName) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '.' || c == '_' || c == '~';
        if (!ok) return false;
    }
    return true;
}

// A reference can still hold an object that was already destroyed, so a non-null pointer alone
// does not mean the overlay is on screen.
bool IsOpen(const Ref<GameObject>& overlay) { return overlay.get() && !overlay->destroyed(); }

// Wall-clock time for the stamps kept in the store. The queue's delays run on game time instead,
// so the two must not be mixed.
double Now() { return pf::GetClock().UtcNowSeconds(); }

}  // namespace

const char* ToString(Status status) {
    switch (status) {
        case Status::Success: return "success";
        case Status::NotSignedIn: return "not signed in";
        case Status::NotConfigured: return "saved games not enabled";
        case Status::Offline: return "offline";
        case Status::ServiceError: return "service error";
        case Status::BadRequest: return "bad request";
        case Status::StoreError: return "store error";
    }
    return "unknown";
}

GameServices::GameServices(Runtime& runtime, AnswerQueue& answers, const std::string& storePath)
    : runtime_(runtime), answers_(answers), storePath_(storePath) {
    // The result is not checked here: EnsureStore tests isOpen() before the store is used and
    // tries again.
    store_.Open(storePath);
}

bool GameServices::EnsureStore() {
    if (store_.isOpen()) return true;
    if (storePath_.empty() || !store_.Open(storePath_)) return false;
    Debug("account store opened");
    return true;
}

GameServices::~GameServices() {
    // The overlays' buttons call back into this object: they go with it.
    for (Ref<GameObject>* overlay : {&dialog_, &leaderboard_})
        if (GameObject* o = overlay->get()) runtime_.DestroyImmediate(o);
}

void GameServices::Debug(const std::string& line) const {
    if (debugLog_) LogLine("GameServices: " + line);
}

// Read at each post, so a changed setting applies to later requests while answers already queued
// keep their due time.
double GameServices::Delay() const { return pf::GetSettings().services.answerDelay; }

void GameServices::Initialize(const ClientConfig& config) {
    config_ = config;
    initialized_ = true;
    Debug(std::string("initialised, saved games ") + (config.enableSavedGames ? "on" : "off"));
}

// A wrong order is only logged and activation goes ahead. Requests test initialized_, not active_.
void GameServices::Activate() {
    if (!initialized_) LogErrorLine("GameServices: activated before it was initialised");
    active_ = true;
    Debug("active");
}

// ---------------------------------------------------------------- sign-in

std::optional<std::string> GameServices::SignInFault() {
    // The cheap checks come first, so a switched-on fault answers without touching the database
    // file. An empty result also means that the store is open, which the callers rely on when they
    // query it next.
    const pf::ServiceSettings& s = pf::GetSettings().services;
    if (!initialized_) return "the game services are not initialised";
    if (s.offline) return "network unavailable";
    if (s.signInFails) return "sign-in refused by the service";
    if (!EnsureStore()) return "account store unavailable";
    return std::nullopt;
}

// For an account the store already remembers. ChooseInDialog writes a newly chosen one itself,
// because there a failed write has to become a failed sign-in.
void GameServices::SignInAs(const std::string& account) {
    store_.Remember(account, Now());
    player_ = account;
}

void GameServices::Authenticate(SignInMode mode, SignInAnswer answer) {
    if (!answer) return;
    if (mode == SignInMode::Interactive) {
        AskPlayer([answer](bool ok, const std::string&) { answer(ok); });
        return;
    }
    answers_.Post(Delay(), [this, answer] {
        // Another sign-in may have finished during the delay. It counts as success, and the store
        // is not asked again.
        if (player_) return answer(true);
        std::optional<std::string> fault = SignInFault();
        std::optional<std::string> account = fault ? std::nullopt : store_.RememberedAccount();
        if (!account) {
            Debug("silent sign-in failed: " + fault.value_or("no account signed in on this device before"));
            return answer(false);
        }
        SignInAs(*account);
        Debug("silent sign-in succeeded");
        answer(true);
    });
}

void GameServices::AuthenticateLocalUser(AuthenticateAnswer answer) {
    if (!answer) return;
    // Decided at the call, not at delivery. With a fault, a signed-in player or no remembered
    // account, control falls through to AskPlayer, which checks again and supplies the matching
    // answer or error text.
    if (!player_ && !SignInFault()) {
        if (std::optional<std::string> account = store_.RememberedAccount()) {
            answers_.Post(Delay(), [this, answer, account = *account] {
                // Two such requests can be queued at once; the second finds player_ set and only
                // answers.
                if (!player_) SignInAs(account);
                Debug("sign-in with the remembered account");
                answer(true, "");
            });
            return;
        }
    }
    AskPlayer(std::move(answer));
}

void GameServices::AskPlayer(AuthenticateAnswer answer) {
    if (player_) {
        answers_.Post(Delay(), [answer] { answer(true, ""); });
        return;
    }
    if (std::optional<std::string> fault = SignInFault()) {
        Debug("sign-in failed: " + *fault);
        answers_.Post(Delay(), [answer, error = *fault] { answer(false, error); });
        return;
    }
    if (pf::GetSettings().services.accountName.empty()) {
        Debug("sign-in failed: no account on this device");
        answers_.Post(Delay(), [answer] { answer(false, "no account on this device"); });
        return;
    }
    waiting_.push_back(std::move(answer));
    // At most one dialog exists. A request made while it is open, or between the press and the
    // delayed outcome (choosing_), just joins waiting_ and shares the answer to that choice.
    if (!choosing_ && !IsOpen(dialog_)) {
        dialog_ = overlays::BuildSignInDialog(
            runtime_, pf::GetSettings().services.accountName, [this] { ChooseInDialog(true); },
            [this] { ChooseInDialog(false); });
        Debug("sign-in dialog shown");
    }
}

void GameServices::ChooseInDialog(bool accept) {
    if (!IsOpen(dialog_)) return;  // a second press before the dialog went away
    CloseOverlay(dialog_);
    choosing_ = true;
    // The account name is copied at the press, so a settings change during the delay does not
    // alter who signs in.
    answers_.Post(Delay(), [this, accept, account = pf::GetSettings().services.accountName] {
        // Cleared before the answers run, so an answer that asks for sign-in again can bring up a
        // new dialog.
        choosing_ = false;
        if (!accept) return AnswerWaiting(false, "sign-in canceled by the player");
        if (!player_) {
            // AskPlayer checked this before showing the dialog, but the player may have left it
            // open for long, and the network switch or the store may have changed since.
            if (std::optional<std::string> fault = SignInFault()) return AnswerWaiting(false, *fault);
            if (!store_.Remember(account, Now())) return AnswerWaiting(false, "account store unavailable");
            player_ = account;
        }
        Debug("interactive sign-in succeeded");
        AnswerWaiting(true, "");
    });
}

void GameServices::AnswerWaiting(bool success, const std::string& error) {
    std::vector<AuthenticateAnswer> waiting;
    // An answer may call AskPlayer, which appends to waiting_. Swapping the list out first keeps
    // this loop's iterators valid and leaves the new request for the next dialog.
    waiting.swap(waiting_);
    for (auto& answer : waiting) {
        try {
            answer(success, error);
        } catch (const std::exception& e) {
            LogErrorLine(std::string("GameServices: a sign-in answer failed: ") + e.what());
        } catch (...) {
            LogErrorLine("GameServices: a sign-in answer failed");
        }
    }
}

void GameServices::SignOut() {
    if (!player_) return;
    // Must come before the reset, which destroys the account name that Forget needs.
    if (EnsureStore()) store_.Forget(*player_);
    player_.reset();
    open_.clear();
    Debug("signed out");
}

// ---------------------------------------------------------------- saved games

std::optional<Status> GameServices::SavedGameFault(bool readFault, bool commitFault) {
    const pf::ServiceSettings& s = pf::GetSettings().services;
    // The order decides which status wins when several apply: signed out and offline at once gives
    // NotSignedIn. An empty result guarantees a signed-in player and an open store, so callers may
    // dereference player_ afterwards.
    if (!initialized_ || !config_.enableSavedGames) return Status::NotConfigured;
    if (!player_) return Status::NotSignedIn;
    if (s.offline) return Status::Offline;
    if (readFault || commitFault) return Status::ServiceError;
    if (!EnsureStore()) return Status::StoreError;
    return std::nullopt;
}

// Writes `why` only on failure, so callers preset it to Success. The returned pointer refers into
// open_ and dies with its entry.
const GameServices::OpenGame* GameServices::FindOpen(const SavedGameMetadata& meta, Status* why) const {
    auto it = open_.find(meta.handle);
    if (it == open_.end()) {
        *why = Status::BadRequest;
        return nullptr;
    }
    if (!player_ || it->second.account != *player_) {
        *why = Status::NotSignedIn;
        return nullptr;
    }
    return &it->second;
}

void GameServices::OpenSavedGame(const std::string& name, DataSource /*source*/, ConflictStrategy /*strategy*/,
                                 OpenAnswer answer) {
    if (!answer) return;
    answers_.Post(Delay(), [this, name, answer] {
        SavedGameMetadata meta;
        meta.name = name;
        Status status = Status::Success;
        if (std::optional<Status> fault = SavedGameFault(pf::GetSettings().services.openFails, false)) {
            status = *fault;
        } else if (!ValidSavedGameName(name)) {
            status = Status::BadRequest;
        } else if (std::optional<StoredSavedGame> game = store_.OpenSavedGame(*player_, name)) {
            // Handles start at 1 because 0 means "not open". The counter is not reset on sign-out,
            // so an old handle cannot match a later entry. Opening one name twice gives two
            // independent handles.
            meta.handle = nextHandle_++;
            meta.description = game->description;
            meta.lastModifiedUtc = game->modifiedUtc;
            open_[meta.handle] = {*player_, name};
        } else {
            status = Status::StoreError;
        }
        Debug(std::string("open saved game: ") + ToString(status));
        answer(status, meta);
    });
}

void GameServices::ReadSavedGame(const SavedGameMetadata& meta, ReadAnswer answer) {
    if (!answer) return;
    answers_.Post(Delay(), [this, meta, answer] {
        std::vector<std::uint8_t> data;
        Status status = Status::Success;
        if (std::optional<Status> fault = SavedGameFault(pf::GetSettings().services.readFails, false)) {
            status = *fault;
        } else if (const OpenGame* game = FindOpen(meta, &status)) {
            if (std::optional<StoredSavedGame> stored = store_.ReadSavedGame(game->account, game->name))
                data = std::move(stored->data);
            else
                status = Status::StoreError;
        }
        Debug(std::string("read saved game: ") + ToString(status));
        answer(status, data);
    });
}

void GameServices::CommitSavedGame(const SavedGameMetadata& meta, const SavedGameUpdate& update,
                                   std::vector<std::uint8_t> data, CommitAnswer answer) {
    if (!answer) return;
    answers_.Post(Delay(), [this, meta, update, data = std::move(data), answer] {
        SavedGameMetadata result = meta;
        Status status = Status::Success;
        if (std::optional<Status> fault = SavedGameFault(false, pf::GetSettings().services.commitFails)) {
            status = *fault;
        } else if (const OpenGame* game = FindOpen(meta, &status)) {
            // One time stamp serves both the store and the result, so the caller's metadata
            // matches what was saved.
            const double now = Now();
            std::optional<std::string_view> description;
            // Only a view, onto the string in the captured update, which lives until this lambda
            // is done.
            if (update.description) description = *update.description;
            if (store_.WriteSavedGame(game->account, game->name, data, description, now)) {
                // The name has to be copied before the erase below, since `game` points into the
                // entry being removed. If the write fails, the entry stays and the returned
                // metadata keeps its handle, so the commit can be repeated.
                result.name = game->name;
                result.description = update.description.value_or(meta.description);
                result.lastModifiedUtc = now;
                result.handle = 0;
                open_.erase(meta.handle);
            } else {
                status = Status::StoreError;
            }
        }
        Debug(std::string("commit saved game: ") + ToString(status));
        answer(status, result);
    });
}

// ---------------------------------------------------------------- leaderboard

void GameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, ReportAnswer answer) {
    answers_.Post(Delay(), [this, score, leaderboardId, answer] {
        const pf::ServiceSettings& s = pf::GetSettings().services;
        // The order matters: player_ is tested before it is dereferenced, and the store is reached
        // only when the earlier tests pass. An empty leaderboard id fails.
        const bool ok = initialized_ && player_ && !s.offline && !s.postFails && !leaderboardId.empty() &&
                        EnsureStore() && store_.ReportScore(leaderboardId, *player_, score, Now());
        Debug(std::string("report score: ") + (ok ? "success" : "failed"));
        // Tested only here, so a score reported without a callback is still stored; the saved-game
        // calls do nothing without one.
        if (answer) answer(ok);
    });
}

void GameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
    if (!player_) {
        Debug("leaderboard not shown: not signed in");
        return;
    }
    // Runs at once, not through the queue. An empty list from TopScores keeps "No scores yet",
    // while a failed query gives no list and says the scores are unavailable.
    std::vector<overlays::LeaderboardRow> rows;
    std::string empty = "No scores yet";
    if (pf::GetSettings().services.offline) {
        empty = "Scores are unavailable offline";
    } else if (!EnsureStore()) {
        empty = "Scores are unavailable";
    } else if (std::optional<std::vector<ScoreEntry>> top = store_.TopScores(leaderboardId, kLeaderboardRows)) {
        for (ScoreEntry& e : *top) rows.push_back({std::move(e.account), e.score});
    } else {
        empty = "Scores are unavailable";
    }
    // Closes a leaderboard still showing, so repeated calls do not stack overlays.
    CloseOverlay(leaderboard_);
    leaderboard_ = overlays::BuildLeaderboard(runtime_, rows, empty, [this] { CloseOverlay(leaderboard_); });
    Debug("leaderboard shown");
}

GameObject* GameServices::signInDialog() const { return IsOpen(dialog_) ? dialog_.get() : nullptr; }

GameObject* GameServices::leaderboardOverlay() const { return IsOpen(leaderboard_) ? leaderboard_.get() : nullptr; }

void GameServices::CloseOverlay(Ref<GameObject>& overlay) {
    if (IsOpen(overlay)) runtime_.Destroy(overlay.get());
    // Clearing the reference makes IsOpen false at once, which is how ChooseInDialog ignores a
    // second press.
    overlay = nullptr;
}

}  // namespace host::services
